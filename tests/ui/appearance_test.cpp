// The screen font every window takes as it opens, the window that chooses it, the window that
// names the frame's wallpaper and the picture the frame shows for it; driven offscreen by control
// names, checked in the INI files they write.
#include "data/globals.h"
#include "data/ini.h"
#include "data/settings_keys.h"
#include "messages/screen_font.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/fontes.h"
#include "ui/meu_papel_parede.h"
#include "ui/screen.h"
#include "ui/wallpaper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <string>

using namespace saldora;
using message_box::ScreenFont;
using message_box::screenFont;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

namespace sf = settings::screen_font;
// The INI file that the font settings and the sample screen's stored geometry are written to, and
// that the checks read back.
constexpr std::string_view kKvelt = settings::kvelt::file;

// Passes "(ausente)" as the fallback to ini::read; the tests compare against it to mean a key was
// never written, as distinct from an empty value.
std::string kvelt(const ini::Setting& s) {
    return ini::read(kKvelt, s.section, s.key, "(ausente)");
}

// A workspace in a fresh folder, with the font settings of the run not yet read.
struct Fixture {
    // The work folder the INI files and pictures of a test are written into; WallpaperWindow
    // builds its picture path from it.
    WorkFolder cwd;
    // Records each message box the windows raise; the tests read box.shown for the count, caption,
    // icon and text.
    ScriptedMessages box;
    QMdiArea area;
    // The cached screen font is cleared first so that each test starts as if no setting had been
    // read yet. The area is shown and made active before it is handed to ui::setWorkspace as the
    // place new screens open in.
    Fixture() {
        screenFont() = ScreenFont{};
        area.resize(1200, 900);
        area.show();
        QApplication::setActiveWindow(&area);
        ui::setWorkspace(&area);
    }
    // The setup is undone in reverse: the workspace is unhooked, the subwindows close, and events
    // are pumped so the closes take effect. The font cache is then cleared so a later test does
    // not inherit a font read here.
    ~Fixture() {
        ui::setWorkspace(nullptr);
        area.closeAllSubWindows();
        QApplication::processEvents();
        screenFont() = ScreenFont{};
    }
    // A child that is not found fails the test through EXPECT_NE but still comes back null, so
    // click checks before it uses the result.
    template <class T> static T* get(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Pumping events after the click lets anything it posted be handled, including dialogs it
    // opens, before the test looks at the result.
    static void click(QWidget* w, const char* name) {
        if (auto* b = get<QAbstractButton>(w, name)) b->click();
        QApplication::processEvents();
    }
};

// A small screen with a label and a button of a font of its own.
ui::Screen* sampleScreen() {
    // The screen has its own 8 pt DejaVu Sans, and the button has a 10 pt DejaVu Serif of its own.
    // The checks can then tell whether the chosen font reached both the inherited font and a
    // control with an explicit one.
    auto* s = new ui::Screen("Amostra");
    s->setFont(QFont("DejaVu Sans", 8));
    auto* layout = new QVBoxLayout(s);
    auto* label = new QLabel("Valor do lançamento a crédito", s);
    label->setObjectName("PROMPT");
    auto* button = new QPushButton(" Seleciona uma Fonte", s);
    button->setObjectName("BUTTON");
    button->setFont(QFont("DejaVu Serif", 10));
    layout->addWidget(label);
    layout->addWidget(button);
    return s;
}

} // namespace

