// Menu styles (the table drawn per name, MENUTHEME.INI) and window themes (the window "Seleção de
// Estilos", ESTILOS.INI and saldora.INI, every screen dressed as it opens), driven offscreen by
// control names.
#include "data/ini.h"
#include "data/settings_keys.h"
#include "messages/window_theme.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/menu_styles.h"
#include "ui/screen.h"
#include "ui/temas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <set>

using namespace saldora;
using message_box::windowTheme;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

// Tests the menu style sheets and the window theme selection against the real Qt widgets,
// offscreen. The MenuStyles tests call ui::menuStyleSheet for every listed look and read and write
// the menu theme file in a fresh work folder. Fixture builds a work folder whose ESTILOS folder
// holds one valid theme (kOceano) and one with a bad colour. It resets the shared windowTheme(),
// registers an MDI area as the workspace and counts the kThemeRefresh events that reach it. The
// Temas tests press the window's buttons by object name, answer its file dialog, then check the
// stored INI values, the messages shown and the palettes and fonts of the dressed widgets.
constexpr const char* kOceano = "[Tema]\nNome=Oceano\nFonte=DejaVu Serif\nTamanhoFonte=13\n"
                                "[Cores]\nJanela=#E4EEF8\nBotao=#D3E3F4\n"
                                "[FolhaDeEstilo]\nQPushButton { border-radius: 4px; }\n";

// Every listed look must give a sheet of its own that styles both the bar and the selected item,
// and the same sheet whatever the case of its name.
TEST(MenuStyles, EveryNameIsDrawnItsOwnWayAndTheRestIsThePlatformsLook) {
    // The sheets are built from a palette, so each call gets the same desktop palette and only the
    // name changes.
    const QPalette desktop = QApplication::palette();
    std::set<QString> sheets;
    for (const ui::MenuLook& l : ui::menuLooks()) {
        const QString sheet = ui::menuStyleSheet(l.name, desktop);
        // Both selectors must be present: a sheet missing either would leave the bar or the
        // highlighted item in the platform's look.
        EXPECT_TRUE(sheet.contains("QMenuBar {") && sheet.contains("QMenu::item:selected"))
            << l.name;
        // insert().second is false when an identical sheet is already in the set, which means two
        // names are drawn the same way.
        EXPECT_TRUE(sheets.insert(sheet).second) << l.name << " looks like another style";
        // Names compare without regard to case.
        EXPECT_EQ(ui::menuStyleSheet(
                      QString::fromUtf8(l.name.data(), int(l.name.size())).toUpper().toStdString(),
                      desktop),
                  sheet);
    }
    EXPECT_EQ(ui::menuLooks().size(), 17u); // with AUTO and AUTONOBAR, the menu's nineteen
    // Each of these gives an empty sheet, which leaves the platform's look: "OFF" in any case,
    // "DEFAULT", the empty name, and a name that is not in the list.
    for (const char* own : {"OFF", "DEFAULT", "off", "", "XPLunaPurple"})
        EXPECT_TRUE(ui::menuStyleSheet(own, desktop).isEmpty()) << own;

    // AUTO and AUTONOBAR follow the desktop's palette; the second has no bar of its own.
    QPalette p = desktop;
    p.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    for (const char* name : {"AUTO", "autonobar"}) {
        // The lower-case "autonobar" also checks that these two names ignore case.
        EXPECT_TRUE(ui::menuStyleSheet(name, p).contains("#123456")) << name;
        EXPECT_FALSE(ui::menuStyleSheet(name, desktop).contains("#123456")) << name;
    }
    EXPECT_NE(ui::menuStyleSheet("AUTO", p), ui::menuStyleSheet("AUTONOBAR", p));
    // The variant without a bar of its own is told apart by its bar having no bottom border.
    EXPECT_TRUE(ui::menuStyleSheet("AUTONOBAR", p).contains("border-bottom: none"));
}

