/*
 * Runs the login loop, then builds and runs the main window whose workspace hosts every screen.
 * Its menus and toolbar are built from the command table: each action or button keeps a pointer to
 * its Command and starts it through the screen catalog. refreshRights and refreshNavigation
 * re-enable the actions and buttons from the user's rights, the catalog's holds and the active
 * screen. gFrame holds the open frame for current(). Closing runs in order: exitProgram writes
 * settings and finishes the open screens, the backup reminder answers, and finishClosing closes
 * the file and the window, logs out and queues the ended callback.
 */
#include "app/main_frame.h"

#include "app/acesso_rapido.h"
#include "app/avisa_backup.h"
#include "app/data_files.h"
#include "app/data_path_manager.h"
#include "app/session.h"
#include "app/splash_login.h"
#include "data/program_version.h"
#include "data/files.h"
#include "data/globals.h"
#include "data/ini.h"
#include "data/message_service.h"
#include "data/settings_keys.h"
#include "messages/window_theme.h"
#include "platform/display_mode.h"
#include "platform/programs.h"
#include "screens/company_data.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "security/component.h"
#include "ui/menu_styles.h"
#include "ui/pictures.h"
#include "ui/screen.h"
#include "ui/temas.h"
#include "ui/wallpaper.h"
#include "ui/window_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>

namespace saldora::app {
namespace {

// Set by the constructor; the destructor clears it only while it still points at that frame. It is
// null before login and after the frame is gone.
MainFrame* gFrame = nullptr;

// The window title: product title, version text, build number and date.
std::string caption() {
    return std::string(version::kTitle) + "  Versão " + version::text() + " Compilação " +
           std::to_string(version::kBuild) + "  " + version::kDate;
}

// The line drawn under the title on the workspace; it uses the padded version text, unlike the
// window title.
std::string backgroundVersion() {
    return "Versão " + version::paddedText() + " Compilação " + std::to_string(version::kBuild) +
           "  " + version::kDate;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Workspace

Workspace::Workspace(QWidget* parent) : QMdiArea(parent) {
    setObjectName("Workspace");
    // The empty choice gives the workspace a background before the frame reads the saved wallpaper
    // in open().
    setWallpaper({});
}

void Workspace::setWallpaper(const std::string& chosen, const std::string& themePicture) {
    ui::Wallpaper w = ui::wallpaperFor(chosen, themePicture);
    wallpaper_ = w.picture;
    tiled_ = w.tiled;
    fillBackground();
}

void Workspace::fillBackground() {
    // With no picture loaded, the workspace gets a plain fill colour.
    if (wallpaper_.isNull()) {
        setBackground(QColor(0, 64, 128));
    } else if (tiled_) {
        // A tiled brush repeats from the origin, so it needs no rework when the workspace is
        // resized.
        setBackground(wallpaper_);
    } else {
        // The user's picture covers the whole workspace, centred, keeping its proportions.
        const QSize area = viewport()->size();
        // Scales until the picture covers the area, cropping the overflow. Example: an 800×400
        // picture in a 1000×600 area becomes 1200×600 and is shifted by (−100, 0), so its middle
        // shows.
        const QPixmap scaled =
            wallpaper_.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QBrush brush(scaled);
        brush.setTransform(QTransform::fromTranslate((area.width() - scaled.width()) / 2.0,
                                                     (area.height() - scaled.height()) / 2.0));
        setBackground(brush);
    }
    // Repaints at once, so a new picture also shows under the title text.
    viewport()->update();
}

void Workspace::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    // Only the stretched picture depends on the size; a tiled brush stays valid.
    if (!tiled_) fillBackground();
}

// Places minimised windows left to right along the bottom edge, each after the previous one's
// width. Two 160-wide icons land at x 0 and 160. Windows that are not minimised are not moved.
void Workspace::arrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* w : subWindowList())
        if (w->isMinimized()) {
            w->move(x, viewport()->height() - w->height());
            x += w->width();
        }
}

