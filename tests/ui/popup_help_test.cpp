// Popup help in the windows: F12 shows the focused control's card, Ctrl+F12 edits its text, the
// card's cache follows the editor, and windows outside the screen framework get the same keys.
#include "data/files.h"
#include "data/text.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/help_book.h"
#include "ui/popup_help.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>

using namespace saldora;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;
using ui::help::HelpCard;
using ui::help::HelpEditor;

namespace {

// Each test gets a work folder, a scripted message box and a shown 1000×700 MDI area set as the
// workspace, with popup help installed on kvelt.lhl; the destructor closes any card before it
// clears the workspace and closes the windows, and removes the handler last.
struct Fixture {
    WorkFolder cwd;
    ScriptedMessages box;
    QMdiArea area;
    // Members initialise in declaration order, so this absolute path is resolved against the
    // current directory after cwd has been built.
    std::string helpFile = std::filesystem::absolute("kvelt.lhl").string();
    Fixture() {
        area.resize(1000, 700);
        area.show();
        // Makes the area the active window before any key is sent to a window inside it.
        QApplication::setActiveWindow(&area);
        ui::setWorkspace(&area);
        ui::installPopupHelp(helpFile);
    }
    ~Fixture() {
        closeCard();
        ui::setWorkspace(nullptr);
        area.closeAllSubWindows();
        QApplication::processEvents();
        // Runs after the subwindows are closed and their events handled, so nothing left open
        // still reaches the removed handler.
        ui::setPopupHelpHandler(nullptr);
    }

    // Returns the first visible HelpCard among the top-level widgets, or nullptr; a card that is
    // hidden but not yet deleted counts as none.
    static HelpCard* card() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<HelpCard*>(w); c && c->isVisible()) return c;
        return nullptr;
    }
    // Joins only the Text items, each followed by "|", so a heading and one line give "A|B|"; with
    // no card it returns an empty string.
    static std::string cardText() {
        std::string all;
        if (HelpCard* c = card())
            for (const auto& item : c->items())
                if (item.kind == ui::help::ItemKind::Text) all += item.text + "|";
        return all;
    }
    // A click on the card closes it; the deferred deletes are then flushed so the card widget is
    // gone before the next step, and with no card only the flush runs.
    static void closeCard() {
        if (HelpCard* c = card()) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the help book again on each call, so it reads what is stored on file at that moment; a
    // failed open or lookup is recorded as a test failure.
    std::optional<files::HelpFile> item(const std::string& procedure, const std::string& control) {
        auto book = ui::help::HelpBook::open(helpFile);
        EXPECT_TRUE(book);
        auto found = (*book)->find({procedure, control});
        EXPECT_TRUE(found);
        return *found;
    }
    // The number of items cached for the card of help id `id`; 0 once the cache is emptied.
    size_t cachedItems(int32_t id) {
        auto book = ui::help::HelpBook::open(helpFile);
        return (*book)->cachedCard(id)->size();
    }
};

// Record text (Windows-1252) from the test's own text.
std::string cp(const char* utf8) {
    // Expected texts are compared in the records' Windows-1252 encoding, with characters it lacks
    // replaced.
    return cp1252::fromUtf8Replacing(utf8);
}

// A client entry in a small window.
ui::Screen* clientScreen(QLineEdit*& entry) {
    // The screen's name is what the editor shows as the procedure, and each line edit's object
    // name is what it shows as the control; `entry` is handed back for the tests to focus and
    // press keys on.
    auto* s = new ui::Screen("FiltraMovimento");
    entry = new QLineEdit(s);
    entry->setObjectName("Cliente1");
    auto* other = new QLineEdit(s);
    other->setObjectName("Data1");
    auto* layout = new QVBoxLayout(s);
    layout->addWidget(entry);
    layout->addWidget(other);
    return s;
}