// The chosen font applies only when it was written with disable 0. With disable 1, or with nothing
// written at all, the sample keeps its own fonts. In all three cases the stored 60×40 size must
// grow so that no control is smaller than its minimum size hint.
TEST(ScreenFont, EveryWindowTakesTheFontAsItOpensAndGrowsToFitIt) {
    struct Case {
        const char* what;
        bool writeFont;
        long disable;
        bool applied;
    } cases[] = {
        {"a font chosen", true, 0, true},
        {"the feature switched off", true, 1, false},
        {"a first run without any choice", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Fixture per case, so each case starts with an empty work folder and a cleared
        // font cache.
        Fixture t;
        if (c.writeFont) {
            ScreenFont chosen;
            chosen.name = "DejaVu Sans Mono";
            chosen.size = 20;
            // Style 700 is expected to come back as a bold font in the check below.
            chosen.style = 700;
            ASSERT_TRUE(message_box::saveScreenFont(chosen).ok());
            // The disable key is written only together with the font, so the first-run case has
            // neither key in the file.
            ASSERT_TRUE(ini::write(kKvelt, sf::disable, std::to_string(c.disable)).ok());
        }
        // A size stored from an earlier run, too small for the font.
        ASSERT_TRUE(ini::write(kKvelt, "Amostra",
                               {{"Maximize", "No"},
                                {"Minimize", "No"},
                                {"XPos", "10"},
                                {"YPos", "10"},
                                {"Width", "60"},
                                {"Height", "40"}})
                        .ok());
        // Held through QPointer because a finished window may be deleted; other tests here check
        // isNull for that reason.
        QPointer<ui::Screen> s = sampleScreen();
        s->open();
        // Pumps events so that the font and the layout from open have been applied before they are
        // read.
        QApplication::processEvents();
        auto* label = t.get<QLabel>(s, "PROMPT");
        auto* button = t.get<QPushButton>(s, "BUTTON");
        if (c.applied) {
            EXPECT_EQ(label->font().family(), "DejaVu Sans Mono");
            EXPECT_EQ(label->font().pointSize(), 20);
            EXPECT_TRUE(label->font().bold());
            // A control with a font of its own takes it too.
            EXPECT_EQ(button->font().family(), "DejaVu Sans Mono");
            EXPECT_EQ(button->font().pointSize(), 20);
        } else {
            EXPECT_EQ(label->font().family(), "DejaVu Sans");
            EXPECT_EQ(label->font().pointSize(), 8);
            EXPECT_EQ(button->font().family(), "DejaVu Serif");
            EXPECT_EQ(button->font().pointSize(), 10);
        }
        // Nothing clipped: every control has at least the room its text needs.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button)}) {
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
        }
        // Closes the screen before this case's Fixture goes out of scope and closes the workspace.
        s->finish(ui::result::Cancelled);
        QApplication::processEvents();
    }
}

// The window opens with disable set to 1, so the toggle offers "Ativa" and choosing a font is
// refused. Each toggle click then flips the key in the file, relabels the button and adds exactly
// one message.
TEST(Fontes, SwitchingTheFeatureOffAndOnWritesDisableAndChangesTheButton) {
    Fixture t;
    ASSERT_TRUE(ini::write(kKvelt, sf::disable, "1").ok());
    QPointer<ui::Fontes> w = new ui::Fontes;
    w->open();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), "Seleção de Fontes da Telas do Sistema");
    auto* toggle = t.get<QPushButton>(w, "ATIVADESATIVAFONTE");
    EXPECT_EQ(toggle->text(), " Ativa Seleção de Fontes");

    // Switched off, choosing a font only tells how to switch it on.
    t.click(w, "SELECIONAFONTE");
    // While the feature is off, choosing a font shows just this one warning; the null check below
    // confirms that no font dialog was created.
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].caption, "Aviso");
    EXPECT_EQ(t.box.shown[0].icon, Icon::Question);
    EXPECT_EQ(t.box.shown[0].text, "Clique no botão \"Ativa Seleção de Fontes\" primeiro e depois "
                                   "volte a clicar neste botão.");
    // The warning is expected to be shown with these message options of the window.
    EXPECT_EQ(w->messageOptions().align, "L");
    EXPECT_TRUE(w->messageOptions().useColor);
    EXPECT_EQ(w->messageOptions().color, 0xFFFFFF);
    EXPECT_EQ(w->messageOptions().fontStyle, 700);
    EXPECT_EQ(w->findChild<QFontDialog*>(), nullptr);

    t.click(w, "ATIVADESATIVAFONTE");
    EXPECT_EQ(kvelt(sf::disable), "0");
    EXPECT_EQ(toggle->text(), " Desativa Seleção de Fontes");
    ASSERT_EQ(t.box.shown.size(), 2u);
    EXPECT_EQ(t.box.shown[1].text, "Seleção de Fontes Ativada !");
    EXPECT_EQ(t.box.shown[1].caption, ""); // the box's own "Mensagem"
    EXPECT_EQ(t.box.shown[1].icon, Icon::None);

    t.click(w, "ATIVADESATIVAFONTE");
    EXPECT_EQ(kvelt(sf::disable), "1");
    EXPECT_EQ(toggle->text(), " Ativa Seleção de Fontes");
    ASSERT_EQ(t.box.shown.size(), 3u);
    EXPECT_EQ(t.box.shown[2].text, "Seleção de Fontes Desativada !");
    // The switch alone writes no font.
    EXPECT_EQ(kvelt(sf::name), "(ausente)");

    // OK ends the window; it is accepted as either deleted or marked finished.
    t.click(w, "OKBUTTON");
    EXPECT_TRUE(w.isNull() || w->isFinished());
}