// The text is drawn after the base class has painted the background, so it lies over the
// wallpaper. Sub-windows are separate widgets and stay above it.
void Workspace::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    QPainter p(viewport());
    p.setRenderHint(QPainter::TextAntialiasing);
    auto drawText = [&](const QString& text, const QFont& font, int y) {
        p.setFont(font);
        QRect r(0, y, viewport()->width(), QFontMetrics(font).height() + 4);
        p.setPen(QColor(0xC0, 0xC0, 0xC0)); // silver, a step behind
        // The silver copy goes first, offset by 2 pixels, so the white text on top seems to cast a
        // shadow.
        p.drawText(r.translated(2, 2), Qt::AlignHCenter | Qt::AlignTop, text);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, text);
    };
    QFont title("Verdana", 30);
    QFont sub("Verdana", 20);
    // The title starts a third of the way down, at y 240 in a 720-high workspace; the version line
    // follows one title line plus 8 pixels lower.
    int y = viewport()->height() / 3;
    drawText(QString::fromUtf8(version::kTitle), title, y);
    drawText(QString::fromStdString(backgroundVersion()), sub,
             y + QFontMetrics(title).height() + 8);
}

// ---------------------------------------------------------------------------------------------
// The login loop

MainFrame* MainFrame::current() {
    return gFrame;
}

void MainFrame::run(std::function<void()> ended) {
    loginAttempt(1, std::move(ended));
}

void MainFrame::loginAttempt(int attempt, std::function<void()> ended) {
    // The splash screen collects the login and password into globals, then calls back.
    SplashLogin::run([attempt, ended] {
        auto& g = globals();
        // An empty login or password means the user gave up: the program ends without a frame.
        if (g.login.empty() || g.password.empty()) {
            ended();
            return;
        }
        // A nonzero handle is the user's session; zero means the login was refused.
        auto handle = security::ds_LoginText(kSecurityCaption, g.login, g.password, 33088);
        if (handle != 0) {
            session().handle = handle;
            loggedIn(ended);
            return;
        }
        // The password is cleared, so the next splash screen asks for it again. Failed attempts 1
        // and 2 retry; a third failure ends the run without a frame.
        g.password.clear();
        if (attempt < 3)
            loginAttempt(attempt + 1, ended);
        else
            ended();
    });
}

void MainFrame::loggedIn(std::function<void()> ended) {
    // No super-user login is built into the program: administrators hold every right.
    // The areas' right names are known to the rights editor from the first login on.
    (void)security::component().registerArea("Main", kMainRights);
    (void)security::component().registerArea("Acesso_rapido", kQuickAccessRights);
    // A user without the Access bit of area Main is refused. The exit code is set to 2, the
    // session is closed, and the run ends without a frame.
    if (!(security::ds_Allowed(session().handle, "Main", 0) & main_right::Access)) {
        security::ds_SecurityMessage("AccessRestricted");
        session().exitCode = 2;
        security::ds_Logout(session().handle);
        session().handle = 0;
        ended();
        return;
    }
    session().userName = security::ds_CurrentName(session().handle);
    // The frame has no parent and deletes itself when it closes (WA_DeleteOnClose).
    auto* frame = new MainFrame(std::move(ended));
    frame->open();
}

// ---------------------------------------------------------------------------------------------
// Opening

MainFrame::MainFrame(std::function<void()> ended) : ended_(std::move(ended)) {
    gFrame = this;
    setObjectName("Main");
    setAttribute(Qt::WA_DeleteOnClose);
    workspace_ = new Workspace(this);
    setCentralWidget(workspace_);
    // Screens open into this shared workspace. The destructor and finishClosing reset it to null.
    ui::setWorkspace(workspace_);
    // Each change of the active screen re-enables the navigation and command buttons for that
    // screen.
    connect(workspace_, &QMdiArea::subWindowActivated, this, [this] { refreshNavigation(); });
}

MainFrame::~MainFrame() {
    if (gFrame == this) gFrame = nullptr;
    ui::setWorkspace(nullptr);
}

