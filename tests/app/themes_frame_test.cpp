// The frame's menu styles and window theme: the style of MENUTHEME.INI drawn at opening and each
// item of "&X-Estilos de Menu" storing its own; the theme of ESTILOS.INI taken before the login,
// and by the frame only when saldora.INI switches it on; the theme's wallpaper between the user's
// picture and the program's own.
#include "program_run.h"

#include "messages/screen_font.h"
#include "messages/window_theme.h"
#include "ui/menu_styles.h"
#include "ui/temas.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace saldora;
using saldora::testing::Program;
using saldora::testing::WorkFolder;

namespace {

// A program folder with a styles folder of its own, its theme chosen in ESTILOS.INI.
struct ThemedProgram : Program {
    // ESTILOS lives inside the test's own work folder, so each run writes its own theme files.
    std::filesystem::path styles = folder.path() / "ESTILOS";
    // enabled is written to ESTILOS.INI as given. estilo goes to saldora.INI only when it is not
    // null, which leaves that file without the entry.
    ThemedProgram(const char* enabled, const char* estilo) {
        std::filesystem::create_directories(styles);
        // A 64x40 solid picture that Oceano.Sty names as wallpaper; its size is what later tells
        // it apart from any other wallpaper.
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(QColor(30, 110, 180));
        EXPECT_TRUE(picture.save(QString::fromStdString((styles / "mar.png").string())));
        WorkFolder::put(styles / "Oceano.Sty",
                        "[Tema]\nNome=Oceano\nPapelParede=mar.png\n[Cores]\nJanela=#E4EEF8\n");
        const std::string estilos = (styles / "ESTILOS.INI").string();
        EXPECT_TRUE(ini::write(estilos, settings::estilos::theme, "Oceano.Sty").ok());
        EXPECT_TRUE(ini::write(estilos, settings::estilos::enabled, enabled).ok());
        if (estilo) {
            EXPECT_TRUE(
                ini::write(settings::saldora_ini::file, settings::saldora_ini::estilo, estilo)
                    .ok());
        }
        // The process-wide theme is reset and pointed at this folder before the start, and the
        // destructor resets it again so no later test inherits it.
        message_box::windowTheme() = {};
        message_box::windowTheme().folder = styles.string();
    }
    ~ThemedProgram() { message_box::windowTheme() = {}; }
};

// The active window colour, which the tests compare with Oceano's Janela colour to tell whether a
// window was themed.
QColor windowColour(QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Window);
}

} // namespace

TEST(FrameTheme, TheLoginTakesTheThemeAndTheFrameOnlyWhenSaldoraIniSwitchesItOn) {
    const QColor themed(0xE4, 0xEE, 0xF8);
    // The login column is true whenever Enabled is 1. The frame column is true only when Estilo is
    // also 1, and it covers the frame, the quick-access window and the wallpaper.
    struct Case {
        const char* what;
        const char* enabled;
        const char* estilo; // null: no entry
        bool login, frame;
    } cases[] = {
        {"no Estilo entry, even with Enabled 1", "1", nullptr, true, false},
        {"Estilo 0", "1", "0", true, false},
        {"Estilo 1", "1", "1", true, true},
        {"Enabled 0", "0", "1", false, false},
    };
    // Each case builds its own ThemedProgram and closes its frame before the next case starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemedProgram p(c.enabled, c.estilo);
        std::filesystem::create_directories(p.folder.path() / "DADOS");
        p.preserved("./DADOS", 1);
        p.start();
        ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
        EXPECT_EQ(windowColour(p.window<app::SplashLogin>()) == themed, c.login);
        p.login("ZUK", "ZUK");
        ASSERT_TRUE(p.waitFor([] {
            return app::MainFrame::current() != nullptr && app::AcessoRapido::openWindow();
        }));
        app::MainFrame* frame = app::MainFrame::current();
        EXPECT_EQ(windowColour(frame) == themed, c.frame);
        EXPECT_EQ(windowColour(app::AcessoRapido::openWindow()) == themed, c.frame);
        // The theme's picture stands in for a wallpaper of the user's.
        EXPECT_EQ(frame->workspace()->wallpaper().size() == QSize(64, 40), c.frame);
        ASSERT_TRUE(p.closeFrame());
    }
}