// Ctrl+F12 on the control, then events are processed so the editor opens as the screen's child; a
// missing editor is recorded and nullptr is returned for the caller's own check.
HelpEditor* openEditor(ui::Screen* s, QWidget* control) {
    QTest::keyClick(control, Qt::Key_F12, Qt::ControlModifier);
    QApplication::processEvents();
    auto* editor = qobject_cast<HelpEditor*>(s->openChildScreen());
    EXPECT_NE(editor, nullptr);
    return editor;
}

// Fills the editor's HELPTEXT box directly, as if typed.
void setText(HelpEditor* editor, const QString& text) {
    editor->findChild<QPlainTextEdit*>("HELPTEXT")->setPlainText(text);
}

// The ASSERT returns only from this helper when the button is missing; events are processed after
// the click so its reaction has finished before the caller checks.
void click(QWidget* window, const char* name) {
    auto* b = window->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QApplication::processEvents();
}

} // namespace

TEST(PopupHelp, TheCardFollowsTheEditorAndItsCache) {
    Fixture t;
    QLineEdit* entry = nullptr;
    QPointer<ui::Screen> s = clientScreen(entry);
    s->open();
    QApplication::processEvents();
    entry->setFocus();

    // Nothing written yet: the heading that says so, nothing cached.
    QTest::keyClick(entry, Qt::Key_F12);
    // With no item stored, the card holds a single heading saying there is no help.
    EXPECT_EQ(t.cardText(), "Sem Ajuda para este item|");
    t.closeCard();
    EXPECT_EQ(t.card(), nullptr);

    // The editor names the window and the control; its test shows the text without caching it.
    HelpEditor* editor = openEditor(s, entry);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLineEdit*>("L_HLP:PROCEDURENAME")->text(), "FiltraMovimento");
    EXPECT_EQ(editor->findChild<QLineEdit*>("L_HLP:CONTROLNAME")->text(), "Cliente1");
    EXPECT_EQ(editor->windowTitle(), "");
    // A heading, then a bullet line whose text switches run at <fb>, giving four text items:
    // heading, bullet, and two runs.
    setText(editor, "<hd>Cliente\n<b1>Código do <fb>cliente.");
    click(editor, "TESTA");
    EXPECT_EQ(t.cardText(), cp("Cliente|\u0152|Código do|cliente.|"));
    t.closeCard();
    // TESTA stores the item but leaves its cache marked Stale.
    EXPECT_EQ(t.item("FiltraMovimento", "Cliente1")->quickhelp, ui::help::cache_state::Stale);
    click(editor, "OKBUTTON");
    EXPECT_EQ(s->openChildScreen(), nullptr);
    auto stored = t.item("FiltraMovimento", "Cliente1");
    ASSERT_TRUE(stored);
    // The editor's line break is stored as CRLF.
    EXPECT_EQ(stored->helptext, cp("<hd>Cliente\r\n<b1>Código do <fb>cliente."));
    EXPECT_EQ(stored->quickhelp, ui::help::cache_state::Stale);
    // Saving writes the text but builds no cache.
    EXPECT_EQ(t.cachedItems(stored->idnumber), 0u);

    // The next F12 lays the text out and caches it; the one after draws from the cache (shown
    // here by a cached text changed behind the card's back).
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_F12);
    EXPECT_EQ(t.cardText(), cp("Cliente|\u0152|Código do|cliente.|"));
    t.closeCard();
    stored = t.item("FiltraMovimento", "Cliente1");
    EXPECT_EQ(stored->quickhelp, ui::help::cache_state::Valid);
    EXPECT_EQ(t.cachedItems(stored->idnumber), 5u); // frame, heading, bullet, two runs
    {
        // Opens the help file as a plain database and walks the quick-help records by id; it skips
        // the first (the frame) and rewrites the second (the heading), so only a card drawn from
        // the cache can show "Do cache".
        auto db = store::Database::open(t.helpFile, files::layouts::helpFile());
        ASSERT_TRUE(db);
        const store::Table& q = files::QuickHelpFile::table();
        store::Cursor c(**db, q, *q.key("L_QCK:KEYIDNUMBER"));
        c.seekFirst();
        (void)c.next();
        auto second = c.next();
        ASSERT_TRUE(second && *second);
        store::Record r = **second;
        ASSERT_TRUE(r.set("L_QCK:HELPTEXT", std::string("Do cache")));
        ASSERT_TRUE((*db)->put(r));
    }
    QTest::keyClick(entry, Qt::Key_F12);
    EXPECT_EQ(t.cardText(), cp("Do cache|\u0152|Código do|cliente.|"));
    t.closeCard();

    // An unknown tag: the error names it and its line, and no card stays.
    editor = openEditor(s, entry);
    // The second line holds a tag the markup does not know.
    setText(editor, "Primeira\n<cr><Xx>errada");
    click(editor, "OKBUTTON");
    QTest::keyClick(entry, Qt::Key_F12);
    // F12 reports the error instead of showing a card.
    EXPECT_EQ(t.card(), nullptr);
    ASSERT_FALSE(t.box.shown.empty());
    EXPECT_EQ(t.box.shown.back().caption, "Erro na Ajuda");
    // The tag is reported in upper case, with lines counted from 1.
    EXPECT_EQ(t.box.shown.back().text, "Não é possível reconhecer o código <XX>| na linha 2.");

    // Deleting the item asks first; No keeps it, Yes takes it and its cache away.
    editor = openEditor(s, entry);
    // Answers are queued before the click that shows the question.
    t.box.answer(button::No);
    click(editor, "EXCLUI");
    EXPECT_EQ(t.box.shown.back().text, "Deseja excluir este item");
    // No is the question's default button.
    EXPECT_EQ(t.box.shown.back().defaultButton, button::No);
    EXPECT_TRUE(t.item("FiltraMovimento", "Cliente1"));
    t.box.answer(button::Yes);
    click(editor, "EXCLUI");
    EXPECT_EQ(s->openChildScreen(), nullptr);
    EXPECT_FALSE(t.item("FiltraMovimento", "Cliente1"));
    // stored->idnumber is still the id read before the delete, so this checks that its cache went
    // with the item.
    EXPECT_EQ(t.cachedItems(stored->idnumber), 0u);
}

