/*
 * Shows the login window that opens the main frame: a picture, a hint scrolling in a panel, login
 * and password fields, and Ok, Cancel and Help buttons. run builds the window and opens it with a
 * growing animation. On the first opening of a run it also takes the single-instance mark, offers
 * a display switch and creates a first user when the security component has none. accept hands the
 * typed pair to the security component and, on success, stores its handle in the session. leave
 * shrinks the window and then finishes it, which runs the callback given to run. The typed pair is
 * also kept in globals() and is cleared whenever a new login starts.
 */
#include "app/splash_login.h"

#include "app/session.h"
#include "data/globals.h"
#include "data/message_service.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "platform/display_mode.h"
#include "platform/single_instance.h"
#include "platform/window_animation.h"
#include "security/component.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::app {
namespace {

// The text scrolled through the hint panel; it names the first user that run creates when the
// users' file is empty.
constexpr const char* kHint = "Login: ZUK e Senha: ZUK, ambos em maiúsculas";
// beginRun sets this at each start of the program and the first run clears it, so only the first
// login window of a run checks for a second copy.
bool gFirstOpening = true;
// Set only when the display really switched to 800 × 600; displayWasSwitched reads it.
bool gDisplaySwitched = false;

void tell(const std::string& text) {
    messages().show(Message::withButtons(text, "Aviso", Icon::Exclamation, button::Ok));
}

// The 640 × 480 question; the frame puts the display back when it closes.
void offerResolution() {
    auto size = platform::displaySize();
    // Asks only when the size is known and exactly 640 × 480; an unknown size or any other size
    // leaves the display alone.
    if (!size || !(*size == platform::DisplaySize{640, 480})) return;
    int answer = messages().show(Message::withButtons(
        "O programa vai mudar a resolução do seu monitor para 800 x 600. Ao encerrar, a "
        "configuração original será restaurada||  Continua?",
        "Modifica Resolução do Vídeo", Icon::Question, button::Yes | button::No, button::Yes));
    // Yes is the default button, so Enter accepts the switch; any other answer keeps the display.
    if (answer != button::Yes) return;
    // Only Switched sets the flag; after NeedsRestart or Failed there is nothing for the frame to
    // put back.
    switch (platform::switchDisplay({800, 600})) {
    case platform::SwitchResult::Switched: gDisplaySwitched = true; break;
    case platform::SwitchResult::NeedsRestart:
        messages().show(Message::withButtons("Isso pode fazer o seu micro reiniciar", "",
                                             Icon::Exclamation, button::Ok));
        break;
    case platform::SwitchResult::Failed:
        messages().show(Message::withButtons("Isso parece ser bem apropriado", "",
                                             Icon::Exclamation, button::Ok));
        break;
    }
}

} // namespace

bool displayWasSwitched() { return gDisplaySwitched; }

// Start-up calls this before any login window, so the next run checks for a second copy once more.
void SplashLogin::beginRun() { gFirstOpening = true; }

SplashLogin::SplashLogin()
    : ui::Screen(std::string(settings::window::splashLogin)),
      ticker_(*cp1252::fromUtf8(kHint), 33) {
    setWindowTitle("Saldora");
    setWindowIcon(ui::programIcon("kvelt.ico"));
    setResizable(false);

    picture_ = new QLabel(this);
    picture_->setObjectName("Image1");
    picture_->setPixmap(ui::programPicture("Login.jpg"));
    picture_->setAlignment(Qt::AlignCenter);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    hint_ = new QLabel(panel);
    hint_->setObjectName("LOC:Hint");
    hint_->setFont(QFont("Courier New", 9));
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(hint_);

    login_ = new QLineEdit(this);
    login_->setObjectName("GLO:Login");
    login_->setMaxLength(12);
    password_ = new QLineEdit(this);
    password_->setObjectName("GLO:Password");
    password_->setMaxLength(12);
    password_->setEchoMode(QLineEdit::Password);
    // Only the login field is filtered, so only focusing it clears the pair (see eventFilter).
    login_->installEventFilter(this);

    auto* ok = ui::makeButton(this, "Ok", "&Sim", "Confirma a ação", "ok.ico");
    auto* cancel = ui::makeButton(this, "Cancel", "&Cancela", "Cancela Esta Operação", "cancela.ico");
    auto* help = ui::makeButton(this, "Help", "&Ajuda", "Ajuda desta Tela", "Ajuda.ico");
    ok->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    cancel->setFocusPolicy(Qt::ClickFocus);
    // Default, so Enter in either field runs accept.
    ok->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow("Login:", login_);
    form->addRow("Senha:", password_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_);
    layout->addWidget(panel);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &SplashLogin::accept);
    connect(cancel, &QPushButton::clicked, this, &SplashLogin::cancel);
    // Help sends an F12 press to the widget with focus, or to the window when none has it, as if
    // the key were pressed there.
    connect(help, &QPushButton::clicked, this, [this] {
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : this,
                                &f12);
    });
    connect(&timer_, &QTimer::timeout, this, &SplashLogin::stepHint);
    // The hint moves one step every 200 ms; stepHint runs once now so the panel is not empty
    // before the first tick.
    timer_.start(200);
    stepHint();
    login_->setFocus();
}