// Reading gives "OFF" when nothing usable is stored, and saving rewrites the file with only its
// section and key.
TEST(MenuStyles, AChoiceReplacesTheWholeFileAndNothingStoredReadsOff) {
    WorkFolder cwd;
    constexpr std::string_view file = settings::menu_theme::file;
    // With no menu theme file in the fresh folder, the read falls back to "OFF".
    EXPECT_EQ(ui::readMenuTheme(), "OFF"); // no file
    // A file whose Theme key is present but blank also reads as "OFF".
    WorkFolder::put("MENUTHEME.INI", "[MenuTheme]\r\nTheme=\r\n");
    EXPECT_EQ(ui::readMenuTheme(), "OFF"); // blank

    std::filesystem::remove("MENUTHEME.INI");
    WorkFolder::put("menutheme.ini", "; escolhido pelo usuário\r\n[Outros]\r\nCor=azul\r\n"
                                     "[MenuTheme]\r\nTheme=VistaAero\r\nAntigo=1\r\n");
    ASSERT_TRUE(ui::saveMenuTheme("XPLunaBlue").ok());
    // After saving, the comment, the [Outros] section and the Antigo key are all gone, and the
    // lines end in CR LF.
    EXPECT_EQ(WorkFolder::contents(ini::locate(file)), "[MenuTheme]\r\nTheme=XPLunaBlue\r\n");
    EXPECT_EQ(ui::readMenuTheme(), "XPLunaBlue");

    // Up to 100 characters of a stored name count.
    ASSERT_TRUE(ui::saveMenuTheme(std::string(120, 'x')).ok());
    // 120 characters were saved, but only the first 100 come back on reading.
    EXPECT_EQ(ui::readMenuTheme(), std::string(100, 'x'));
}

// A workspace in a fresh folder, with a styles folder of its own holding two files.
struct Fixture {
    WorkFolder cwd;
    // Collects the messages the code under test shows, in t.box.shown, instead of opening boxes.
    ScriptedMessages box;
    QMdiArea area;
    // The number of kThemeRefresh events that reached the area, bumped by counter.
    int refreshes = 0;
    std::filesystem::path styles = cwd.path() / "ESTILOS";

    // Event filter on the area that counts refresh events and returns false, so each event still
    // reaches the area as usual.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == ui::kThemeRefresh) ++*n;
            return false;
        }
    } counter{&refreshes};

    // Files are written first, then the shared theme is reset and pointed at the styles folder,
    // and the filter is installed before the area is shown and made the workspace, so no refresh
    // goes uncounted.
    Fixture() {
        std::filesystem::create_directories(styles);
        WorkFolder::put(styles / "Oceano.Sty", kOceano);
        // A theme whose fourth line ("Janela=azul") is not a colour; the test expects the error to
        // name "Linha 4".
        WorkFolder::put(styles / "Quebrado.Sty", "[Tema]\nNome=Quebrado\n[Cores]\nJanela=azul\n");
        // windowTheme() is shared state, so whatever an earlier test left in it is cleared.
        windowTheme() = {};
        windowTheme().folder = styles.string();
        area.installEventFilter(&counter);
        area.resize(1000, 800);
        area.show();
        ui::setWorkspace(&area);
    }
    // The workspace is unregistered before its subwindows close, events are processed so pending
    // deletions run, and the shared theme is cleared for the next test.
    ~Fixture() {
        ui::setWorkspace(nullptr);
        area.closeAllSubWindows();
        QApplication::processEvents();
        windowTheme() = {};
    }
    // Reads a key of the file estilosFile() names for the current theme settings; "(ausente)"
    // means the key was never written.
    static std::string estilos(const ini::Setting& s) {
        return ini::read(message_box::estilosFile(windowTheme()), s.section, s.key, "(ausente)");
    }
    // Reads the estilo key of saldora.INI, which switching the theme off and on rewrites along
    // with ESTILOS.INI.
    static std::string estilo() {
        return ini::read(settings::saldora_ini::file, settings::saldora_ini::estilo.section,
                         settings::saldora_ini::estilo.key, "(ausente)");
    }
    // Finds a button by object name, clicks it and processes events so that queued work, such as
    // an opened dialog or a refresh, has run before the caller checks.
    static void click(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
        QApplication::processEvents();
    }
    // "1-Seleciona um tema" with the file dialog answered: a file chosen, or cancelled.
    void choose(ui::Temas* w, const std::string& file) {
        click(w, "TEMA1");
        auto* dialog = w->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Selecione Arquivo de Estilo");
        // Only the first 27 characters are compared, up to and including "*.Sty ", so further
        // patterns in the filter do not matter.
        EXPECT_EQ(dialog->nameFilters().front().left(27), "Arquivos de Estilos (*.Sty ");
        // Canonical paths, so a folder reached through a symbolic link still compares equal.
        EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                  QFileInfo(QString::fromStdString(styles.string())).canonicalFilePath());
        if (file.empty()) {
            dialog->reject();
        } else {
            dialog->selectFile(QString::fromStdString((styles / file).string()));
            // accept is invoked by name through the meta-object system, as a slot.
            QMetaObject::invokeMethod(dialog, "accept");
        }
        QApplication::processEvents();
    }
};