// With nothing written the feature counts as on, since the toggle offers "Desativa". A cancelled
// dialog writes nothing. An accepted one writes all five keys, restyles this window and reaches a
// screen opened later.
TEST(Fontes, TheChosenFontIsWrittenAndTakenByTheWindowsOpenedAfterwards) {
    Fixture t;
    QPointer<ui::Fontes> w = new ui::Fontes;
    w->open();
    QApplication::processEvents();
    EXPECT_EQ(t.get<QPushButton>(w, "ATIVADESATIVAFONTE")->text(), " Desativa Seleção de Fontes");

    // Cancelling the font dialog writes nothing.
    t.click(w, "SELECIONAFONTE");
    // The first click raises an Asterisk notice and then opens the font dialog as a child of the
    // window. The window stays disabled until the dialog closes.
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].icon, Icon::Asterisk);
    EXPECT_EQ(t.box.shown[0].text.rfind("A tela seguinte permite a escolha", 0), 0u);
    auto* dialog = w->findChild<QFontDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Selecione uma Fonte");
    EXPECT_FALSE(w->isEnabled());
    dialog->reject();
    QApplication::processEvents();
    EXPECT_TRUE(w->isEnabled());
    for (const auto* s : {&sf::name, &sf::size, &sf::color, &sf::style, &sf::charset})
        EXPECT_EQ(kvelt(*s), "(ausente)") << s->key;

    t.click(w, "SELECIONAFONTE");
    dialog = w->findChild<QFontDialog*>();
    ASSERT_NE(dialog, nullptr);
    QFont chosen("DejaVu Serif", 16);
    chosen.setBold(true);
    chosen.setItalic(true);
    // Setting the current font and accepting stands in for the user's pick in the dialog.
    dialog->setCurrentFont(chosen);
    dialog->accept();
    QApplication::processEvents();
    EXPECT_EQ(kvelt(sf::name), "DejaVu Serif");
    EXPECT_EQ(kvelt(sf::size), "16");
    // For the bold italic pick, the expected stored text is 700 | 0x1000, that is 700 + 4096 =
    // 4796.
    EXPECT_EQ(kvelt(sf::style), std::to_string(700 | 0x1000));
    EXPECT_EQ(kvelt(sf::color), "-1");
    EXPECT_EQ(kvelt(sf::charset), "-1");
    // This window takes it at once, its buttons of their own font too.
    EXPECT_EQ(t.get<QPushButton>(w, "SELECIONAFONTE")->font().family(), "DejaVu Serif");
    EXPECT_EQ(t.get<QPushButton>(w, "SELECIONAFONTE")->font().pointSize(), 16);

    // The next run reads the file: a window opened then takes the font.
    screenFont() = ScreenFont{};
    QPointer<ui::Screen> next = sampleScreen();
    next->open();
    QApplication::processEvents();
    QFont f = t.get<QLabel>(next, "PROMPT")->font();
    EXPECT_EQ(f.family(), "DejaVu Serif");
    EXPECT_EQ(f.pointSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
}