TEST(FrameTheme, TheRefreshDressesTheFrameAndItsOpenScreensAgain) {
    // Enabled 1 with no Estilo entry leaves the frame unthemed at opening. Pressing TEMA3 in Temas
    // applies a theme; the wait ends once the frame shows the Oceano colour, and the quick-access
    // window must then share it.
    ThemedProgram p("1", nullptr);
    ASSERT_TRUE(p.openFrame());
    app::MainFrame* frame = app::MainFrame::current();
    EXPECT_NE(windowColour(frame), QColor(0xE4, 0xEE, 0xF8));
    frame->toolButton("TEMAS")->click();
    ASSERT_TRUE(p.waitFor([&] { return frame->findChild<ui::Temas*>() != nullptr; }));
    frame->findChild<ui::Temas*>()->findChild<QPushButton*>("TEMA3")->click();
    ASSERT_TRUE(p.waitFor([&] { return windowColour(frame) == QColor(0xE4, 0xEE, 0xF8); }));
    EXPECT_EQ(windowColour(app::AcessoRapido::openWindow()), QColor(0xE4, 0xEE, 0xF8));
    // The theme's picture is set untiled.
    EXPECT_FALSE(frame->workspace()->wallpaperTiled());
    ASSERT_TRUE(p.closeFrame());
}

TEST(FrameMenuStyles, TheStoredStyleIsDrawnAndEachItemStoresItsOwn) {
    Program p;
    // MENUTHEME.INI stores the style in lower case; the frame reports it that way, while the sheet
    // it draws is the one for VistaBlack.
    ASSERT_TRUE(
        ini::write(settings::menu_theme::file, settings::menu_theme::theme, "vistablack").ok());
    // The calculator is a command the test can see run.
    const std::string started = (p.folder.path() / "calculadora-iniciada").string();
    // The Calculadora entry of saldora.INI is a shell command that creates a file, so its start
    // can be seen.
    ASSERT_TRUE(ini::write("saldora.INI", "Programas", "Calculadora", "touch " + started).ok());
    ASSERT_TRUE(p.openFrame());
    app::MainFrame* frame = app::MainFrame::current();
    EXPECT_EQ(frame->menuStyle(), "vistablack");
    EXPECT_EQ(frame->menuBar()->styleSheet(),
              ui::menuStyleSheet("VistaBlack", QApplication::palette()));
    EXPECT_FALSE(frame->menuBar()->styleSheet().isEmpty());

    // Each menu item name is paired with the style it must write; the table has nineteen entries,
    // and the last two are the automatic styles.
    const struct {
        const char* item;
        const char* style;
    } items[] = {
        {"MENUSTYLESWINDOWSCLASSIC", "WindowsClassic"},
        {"MENUWINDOWSCLASSICLIGHT", "WindowsClassicLight"},
        {"WINDOWSCLASSICLIGHTWHITE", "WindowsClassicLightWhite"},
        {"MENUSTYLESVISTABLACK", "VistaBlack"},
        {"MENUSTYLESVISTAAERO", "VistaAero"},
        {"VISTAAEROWHITE", "VistaAeroWhite"},
        {"MENUSTYLESWINDOW2K", "Windows2K"},
        {"LUNABLUE", "XPLunaBlue"},
        {"MENUSTYLELUNABLUELIGHT", "XPLunaBlueLight"},
        {"MENUSTYLESLUNAGREEN", "XPLunaGreen"},
        {"MENUSTYLELUNAGREENLIGHT", "XPLunaGreenLight"},
        {"MENUSTYLESLUNASILVER", "XPLunaSilver"},
        {"MENUSTYLESXPENERGYBLUE", "XPEnergyBlue"},
        {"MENUSTYLEVISTAENERGYBLUE", "VistaEnergyBlue"},
        {"MENUSTYLEENERGYBLUELIGHT", "EnergyBlueLight"},
        {"MENUSTYLESBABYBLUE", "BabyBlue"},
        {"BABYBLUEWHITE", "BabyBlueWhite"},
        {"MENUSTYLESAUTOMATIC", "AUTO"},
        {"MENUSTYLESAUTOMATICNOBAR", "AUTONOBAR"},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        QAction* a = frame->action(i.item);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        // processEvents lets the trigger's work finish before the file and sheet are read. Each
        // trigger rewrites MENUTHEME.INI whole; for example, LUNABLUE leaves only [MenuTheme] with
        // Theme=XPLunaBlue.
        QApplication::processEvents();
        EXPECT_EQ(p.file("MENUTHEME.INI"), std::string("[MenuTheme]\r\nTheme=") + i.style + "\r\n");
        EXPECT_EQ(frame->menuBar()->styleSheet(),
                  ui::menuStyleSheet(i.style, QApplication::palette()));
    }
    // "Window2K" started the calculator too.
    EXPECT_TRUE(p.waitFor([&] { return std::filesystem::exists(started); }));
    ASSERT_TRUE(p.closeFrame());
}