// The Active group's Window colour, the colour a theme's Janela value sets.
QColor windowColour(QWidget* w) {
    return w->palette().color(QPalette::Active, QPalette::Window);
}

} // namespace

// Checks the window's controls, then cancels, picks a broken file and picks a good one, and
// finally opens a screen that must come out themed.
TEST(Temas, ChoosingAFileStoresItDressesTheWindowAndRefreshesTheFrame) {
    Fixture t;
    // The area's colour before any theme is chosen serves as the platform's look.
    const QColor platform = windowColour(&t.area);
    QPointer<ui::Temas> w = new ui::Temas;
    w->open();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), "Seleção de Estilos");
    struct Control {
        const char* name;
        QString text, tip;
    } controls[] = {
        {"TEMA1", "1-Seleciona um tema", ""},
        {"TEMA2", "2-Desativa o tema selecionado", ""},
        {"TEMA3", "3-Ativa o tema selecionado", ""},
        {"OKBUTTON", "&Sim", "Confirma a ação"},
        {"CANCEL", "&Cancela", "Cancela Esta Operação"},
    };
    for (const Control& c : controls) {
        auto* b = w->findChild<QPushButton*>(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), c.text);
        EXPECT_EQ(b->toolTip(), c.tip);
    }
    EXPECT_NE(w->findChild<QWidget*>("PANEL1"), nullptr);

    // Cancelling the dialog changes nothing, but the frame is still told.
    t.choose(w, "");
    EXPECT_EQ(Fixture::estilos(settings::estilos::theme), "(ausente)");
    // Even a cancelled choice sends the frame one refresh.
    EXPECT_EQ(t.refreshes, 1);
    EXPECT_EQ(windowColour(w), platform);

    // A file that is no theme is told, and nothing is stored.
    t.choose(w, "Quebrado.Sty");
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_NE(t.box.shown[0].text.find("não é um estilo"), std::string::npos);
    EXPECT_NE(t.box.shown[0].text.find("Linha 4"), std::string::npos);
    EXPECT_EQ(Fixture::estilos(settings::estilos::theme), "(ausente)");
    // A rejected file still sends the frame a refresh, the second so far.
    EXPECT_EQ(t.refreshes, 2);

    t.choose(w, "Oceano.Sty");
    // Still one message, so the valid file raised none.
    EXPECT_EQ(t.box.shown.size(), 1u);
    // Only the file's name is stored, not its folder.
    EXPECT_EQ(Fixture::estilos(settings::estilos::theme), "Oceano.Sty");
    EXPECT_EQ(t.refreshes, 3);
    // The window takes [Cores] Janela from kOceano, #E4EEF8.
    EXPECT_EQ(windowColour(w), QColor(0xE4, 0xEE, 0xF8));
    // [Tema] Fonte of kOceano.
    EXPECT_EQ(w->font().family(), "DejaVu Serif");

    // A screen opened now takes the theme, its frame window too.
    auto* s = new ui::Screen("Amostra");
    auto* label = new QLabel("Valor", s);
    (new QVBoxLayout(s))->addWidget(label);
    s->open();
    QApplication::processEvents();
    EXPECT_EQ(windowColour(s), QColor(0xE4, 0xEE, 0xF8));
    EXPECT_EQ(windowColour(s->frameWindow()), QColor(0xE4, 0xEE, 0xF8));
    EXPECT_EQ(s->font().pointSize(), 13);
    // TamanhoFonte=13 reaches the child label as well as the screen.
    EXPECT_EQ(label->font().pointSize(), 13);
    // The [FolhaDeEstilo] section ends up in the frame window's style sheet.
    EXPECT_TRUE(s->frameWindow()->styleSheet().contains("border-radius: 4px"));
    s->finish(ui::result::Cancelled);

    Fixture::click(w, "OKBUTTON");
    // The window is either gone or marked finished after OK.
    EXPECT_TRUE(w.isNull() || w->isFinished());
}