TEST(PopupHelp, ClosingTheEditorWithAChangedTextAsks) {
    Fixture t;
    QLineEdit* entry = nullptr;
    QPointer<ui::Screen> s = clientScreen(entry);
    s->open();
    QApplication::processEvents();
    auto* data1 = s->findChild<QLineEdit*>("Data1");
    data1->setFocus();

    // Per answer to "Texto Alterado": whether the editor stays open, and the helptext stored
    // afterwards.
    struct Case {
        int answer;
        bool stillOpen;
        const char* stored;
    } cases[] = {
        {button::Cancel, true, ""},           // nothing stored yet: the new item stays empty
        {button::No, false, ""},              // the text read at opening goes back
        {button::Yes, false, "Data inicial"}, // the new text
    };
    // Opened once before the loop; later cases reopen it only when the previous answer closed it.
    HelpEditor* editor = openEditor(s, data1);
    ASSERT_NE(editor, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // After Cancel the same editor is still open and is reused.
        if (!s->openChildScreen()) editor = openEditor(s, data1);
        setText(editor, "Data inicial");
        click(editor, "TESTA"); // stored for the test meanwhile
        t.closeCard();
        t.box.answer(c.answer);
        click(editor, "CANCEL");
        EXPECT_EQ(t.box.shown.back().caption, "Texto Alterado");
        EXPECT_EQ(s->openChildScreen() != nullptr, c.stillOpen);
        if (!c.stillOpen) {
            EXPECT_EQ(t.item("FiltraMovimento", "Data1")->helptext, c.stored);
        }
    }
    // Each case wrote through TESTA or the editor, and neither built a cache.
    EXPECT_EQ(t.item("FiltraMovimento", "Data1")->quickhelp, ui::help::cache_state::Stale);
    // Every case wrote to the same item, so the control has a single item, id 1.
    EXPECT_EQ(t.item("FiltraMovimento", "Data1")->idnumber, 1); // one item for the control
}