void MainFrame::open() {
    // USUARIO stays open for the frame's whole life; finishClosing closes it. It is read again
    // below for Enter-as-Tab.
    OpenDataFile(dataFiles().usuario);
    // The theme stays off for the run unless saldora.INI switched it on ("Estilo" blank reads 0).
    if (ini::readNumber(settings::saldora_ini::file, settings::saldora_ini::estilo.section,
                        settings::saldora_ini::estilo.key, 0) == 0)
        message_box::windowTheme().enabled = false;

    setWindowTitle(QString::fromStdString(caption()));
    setWindowIcon(ui::programIcon("kvelt.ico"));
    // Must come before any screen starts and before the first refresh: it gives the screens their
    // files and connects the catalog's changed callback.
    prepareScreens();
    buildMenus();
    buildToolbar();

    // The menu style is read before it is applied; chooseMenuStyle changes it later.
    menuStyle_ = ui::readMenuTheme();
    applyMenuStyle();
    // The wallpaper is chosen once, as the frame opens; a new choice shows at the next start.
    globals().meuPapelParede = ui::readWallpaper();
    // Runs after the wallpaper is read, because it passes meuPapelParede to the workspace.
    applyTheme();

    // No close command: only the exit item and the notification-area menu close the frame.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto* status = statusBar();
    auto* help = new QLabel("F1=Ajuda", status);
    help->setObjectName("StatusHelp");
    dataFolderLabel_ = new QLabel(status);
    dataFolderLabel_->setObjectName("StatusDataFolder");
    dataFolderLabel_->setText(QString::fromStdString("Usando base de dados em: " +
                                                     dataPathManager().dataFolderWithSlash()));
    status->addWidget(help);
    // Stretch 1 lets the data-folder label take the rest of the status bar.
    status->addWidget(dataFolderLabel_, 1);

    // The frame owns Ctrl+F8 for itself and the quick-access window: two shortcuts of one key
    // in one window would cancel each other.
    auto* rights = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this);
    connect(rights, &QShortcut::activated, this, &MainFrame::editRights);

    // A default size, used when the saved window state does not set one.
    resize(1024, 720);
    ui::WindowState state = ui::readWindowState(settings::window::main);
    ui::showInState(this, state, true);
    buildTray();

    // The last company record decides Enter-as-Tab for every window opened from now on.
    globals().enterTab = 0;
    // Both the optional and the record it holds are checked. With no record, Enter-as-Tab stays 0.
    if (auto last = dataFiles().usuario.db().last(files::Usuario::table()); last && *last)
        globals().enterTab = fromRecord<files::Usuario>(**last).entertab;

    // Menus and buttons are built enabled, so the rights and the navigation are applied now.
    refreshRights();
    refreshNavigation();
    // The quick-access window opens with the frame, once the frame's window stands.
    QMetaObject::invokeMethod(
        this, [] { screens().start(ScreenId::QuickAccess); }, Qt::QueuedConnection);
}

void MainFrame::run(const Command& c) {
    // Rights are read again after each start, so any change the starter made shows in the menus
    // and buttons at once.
    screens().start(c);
    refreshRights();
}

void MainFrame::buildMenus() {
    // The menu each level's entries go into; none for the menu bar itself.
    std::vector<QMenu*> into(4, nullptr);
    for (const Command& c : commands()) {
        if (c.level == 0) continue;
        QMenu* menu = into[c.level - 1];
        if (c.kind == Command::Separator) {
            // A separator with no parent menu, at menu-bar level, is dropped.
            if (menu) menu->addSeparator();
            continue;
        }
        QAction* a;
        if (c.kind == Command::Menu) {
            QMenu* sub = menu ? menu->addMenu(QString::fromUtf8(c.text))
                              : menuBar()->addMenu(QString::fromUtf8(c.text));
            sub->setObjectName(c.name);
            sub->setToolTipsVisible(true);
            if (c.tip) sub->setToolTip(QString::fromUtf8(c.tip));
            // A menu at level L becomes the parent of the level L+1 entries that follow it. For
            // example, a level-1 menu collects the level-2 items after it until the next level-1
            // menu replaces it.
            into[c.level] = sub;
            a = sub->menuAction();
        } else {
            a = menu ? menu->addAction(QString::fromUtf8(c.text))
                     : menuBar()->addAction(QString::fromUtf8(c.text));
            // The lambda holds a reference to the table entry, so the table behind commands() must
            // outlive the frame.
            connect(a, &QAction::triggered, this, [this, &c] { run(c); });
        }
        a->setObjectName(c.name);
        if (c.tip) {
            a->setStatusTip(QString::fromUtf8(c.tip));
            a->setToolTip(QString::fromUtf8(c.tip));
        }
        if (c.icon) a->setIcon(ui::programIcon(c.icon));
        // Menus are listed too, so refreshRights can grey a menu by its rights and an item by its
        // availability.
        menuActions_.emplace_back(&c, a);
    }
}