// Pictures for a person to look at, written to the folder named by SALDORA_SHOTS (under a real
// display), skipped otherwise: the frame in several menu styles with a menu open, and in the
// shipped themes with a browse and a form in a screen font of twice the usual size.
TEST(FrameTheme, Screenshots) {
    // Without SALDORA_SHOTS the test is skipped; with it, the only check is that each picture is
    // saved.
    const char* shots = std::getenv("SALDORA_SHOTS");
    if (!shots) GTEST_SKIP() << "SALDORA_SHOTS is not set";
    namespace fs = std::filesystem;
    // shoot waits 350 ms for drawing to settle, then grabs a 1280x900 area from the screen's
    // top-left corner, the same area that place gives the frame.
    auto shoot = [&](const QString& name) {
        QTest::qWait(350);
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1280, 900);
        EXPECT_TRUE(shot.save(QString(shots) + "/" + name));
    };
    // prepare copies every built program file that has an extension other than .sld, plus the
    // whole ESTILOS folder, and then points the window theme at that copy.
    auto prepare = [](Program& p) {
        // The program's pictures and the shipped themes, as the build lays them out.
        const fs::path built = SALDORA_BINARY_DIR;
        for (const auto& e : fs::directory_iterator(built / "programa"))
            if (e.is_regular_file() && e.path().extension() != "" && e.path().extension() != ".sld")
                fs::copy_file(e.path(), p.folder.path() / e.path().filename(),
                              fs::copy_options::overwrite_existing);
        fs::copy(built / "ESTILOS", p.folder.path() / "ESTILOS", fs::copy_options::recursive);
        message_box::windowTheme() = {};
        message_box::windowTheme().folder = (p.folder.path() / "ESTILOS").string();
    };
    auto place = [] {
        QWidget* frame = app::MainFrame::current();
        frame->showNormal();
        frame->setGeometry(0, 0, 1280, 900);
        if (auto* quick = app::AcessoRapido::openWindow()) quick->frameWindow()->move(840, 20);
    };

    // Each style is saved before the frame opens, so it is drawn from the start. The
    // DOUTRASROTINAS menu is opened, MENUSTYLES is highlighted, and its submenu is popped 80
    // pixels below the menu's top-right corner with LUNABLUE highlighted.
    for (const char* style : {"VistaBlack", "XPLunaBlue", "VistaAero", "BabyBlue", "AUTO"}) {
        Program p;
        prepare(p);
        ASSERT_TRUE(ui::saveMenuTheme(style).ok());
        ASSERT_TRUE(p.openFrame());
        place();
        auto* frame = app::MainFrame::current();
        auto* menu = frame->findChild<QMenu*>("DOUTRASROTINAS");
        ASSERT_NE(menu, nullptr);
        frame->menuBar()->setActiveAction(menu->menuAction());
        QTest::qWait(200);
        menu->setActiveAction(frame->action("MENUSTYLES"));
        QTest::qWait(200);
        if (auto* sub = frame->findChild<QMenu*>("MENUSTYLES")) {
            sub->popup(menu->geometry().topRight() + QPoint(0, 80));
            QTest::qWait(150);
            sub->setActiveAction(frame->action("LUNABLUE"));
        }
        shoot(QString("menu_style_%1.png").arg(style));
        // Escape, followed by closing every menu, leaves nothing open when closeFrame runs.
        QApplication::sendEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        for (QMenu* m : frame->findChildren<QMenu*>())
            m->close();
        QTest::qWait(100);
        ASSERT_TRUE(p.closeFrame());
    }

    for (const char* theme : {"Oceano.Sty", "Grafite.Sty", "Floresta.Sty"}) {
        Program p;
        prepare(p);
        const std::string estilos = (p.folder.path() / "ESTILOS" / "ESTILOS.INI").string();
        ASSERT_TRUE(ini::write(estilos, settings::estilos::theme, theme).ok());
        // Estilo 1 lets the frame take the chosen theme as well as the login.
        ASSERT_TRUE(
            ini::write(settings::saldora_ini::file, settings::saldora_ini::estilo, "1").ok());
        // The screen font is saved at size 16, and the in-memory one is cleared here and again
        // after each run.
        message_box::ScreenFont large;
        large.size = 16; // the windows' own is 8
        ASSERT_TRUE(message_box::saveScreenFont(large).ok());
        message_box::screenFont() = {};
        ASSERT_TRUE(ui::saveMenuTheme("VistaAero").ok());
        ASSERT_TRUE(p.openFrame());
        place();
        auto* frame = app::MainFrame::current();
        frame->action("ACADASTROS1FILIAIS")->trigger();
        ASSERT_TRUE(
            p.waitFor([&] { return frame->findChild<ui::Screen*>("PesquisaFiliais") != nullptr; }));
        auto* browse = frame->findChild<ui::Screen*>("PesquisaFiliais");
        browse->frameWindow()->move(10, 10);
        // section('.', 0, 0) keeps the name before the first dot, so Oceano.Sty gives
        // theme_Oceano_browse.png.
        shoot(QString("theme_%1_browse.png").arg(QString(theme).section('.', 0, 0)));
        frame->toolButton("TBARBRWINSERT")->click();
        ASSERT_TRUE(
            p.waitFor([&] { return frame->findChild<ui::Screen*>("CadastraFiliais") != nullptr; }));
        auto* form = frame->findChild<ui::Screen*>("CadastraFiliais");
        form->frameWindow()->move(60, 40);
        shoot(QString("theme_%1_form.png").arg(QString(theme).section('.', 0, 0)));
        // The form is finished before its browse, and then Temas is opened for the third picture.
        form->finish(ui::result::Cancelled);
        browse->finish(ui::result::Cancelled);
        frame->toolButton("TEMAS")->click();
        ASSERT_TRUE(p.waitFor([&] { return frame->findChild<ui::Temas*>() != nullptr; }));
        frame->findChild<ui::Temas*>()->frameWindow()->move(200, 120);
        shoot(QString("theme_%1_temas.png").arg(QString(theme).section('.', 0, 0)));
        frame->findChild<ui::Temas*>()->finish(ui::result::Cancelled);
        QTest::qWait(100);
        ASSERT_TRUE(p.closeFrame());
        message_box::screenFont() = {};
    }
    // The theme is reset so later tests start without these styles.
    message_box::windowTheme() = {};
}