// A plain QWidget that is not a Screen still answers F12 and Ctrl+F12, taking its object name as
// the procedure name.
TEST(PopupHelp, WindowsOutsideTheScreensAndTheCardsKeys) {
    Fixture t;
    // A security window: its object name names it.
    QWidget window;
    window.setObjectName("TrocaSenha");
    auto* password = new QLineEdit(&window);
    password->setObjectName("SenhaAtual");
    window.show();
    QApplication::setActiveWindow(&window);
    password->setFocus();
    QTest::keyClick(password, Qt::Key_F12);
    EXPECT_EQ(t.cardText(), "Sem Ajuda para este item|");
    t.closeCard();
    QTest::keyClick(password, Qt::Key_F12, Qt::ControlModifier);
    QApplication::processEvents();
    // The editor opens inside the workspace area rather than under the plain window, so it is
    // looked up there.
    auto* editor = t.area.findChild<HelpEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLineEdit*>("L_HLP:PROCEDURENAME")->text(), "TrocaSenha");
    EXPECT_EQ(editor->findChild<QLineEdit*>("L_HLP:CONTROLNAME")->text(), "SenhaAtual");
    QString lines;
    // Forty lines, more than a card of the maximum height can show.
    for (int i = 1; i <= 40; ++i)
        lines += QString("Linha %1\n").arg(i);
    setText(editor, lines);
    click(editor, "TESTA");

    // Forty lines scroll in a card of the maximum height, widened for the bar.
    HelpCard* card = t.card();
    ASSERT_NE(card, nullptr);
    QScrollBar* bar = card->scrollArea()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The height is in layout units converted to pixels, plus 2, within 2 pixels.
    EXPECT_NEAR(card->height(), ui::help::CardMaxHeight * ui::help::PixelsPerUnitY + 2, 2);
    const int line = card->lineStep();
    QTest::keyClick(card, Qt::Key_PageDown);
    // PageDown moves 11 line steps; Up goes back one; Ctrl+End and Ctrl+Home go to the two ends.
    EXPECT_EQ(bar->value(), 11 * line);
    QTest::keyClick(card, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 10 * line);
    QTest::keyClick(card, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(card, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);
    t.closeCard();
    click(editor, "OKBUTTON");
}

// The help texts shipped with the program: each one reads and lays out without a markup error.
TEST(PopupHelp, ShippedTextsLayOut) {
    // Binary mode keeps the file's bytes as they are, with no line-end translation.
    std::ifstream in(std::string(SALDORA_TEST_SOURCE_DIR) + "/../tools/assets/ajuda.txt",
                     std::ios::binary);
    ASSERT_TRUE(in);
    auto texts = ui::help::parseHelpTexts(std::string((std::istreambuf_iterator<char>(in)), {}));
    ASSERT_TRUE(texts) << texts.error().text;
    EXPECT_GE(texts->size(), 20u);
    for (const auto& text : *texts) {
        // layOutCard yields a CardLayout on success; any other alternative is a markup error,
        // reported with the text's key.
        auto laid = ui::help::layOutCard(text.text, ui::help::screenMeasure());
        EXPECT_TRUE(std::holds_alternative<ui::help::CardLayout>(laid))
            << text.key.procedure << " " << text.key.control;
    }
}