// Starts with a theme already stored and active, then switches it off, on again, and on once more
// after its file has been removed.
TEST(Temas, SwitchingOffAndOnWritesBothFilesAndTakesTheLookBack) {
    Fixture t;
    ASSERT_TRUE(
        ini::write(message_box::estilosFile(windowTheme()), settings::estilos::theme, "oceano.sty")
            .ok());
    message_box::startWindowTheme(windowTheme());
    ASSERT_NE(windowTheme().current(), nullptr);
    // With this fixture the area keeps the platform's colour while a theme is active, so it serves
    // as the look switching off must restore.
    const QColor platform = windowColour(&t.area);
    QPointer<ui::Temas> w = new ui::Temas;
    w->open();
    QApplication::processEvents();
    // A window opened while a theme is active is dressed at once.
    EXPECT_EQ(windowColour(w), QColor(0xE4, 0xEE, 0xF8));

    Fixture::click(w, "TEMA2");
    EXPECT_EQ(Fixture::estilos(settings::estilos::enabled), "0");
    EXPECT_EQ(Fixture::estilo(), "0");
    EXPECT_EQ(windowColour(w), platform);
    // Switched off, the font is the family QFont resolves for "MS Sans Serif", so a substituted
    // font still compares equal.
    EXPECT_EQ(w->font().family(), QFont("MS Sans Serif").family());
    EXPECT_TRUE(w->styleSheet().isEmpty());
    // The next start reads it switched off.
    message_box::startWindowTheme(windowTheme());
    EXPECT_EQ(windowTheme().current(), nullptr);

    Fixture::click(w, "TEMA3");
    EXPECT_EQ(Fixture::estilos(settings::estilos::enabled), "1");
    EXPECT_EQ(Fixture::estilo(), "1");
    EXPECT_EQ(windowColour(w), QColor(0xE4, 0xEE, 0xF8));
    // Across both clicks, TEMA2 and TEMA3, the frame received one refresh.
    EXPECT_EQ(t.refreshes, 1);
    EXPECT_TRUE(t.box.shown.empty());

    // Switched on while the stored file has gone: told, and the platform's look.
    std::filesystem::remove(t.styles / "Oceano.Sty");
    Fixture::click(w, "TEMA3");
    ASSERT_EQ(t.box.shown.size(), 1u);
    // The missing file is told as unreadable; the window falls back to the platform's colour, and
    // the stored name is left alone.
    EXPECT_NE(t.box.shown[0].text.find("não pôde ser lido"), std::string::npos);
    EXPECT_EQ(windowColour(w), platform);
    EXPECT_EQ(Fixture::estilos(settings::estilos::theme), "oceano.sty"); // the choice stays
}