void MainFrame::buildToolbar() {
    QToolBar* bar = addToolBar("Ferramentas");
    bar->setObjectName("Toolbar");
    bar->setMovable(false);
    struct Nav {
        int control;
        const char *name, *tip;
        QStyle::StandardPixmap icon;
    };
    const Nav nav[] = {
        {ui::nav::Top, "TBARBRWTOP", "Vá para a Primeira Página", QStyle::SP_MediaSkipBackward},
        {ui::nav::PageUp, "TBARBRWPAGEUP", "Vá para a Página Anterior",
         QStyle::SP_MediaSeekBackward},
        {ui::nav::Up, "TBARBRWUP", "Vá para o Registro Anterior", QStyle::SP_ArrowUp},
        {ui::nav::Locate, "TBARBRWLOCATE", "Localize o Registro",
         QStyle::SP_FileDialogContentsView},
        {ui::nav::Down, "TBARBRWDOWN", "Vá para o Próximo Registro", QStyle::SP_ArrowDown},
        {ui::nav::PageDown, "TBARBRWPAGEDOWN", "Vá para a Próxima Página",
         QStyle::SP_MediaSeekForward},
        {ui::nav::Bottom, "TBARBRWBOTTOM", "Vá para a Última Página", QStyle::SP_MediaSkipForward},
        {ui::nav::Select, "TBARBRWSELECT", "Selecione este Registro", QStyle::SP_DialogApplyButton},
        {ui::nav::Insert, "TBARBRWINSERT", "Inclua um Novo Registro    ", QStyle::SP_FileIcon},
        {ui::nav::Change, "TBARBRWCHANGE", "Recupere este Registro",
         QStyle::SP_FileDialogDetailedView},
        {ui::nav::Delete, "TBARBRWDELETE", "Exclua este Registro", QStyle::SP_TrashIcon},
        {ui::nav::History, "TBARBRWHISTORY", "Valor Anterior", QStyle::SP_BrowserReload},
        {ui::nav::Help, "TBARBRWHELP", "Ajuda", QStyle::SP_DialogHelpButton},
    };
    for (const auto& n : nav) {
        auto* b = new QToolButton(bar);
        b->setObjectName(n.name);
        b->setToolTip(QString::fromUtf8(n.tip));
        // Keeps the built-in tip, so refreshNavigation can restore it when the active screen has
        // no tip of its own.
        b->setProperty("designTip", b->toolTip());
        b->setIcon(style()->standardIcon(n.icon));
        int control = n.control;
        // The click is acted on only if the active sub-window is a ui::Screen that takes this
        // control. The buttons are refreshed afterwards, since the screen's state may have
        // changed.
        connect(b, &QToolButton::clicked, this, [this, control] {
            // The button acts on the active screen's own list or form.
            if (QMdiSubWindow* w = workspace_->activeSubWindow())
                if (auto* s = qobject_cast<ui::Screen*>(w->widget()))
                    if (s->takesNavigation(control)) s->navigate(control);
            refreshNavigation();
        });
        bar->addWidget(b);
        // Keyed by control. Each control in the table is distinct, so each button gets its own
        // slot.
        navigation_[control] = b;
    }
    bar->addSeparator();
    for (const Command& c : commands()) {
        if (!c.tool) continue;
        auto* b = new QToolButton(bar);
        b->setObjectName(c.name);
        b->setText(QString::fromUtf8(c.text));
        if (c.tip) b->setToolTip(QString::fromUtf8(c.tip));
        // SP_CustomBase marks "no style icon". A program icon wins over a style icon; a button
        // with neither shows its text.
        const bool styleIcon = c.styleIcon != QStyle::SP_CustomBase;
        if (c.icon)
            b->setIcon(ui::programIcon(c.icon));
        else if (styleIcon)
            b->setIcon(style()->standardIcon(c.styleIcon));
        b->setToolButtonStyle(c.icon || styleIcon ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, [this, &c] { run(c); });
        bar->addWidget(b);
        tools_.emplace_back(&c, b);
    }
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 goes through the catalog like any command, so the Help screen is subject to the same
    // starter and rights checks.
    connect(f1, &QShortcut::activated, this, [] { screens().start(ScreenId::Help); });
}