namespace {

// Writes a 40×30 dark green PNG into the work folder, then opens the wallpaper window on it.
struct WallpaperWindow : Fixture {
    QPointer<ui::MeuPapelParede> w;
    // Initialised from cwd, which lives in the Fixture base; the base is constructed first, so the
    // folder already exists here.
    std::string picture = (cwd.path() / "praia.png").string();
    WallpaperWindow() {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(picture)));
        w = new ui::MeuPapelParede;
        w->open();
        QApplication::processEvents();
    }
    // Deleted or finished both count as closed.
    bool closed() const { return w.isNull() || w->isFinished(); }
    QLineEdit* path() { return get<QLineEdit>(w, "GLO:MEUPAPELPAREDE"); }
    // Reads the wallpaper's own file and key, not kKvelt.
    static std::string stored() {
        return ini::read(settings::wallpaper::file, settings::wallpaper::picture.section,
                         settings::wallpaper::picture.key, "(ausente)");
    }
    // "..." with the file dialog answered: a file chosen, or cancelled.
    void lookup(const std::string& file) {
        click(w, "LOOKUPFILE");
        auto* dialog = w->findChild<QFileDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Escolha uma Imagem");
        EXPECT_TRUE(dialog->nameFilters().front().startsWith("Todos (*.PNG *.JPG *.GIF *.PCX"));
        // An empty name means the dialog is cancelled rather than answered with a file.
        if (file.empty()) {
            dialog->reject();
        } else {
            dialog->selectFile(QString::fromStdString(file));
            // The accept slot is invoked by name through the meta-object system.
            QMetaObject::invokeMethod(dialog, "accept");
        }
        QApplication::processEvents();
    }
};

} // namespace

// Choosing a file updates the entry and the global at once. Cancel then closes the window, still
// stores the path, and shows no message.
TEST(MeuPapelParede, EveryCloseWritesThePathEvenCancela) {
    WallpaperWindow t;
    EXPECT_EQ(t.w->windowTitle(), "Meu Papel de Parede");
    EXPECT_EQ(t.get<QCheckBox>(t.w, "NUMERO1")->text(), "Volta o Papel de Parede Anterior ?");
    EXPECT_TRUE(t.path()->text().isEmpty());
    t.lookup(""); // no file chosen: the entry stays as it was
    EXPECT_TRUE(t.path()->text().isEmpty());
    t.lookup(t.picture);
    EXPECT_EQ(t.path()->text().toStdString(), t.picture);
    EXPECT_EQ(globals().meuPapelParede, t.picture);
    t.click(t.w, "CANCEL");
    EXPECT_TRUE(t.closed());
    EXPECT_EQ(WallpaperWindow::stored(), t.picture);
    EXPECT_TRUE(t.box.shown.empty());
}

TEST(MeuPapelParede, OkTellsOfTheRestartAndTheTickedBoxStoresNoPicture) {
    {
        WallpaperWindow t;
        t.lookup(t.picture);
        t.click(t.w, "OKBUTTON");
        EXPECT_TRUE(t.closed());
        ASSERT_EQ(t.box.shown.size(), 1u);
        EXPECT_EQ(t.box.shown[0].text,
                  "Para que a seleção tenha efeito deve sair do sistema e entrar outra vez");
        EXPECT_EQ(t.box.shown[0].caption, "Aviso");
        // The picture is stored on OK just as it was on Cancel in the previous test.
        EXPECT_EQ(WallpaperWindow::stored(), t.picture);

        // Opened again, the window shows the stored path; ticking the box forgets it.
        t.w = new ui::MeuPapelParede;
        t.w->open();
        QApplication::processEvents();
        EXPECT_EQ(t.path()->text().toStdString(), t.picture);
        t.get<QCheckBox>(t.w, "NUMERO1")->setChecked(true);
        t.click(t.w, "OKBUTTON");
        EXPECT_TRUE(t.closed());
        // Ticking the box stores an empty value rather than removing the key, so stored() gives ""
        // and not "(ausente)".
        EXPECT_EQ(WallpaperWindow::stored(), "");
        EXPECT_EQ(globals().meuPapelParede, "");
    }
}

