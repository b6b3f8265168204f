/*
 * Shows the password-change window for a login handle and hands the three typed texts to the
 * component's ds_ChangePasswordEx, which checks them and reports any refusal itself. The window
 * deletes itself when it ends, ends only through leave(), and tells the caller through the closed
 * callback whichever way it ended; after a stored change the help text is shown before it closes.
 */
#include "security/troca_senha.h"

#include "messages/enter_as_tab.h"
#include "messages/screen_font.h"
#include "messages/window_theme.h"
#include "security/appearance.h"
#include "security/component.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::security {

// Opens the window without blocking; closed runs on finished, so after OK and after Cancela or Esc
// alike, and Qt frees the window once it closes, so the returned pointer must not be kept past
// that.
TrocaSenha* TrocaSenha::start(Handle handle, QWidget* parent, std::function<void()> closed) {
    auto* window = new TrocaSenha(handle, parent);
    connect(window, &QDialog::finished, window, [closed = std::move(closed)] {
        if (closed) closed();
    });
    window->show();
    window->current_->setFocus();
    return window;
}

// Shown both from Ajuda and after a successful change, to remind that only the password changed
// and that a new user's first password is his login.
Message TrocaSenha::explanation() {
    return Message::withButtons(
        "ATENÇÃO:|Você acaba de trocar a Senha de acesso ao sistema. Lembre-se que a troca da "
        "Senha não significa a troca do Login. Esse permanece o mesmo, ou seja, se antes para "
        "ter acesso ao sistema você digitava: |Login: ZUK Senha: ZUK|Agora digitará:|Login: ZUK "
        "Senha: NOVA SENHA|Para trocar o Login é necessário incluir um Usuário. Ao incluir um "
        "novo Usuário inclui-se o Login que também passa a ser a Senha inicial. Isso quer dizer "
        "que se incluiu novo Usuário com o Login: XXX, então para entrar no sistema digita-se:|"
        "Login: XXX Senha: XXX|Aí sim, entra-se nesta tela para trocar a senha.",
        "Aviso", Icon::Asterisk, button::Ok);
}

// The flags keep the title bar but none of the frame's buttons, so the window is left only through
// its own buttons or the keys.
TrocaSenha::TrocaSenha(Handle handle, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), handle_(handle) {
    setObjectName("TrocaSenha");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Troca de Senha");
    setFont(QFont("MS Sans Serif", 8));
    message_box::dressWindow(*this);

    auto* form = new QFormLayout;
    auto entry = [&](const char* name, const char* prompt) {
        // Each entry holds at most kPasswordWidth (12) characters, the stored width of a password.
        QLineEdit* e = namedEntry(*this, name, kPasswordWidth, true);
        auto* label = new QLabel(prompt, this);
        label->setObjectName(QString(name) + ":Prompt");
        label->setBuddy(e);
        form->addRow(label, e);
        return e;
    };
    current_ = entry("OLDPASSWORD", "Senha Atual:");
    new_ = entry("NEWPASSWORD", "Nova Senha:");
    repeated_ = entry("VERIFYPASSWORD", "Redigita:");

    auto* ok = namedButton(*this, "OK", "OK", "Grava e Fecha a Tela");
    ok->setIcon(programPicture("ok.ico"));
    ok->setDefault(true);
    auto* cancel = namedButton(*this, "CANCEL", "&Cancela", "Cancela Esta Operação");
    cancel->setIcon(programPicture("cancela.ico"));
    cancel->setFocusPolicy(Qt::ClickFocus); // not in the tab order
    auto* help = namedButton(*this, "AJUDA", "&Ajuda", "Ajuda desta Tela");
    help->setIcon(programPicture("Ajuda.ico"));
    connect(ok, &QPushButton::clicked, this, &TrocaSenha::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] { leave(QDialog::Rejected); });
    connect(help, &QPushButton::clicked, this, [] { messages().show(explanation()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setTabOrder(current_, new_);
    setTabOrder(new_, repeated_);
    setTabOrder(repeated_, ok);
    setTabOrder(ok, help);
    keys::followEnterAsTab(this);
}

void TrocaSenha::confirm() {
    // The texts go as UTF-8, the component's text in; a result of 0 is taken as success.
    const int result =
        ds_ChangePasswordEx(handle_, 0, current_->text().toStdString(), new_->text().toStdString(),
                            repeated_->text().toStdString());
    if (result != 0) return; // the component has said why; the entries stay for another try
    messages().show(explanation());
    leave(QDialog::Accepted);
}

void TrocaSenha::leave(int result) {
    // leaving_ is set before done() so that closeEvent accepts the close that ends the window.
    leaving_ = true;
    done(result);
}

void TrocaSenha::reject() {
    leave(QDialog::Rejected);
}

// A close request not made through leave(), such as one from the window system, is ignored.
void TrocaSenha::closeEvent(QCloseEvent* event) {
    if (leaving_)
        event->accept();
    else
        event->ignore();
}

} // namespace saldora::security