// Pictures of a card and of the editor, for a person to look at: written to the folder named by
// SALDORA_SHOTS (under a real display), skipped otherwise.
TEST(PopupHelp, Screenshots) {
    // Skips before the Fixture is built, so nothing is opened when no folder is named.
    const char* shots = std::getenv("SALDORA_SHOTS");
    if (!shots) GTEST_SKIP() << "SALDORA_SHOTS is not set";
    Fixture t;
    std::ifstream in(std::string(SALDORA_TEST_SOURCE_DIR) + "/../tools/assets/ajuda.txt",
                     std::ios::binary);
    auto texts = ui::help::parseHelpTexts(std::string((std::istreambuf_iterator<char>(in)), {}));
    ASSERT_TRUE(texts);
    // Loads every shipped text into the help file, then reset() releases the book before any
    // window opens.
    auto book = ui::help::HelpBook::open(t.helpFile);
    for (const auto& text : *texts)
        ASSERT_TRUE((*book)->putText(text));
    book->reset();

    QLineEdit* entry = nullptr;
    QPointer<ui::Screen> s = clientScreen(entry);
    // `s` is built only for its helper and never opened; the window shown is `selection`.
    s->setObjectName("SelecionaSaldora");
    auto* selection = new ui::Screen("SelecionaSaldora");
    auto* client = new QLineEdit(selection);
    client->setObjectName("Data1");
    (new QVBoxLayout(selection))->addWidget(client);
    selection->open();
    // The waits let the windows and the card paint before they are grabbed.
    QTest::qWait(200);
    client->setFocus();
    QTest::keyClick(client, Qt::Key_F12);
    QTest::qWait(300);
    ASSERT_NE(t.card(), nullptr);
    EXPECT_TRUE(t.card()->grab().save(QString(shots) + "/help_card.png"));
    t.closeCard();
    HelpEditor* editor = openEditor(selection, client);
    ASSERT_NE(editor, nullptr);
    QTest::qWait(300);
    EXPECT_TRUE(editor->frameWindow()->grab().save(QString(shots) + "/help_editor.png"));
    click(editor, "CANCEL");
    // `s` was never opened, and the test deletes it itself.
    delete s;
}

TEST(PopupHelp, AHelpFileThatCannotBeOpenedIsSaidAndNothingOpens) {
    Fixture t;
    // Installing again replaces the fixture's help file with a path in a folder that does not
    // exist.
    ui::installPopupHelp(t.cwd.path().string() + "/sem/pasta/kvelt.lhl");
    QLineEdit* entry = nullptr;
    QPointer<ui::Screen> s = clientScreen(entry);
    s->open();
    QApplication::processEvents();
    // F12 and Ctrl+F12 each show the same open error once; neither opens a card nor an editor.
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        t.box.shown.clear();
        QTest::keyClick(entry, Qt::Key_F12, edit ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::processEvents();
        // A second pass runs any event posted during the first.
        QApplication::processEvents();
        EXPECT_EQ(t.card(), nullptr);
        EXPECT_EQ(s->openChildScreen(), nullptr);
        ASSERT_EQ(t.box.shown.size(), 1u);
        EXPECT_TRUE(t.box.shown[0].text.starts_with(
            "Não foi possível abrir o arquivo de ajuda kvelt.lhl:|"));
    }
}

TEST(PopupHelp, AnotherStationShowingTheCardDoesNotStopTheEditorSaving) {
    Fixture t;
    QLineEdit* entry = nullptr;
    QPointer<ui::Screen> s = clientScreen(entry);
    s->open();
    QApplication::processEvents();
    {
        auto book = ui::help::HelpBook::open(t.helpFile);
        // Something is stored before the editor opens, so the editor starts from "Antes".
        ASSERT_TRUE((*book)->putText({{"FiltraMovimento", "Cliente1"}, "Antes"}));
    }
    HelpEditor* editor = openEditor(s, entry);
    ASSERT_NE(editor, nullptr);
    {
        // Meanwhile another station shows the card, caching it.
        auto book = ui::help::HelpBook::open(t.helpFile);
        auto item = (*book)->find({"FiltraMovimento", "Cliente1"});
        // A one-item cache written by another connection while the editor is open.
        ASSERT_TRUE((*book)->cacheCard(**item, {ui::help::CardItem{}}));
    }
    t.box.shown.clear();
    setText(editor, "Depois");
    click(editor, "OKBUTTON");
    EXPECT_TRUE(t.box.shown.empty()) << t.box.shown.front().text;
    EXPECT_EQ(s->openChildScreen(), nullptr);
    auto stored = t.item("FiltraMovimento", "Cliente1");
    EXPECT_EQ(stored->helptext, "Depois");
    // Saving with the editor marks the cache Stale again, whatever the other station cached.
    EXPECT_EQ(stored->quickhelp, ui::help::cache_state::Stale);
}