void MainFrame::buildTray() {
    // Without a notification area, tray_ stays null; finishClosing checks it before hiding the
    // icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    tray_ = new QSystemTrayIcon(ui::programIcon("saldora.ico"), this);
    tray_->setToolTip("Saldora-Vexa");
    auto* menu = new QMenu(this);
    menu->addAction("Mostra", this, [this] {
        showNormal();
        raise();
        activateWindow();
    });
    menu->addAction("Esconde", this, [this] { hide(); });
    // Closing from the notification-area menu takes the same closing steps as the exit item.
    menu->addAction("Fecha", this, [this] { exitProgram(); });
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this, [menu](QSystemTrayIcon::ActivationReason r) {
        // A plain click opens the same menu at the cursor; Qt shows the context menu on its own.
        if (r == QSystemTrayIcon::Trigger) menu->popup(QCursor::pos());
    });
    tray_->show();
}

// The files the screens work on, set before any of them starts.
void MainFrame::prepareScreens() {
    screens::setRegisterFiles(&dataFiles().tabmov1, &dataFiles().cadfil1);
    screens::setPostingFiles(&dataFiles().cadmov1);
    screens::setCompanyDataFile(&dataFiles().usuario);
    // Any change of starters or holds in the catalog refreshes the frame through current(), which
    // is null once the frame is gone.
    screens().setChanged([] {
        if (MainFrame* frame = current()) frame->refreshRights();
    });
}

void MainFrame::editRights() {
    AcessoRapido* quick = AcessoRapido::openWindow();
    QMdiSubWindow* active = workspace_->activeSubWindow();
    // Ctrl+F8 edits the quick-access window's rights only while it is open and is the active
    // sub-window; otherwise it edits the rights of area Main, with this frame as parent.
    if (quick && active && active == quick->frameWindow())
        quick->editRights();
    else
        security::ds_SetAccess(session().handle, "Main", kMainRights, this);
}

// ---------------------------------------------------------------------------------------------
// Rights

void MainFrame::refreshRights() {
    // Once closing has begun, the screens being finished would trigger refreshes of a frame that
    // is going away, so none runs.
    if (closing_) return;
    for (auto& [c, action] : menuActions_)
        action->setEnabled(c->kind == Command::Menu ? screens().allowed(*c)
                                                    : screens().available(*c));
    refreshTools();
    // The quick-access tree follows the same rights as the menus.
    if (AcessoRapido* quick = AcessoRapido::openWindow()) quick->refreshLines();
}

void MainFrame::refreshNavigation() {
    ui::Screen* active = nullptr;
    if (QMdiSubWindow* w = workspace_->activeSubWindow())
        active = qobject_cast<ui::Screen*>(w->widget());
    for (auto& [control, button] : navigation_) {
        // A button is enabled only while the active sub-window is an enabled ui::Screen that takes
        // that control.
        button->setEnabled(active && active->isEnabled() && active->takesNavigation(control));
        QString tip = active ? active->navigationTip(control) : QString();
        button->setToolTip(tip.isEmpty() ? button->property("designTip").toString() : tip);
    }
    refreshTools();
}

void MainFrame::refreshTools() {
    ui::Screen* active = nullptr;
    if (QMdiSubWindow* w = workspace_->activeSubWindow())
        active = qobject_cast<ui::Screen*>(w->widget());
    // While the active screen holds the frame's tools, every command button is disabled, whatever
    // its starter allows.
    const bool held = active && active->holdsFrameTools();
    for (auto& [c, button] : tools_)
        button->setEnabled(!held && screens().startable(*c));
}

bool MainFrame::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) refreshRights(); // rights changed meanwhile count
    // The theme-refresh event is handled here and not passed on to QMainWindow.
    if (e->type() == ui::kThemeRefresh) {
        applyTheme();
        return true;
    }
    return QMainWindow::event(e);
}

void MainFrame::applyTheme() {
    message_box::dressWindow(*this);
    for (ui::Screen* s : findChildren<ui::Screen*>())
        if (!s->isFinished()) s->dress();
    const auto* theme = message_box::windowTheme().current();
    workspace_->setWallpaper(globals().meuPapelParede, theme ? theme->wallpaper : std::string());
}