void SplashLogin::run(std::function<void()> done) {
    auto* window = new SplashLogin;
    // The result is dropped here: done only learns that the window finished, and a successful
    // login is seen through session().handle.
    connect(window, &ui::Screen::finished, window, [done](int) {
        if (done) done();
    });
    if (gFirstOpening) {
        gFirstOpening = false;
        // When another copy already holds the mark, this one beeps, warns and finishes as
        // Cancelled without showing the window, which still runs done.
        if (!platform::acquireSingleInstance(kSingleInstanceName)) {
            QApplication::beep();
            tell("Este programa já está ativo, provavelmente está minimizado. Portanto, não é "
                 "necessário processá-lo outra vez.|Verifique.");
            globals().login.clear();
            globals().password.clear();
            window->finish(ui::result::Cancelled);
            window->deleteLater();
            return;
        }
    }
    window->open();
    platform::growOpen(window, 200);
    offerResolution();
    // An empty users' file gets its first user, the one the hint names, so a new data folder can
    // be logged into.
    if (security::ds_CountUsers(kSecurityCaption) == 0)
        security::ds_InsertFirstUser(kSecurityCaption, "ZUK", "Vexa", "ZUK");
}

void SplashLogin::stepHint() {
    ticker_.step();
    hint_->setText(QString::fromStdString(cp1252::toUtf8(ticker_.shown())));
}

void SplashLogin::resizeEvent(QResizeEvent* e) {
    ui::Screen::resizeEvent(e);
    // One character is counted as 5 pixels: a panel 200 px wide shows 40 characters. A zero width
    // leaves the old width.
    int fits = hint_->parentWidget()->width() / 5;
    if (fits > 0) ticker_.setWidth(fits);
}

bool SplashLogin::eventFilter(QObject* watched, QEvent* e) {
    // Selecting the login field starts a new login.
    if (watched == login_ && e->type() == QEvent::FocusIn) {
        login_->clear();
        password_->clear();
        globals().login.clear();
        globals().password.clear();
    }
    return ui::Screen::eventFilter(watched, e);
}

void SplashLogin::accept() {
    globals().login = login_->text().toStdString();
    globals().password = password_->text().toStdString();
    // A nonzero handle means the pair was accepted; 0 is a refusal.
    auto handle = security::ds_LoginText(kSecurityCaption, globals().login, globals().password, 33600);
    if (handle != 0) {
        session().handle = handle;
        leave(ui::result::Completed);
        return;
    }
    // failures_ counts per login window: failures 1 to 3 allow another try, and the 4th closes the
    // window as Cancelled.
    ++failures_;
    if (failures_ <= 3) {
        tell("Login Inválido|Clique no botão Ajuda para obter mais informações");
        // Only the password is cleared here; the login is cleared when focus returns to its field.
        globals().password.clear();
        password_->clear();
        login_->setFocus(); // also clears the login: a new login starts
        return;
    }
    tell("Acesso Negado|Clique no botão Ajuda para obter mais informações");
    leave(ui::result::Cancelled);
}

void SplashLogin::cancel() {
    // Cancelling leaves nobody to log in: the frame then ends.
    globals().login.clear();
    globals().password.clear();
    leave(ui::result::Cancelled);
}

void SplashLogin::leave(int result) {
    // The window shrinks to its centre as it closes.
    timer_.stop();
    platform::shrinkClosed(this, 200, [this, result] { finish(result); });
}

// Stops the ticker when the screen closes by any other way.
void SplashLogin::closing() { timer_.stop(); }

} // namespace saldora::app