// Two bad paths are tried: a .jpg whose content is text, and a .png that does not exist. For each
// one, OK keeps the window open and shows one message that starts with the path.
TEST(MeuPapelParede, APathThatNamesNoPictureIsToldAtOkAndTheWindowStays) {
    WallpaperWindow t;
    const std::string notPicture = (t.cwd.path() / "notas.jpg").string();
    WorkFolder::put(notPicture, "isto não é uma imagem");
    for (const std::string& bad : {notPicture, (t.cwd.path() / "sumiu.png").string()}) {
        // Cleared each round, so the count of one is per path.
        t.box.shown.clear();
        t.path()->setText(QString::fromStdString(bad));
        t.click(t.w, "OKBUTTON");
        EXPECT_FALSE(t.closed());
        ASSERT_EQ(t.box.shown.size(), 1u);
        // rfind(..., 0) == 0 is a starts-with test: the message begins with the text, a "|" and
        // the bad path.
        EXPECT_EQ(t.box.shown[0].text.rfind("Não foi possível ler a imagem:|" + bad, 0), 0u);
    }
    // Closed from the title bar, what stands is still written.
    t.w->frameWindow()->close();
    QApplication::processEvents();
    EXPECT_TRUE(t.closed());
    EXPECT_EQ(WallpaperWindow::stored(), (t.cwd.path() / "sumiu.png").string());
}

// wallpaperFor gives a readable chosen picture untiled at its own size, as with the 64×48 photo.
// In every other case, including an empty path, a broken file, a missing file and a folder, it
// gives the 16×16 teladefundo.JPG from the work folder, tiled.
TEST(Wallpaper, TheChosenPictureElseTheProgramsOwnTiledAndNeverACrash) {
    WorkFolder cwd;
    const std::string chosen = (cwd.path() / "Foto.png").string();
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(QString::fromStdString(chosen)));
    const std::string broken = (cwd.path() / "quebrada.jpg").string();
    WorkFolder::put(broken, std::string("\xFF\xD8\xFF\xE0 truncated", 14));

    // Without the program's picture either, no picture at all (the frame paints a plain colour).
    EXPECT_TRUE(ui::wallpaperFor(broken).picture.isNull());

    // The fallback picture is written only after the first check, so that check runs with no
    // fallback present.
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    ASSERT_TRUE(
        tile.save(QString::fromStdString((cwd.path() / "teladefundo.JPG").string()), "JPG"));
    struct Case {
        std::string path;
        bool tiled;
        QSize size;
    } cases[] = {
        {chosen, false, {64, 48}},
        {"", true, {16, 16}},
        {broken, true, {16, 16}},
        {(cwd.path() / "sumiu.png").string(), true, {16, 16}},
        {cwd.path().string(), true, {16, 16}}, // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui::Wallpaper w = ui::wallpaperFor(c.path);
        EXPECT_EQ(w.tiled, c.tiled);
        EXPECT_EQ(w.picture.size(), c.size);
    }
}

// Pictures of both windows in a screen font of twice the usual size, for a person to look at:
// written to the folder named by SALDORA_SHOTS (under a real display), skipped otherwise.
TEST(Appearance, Screenshots) {
    const char* shots = std::getenv("SALDORA_SHOTS");
    // Without the variable there is no folder to write to, so the test is skipped rather than
    // failed.
    if (!shots) GTEST_SKIP() << "SALDORA_SHOTS is not set";
    Fixture t;
    ScreenFont large;
    // Only the size is set; the other fields keep the defaults of a fresh ScreenFont.
    large.size = 16;
    ASSERT_TRUE(message_box::saveScreenFont(large).ok());
    auto* fontes = new ui::Fontes;
    fontes->open();
    auto* wallpaper = new ui::MeuPapelParede;
    wallpaper->open();
    // Moved down so that the two windows do not cover each other in the picture.
    wallpaper->frameWindow()->move(0, 200);
    // Waits 400 ms so that both windows have painted before the grab.
    QTest::qWait(400);
    QPixmap shot = t.area.screen()->grabWindow(t.area.winId());
    EXPECT_TRUE(shot.save(QString(shots) + "/appearance_large_font.png"));
}