void MainFrame::applyMenuStyle() {
    menuBar()->setStyleSheet(ui::menuStyleSheet(menuStyle_, QApplication::palette()));
    menuBar()->update();
}

void MainFrame::chooseMenuStyle(std::string_view name) {
    menuStyle_ = name;
    // The style is kept and drawn even when it cannot be saved; the user only gets a warning.
    if (Status s = ui::saveMenuTheme(name); !s.ok())
        messages().show(Message::withButtons("O estilo do menu não pôde ser gravado em "
                                             "MENUTHEME.INI:|" +
                                                 s.error().text,
                                             "Aviso", Icon::Exclamation, button::Ok));
    applyMenuStyle();
    update();
}

void MainFrame::changeLogin() {
    security::ds_ChangeLoginEx(
        session().handle, "", "", 0, 0, 0, 0,
        [this](bool changed) {
            // If the user cancelled or the change failed, the session is left as it was.
            if (!changed) return;
            // The new user needs the Access right of Main. Without it, the program closes with
            // exit code 2.
            if (!(security::ds_Allowed(session().handle, "Main", 0) & main_right::Access)) {
                security::ds_SecurityMessage("AccessRestricted");
                session().exitCode = 2;
                exitProgram();
                return;
            }
            session().userName = security::ds_CurrentName(session().handle);
            refreshRights();
            update();
        },
        this);
}

// ---------------------------------------------------------------------------------------------
// Closing

void MainFrame::closeEvent(QCloseEvent* event) {
    // A close from the window system is refused until finishClosing sets closed_. Only exitProgram
    // leads there.
    if (!closed_) {
        event->ignore(); // the frame closes only through its closing steps
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainFrame::exitProgram() {
    // Guards against a second start, such as the exit item and the tray's "Fecha" both being used.
    if (closing_) return;
    closing_ = true;
    if (displayWasSwitched()) platform::switchDisplay({640, 480});
    // The copier's settings and the default data path are written before any screen is finished.
    // Write failures are ignored.
    const std::string duplix = "./" + std::string(settings::duplix::fileName);
    (void)ini::write(duplix, settings::duplix::zipName, settings::duplix::zipNameValue);
    (void)ini::write(duplix, settings::duplix::systemName, settings::duplix::systemNameValue);
    (void)ini::write(settings::kvelt::file, settings::kvelt::defaultPath, globals().defaultPath);
    (void)ini::write(settings::kvelt::file, settings::kvelt::setDefaultPath,
                     std::to_string(globals().setDefaultPath));
    // The screens still open end with the frame.
    for (QMdiSubWindow* w : workspace_->subWindowList())
        if (auto* s = qobject_cast<ui::Screen*>(w->widget())) s->finish(ui::result::Cancelled);
    // The remaining steps wait for the backup reminder's answer; the flag says whether a copy was
    // asked for.
    AvisaBackup::run([this](bool backup) { finishClosing(backup); });
}

void MainFrame::finishClosing(bool backupRequested) {
    // Matches the OpenDataFile in open().
    CloseDataFile(dataFiles().usuario);
    // The copier is started from the current folder.
    if (backupRequested) platform::startProgramIn(".", "Duplix.exe");
    (void)ini::write("./" + std::string(settings::setup::fileName), settings::setup::version,
                     version::paddedText());
    if (tray_) tray_->hide();
    ui::writeWindowState(settings::window::main, ui::stateOf(this), true);
    // Must be set before close(), or closeEvent would refuse the close. WA_DeleteOnClose deletes
    // the frame later, so its members can still be used below.
    closed_ = true;
    ui::setWorkspace(nullptr);
    close();
    security::ds_Logout(session().handle);
    session().handle = 0;
    // Moved to a local, so the member is empty afterwards. It is queued on qApp and runs after
    // this call has returned.
    auto ended = std::move(ended_);
    if (ended) QMetaObject::invokeMethod(qApp, ended, Qt::QueuedConnection);
}

// Searches every descendant by object name and returns the first match, or null if there is none.
QAction* MainFrame::action(const QString& name) const {
    return findChild<QAction*>(name);
}
QToolButton* MainFrame::toolButton(const QString& name) const {
    return findChild<QToolButton*>(name);
}

} // namespace saldora::app
