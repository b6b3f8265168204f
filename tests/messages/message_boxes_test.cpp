/*
 * Tests for the message boxes and their recording: each test queues callbacks on a ModalDriver
 * that inspect the box being shown and then answer it by click or key, while show() reaches the
 * installed MessageBoxes through messages(). What the boxes recorded is read back from the
 * Messages and MesContr files through the store, and window positions and switches from the ini
 * files. The fixture resets the shared font and program options and installs a fresh service
 * before every test, and clears the service after it. Ending the program throws ProgramHalted, so
 * stop and halt can be checked without leaving the test process.
 */
#include "messages/message_boxes.h"

#include "data/files.h"
#include "data/ini.h"
#include "data/store.h"
#include "messages/message_options.h"
#include "messages/neat_message.h"
#include "messages/screen_font.h"
#include "support/modal_driver.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace saldora;
using namespace saldora::message_box;
using saldora::testing::ModalDriver;
using saldora::testing::WorkFolder;

namespace {

// Visible push buttons in the order of the row.
std::vector<std::string> buttonTexts(QWidget* box) {
    // findChildren gives no row order, so buttons are sorted by x to compare left to right; hidden
    // buttons are dropped so only what the user sees is compared.
    std::vector<QPushButton*> buttons;
    for (auto* b : box->findChildren<QPushButton*>())
        if (b->isVisible()) buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    std::vector<std::string> texts;
    for (auto* b : buttons)
        texts.push_back(b->text().toStdString());
    return texts;
}

// The box's text control; a stand-in when it is missing, so that a broken box fails the test
// rather than ending the test program.
QLabel* messageText(QWidget* box) {
    // LOC:MENSAJE is the object name of the label that holds the message; later tests also compare
    // its geometry with the layout.
    if (auto* text = box->findChild<QLabel*>("LOC:MENSAJE")) return text;
    ADD_FAILURE() << "no LOC:MENSAJE";
    // One static empty label serves every failed lookup, so callers may dereference the result;
    // ADD_FAILURE has already failed the test.
    static QLabel missing;
    return &missing;
}

void sendKey(QWidget* box, int key) {
    // A key goes where a real keyboard press would, to the focused widget, and to the box itself
    // only when nothing has focus; only the press event is sent.
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// An unopenable file gives an empty vector, so a file never created reads the same as one with no
// records, which the 'writes nothing' checks rely on.
template <class R>
std::vector<R> storedRecords(const std::string& path, const store::FileLayout& layout) {
    std::vector<R> records;
    auto db = store::Database::open(path, layout);
    if (!db) return records;
    const store::Table& table = R::table();
    // Cursor over the table's first key, so records come in key order; the tests index texts[0] as
    // messageid 1.
    store::Cursor cursor(**db, table, table.keys.front());
    cursor.seekFirst();
    // Only one page of up to 1000 records is read, more than any test here writes.
    auto page = cursor.page(1000);
    if (page)
        for (const auto& r : *page)
            records.push_back(fromRecord<R>(r));
    return records;
}

class MessageBoxesTest : public ::testing::Test {
  protected:
    // The font and program options are shared state outside the fixture; resetting them keeps one
    // test's settings from reaching the next.
    void SetUp() override {
        screenFont() = ScreenFont{};
        programMessageOptions().clear();
        install(saldoraVariant, HookSwitches{});
    }
    // Runs before the boxes member is destroyed, so messages() is unregistered while the
    // MessageBoxes still exists.
    void TearDown() override { setMessageService(nullptr); }

    // Called again inside tests to switch variant or hook switches; the new MessageBoxes replaces
    // the old one and becomes the service.
    void install(const MessageVariant& variant, HookSwitches hooks) {
        MessageBoxes::Setup setup;
        setup.variant = &variant;
        setup.hooks = hooks;
        setup.files = paths;
        // Throwing instead of exiting hands the exit code back to the test, which catches
        // ProgramHalted.
        setup.endProgram = [](int code) { throw ProgramHalted{code, ""}; };
        boxes = std::make_unique<MessageBoxes>(std::move(setup));
        setMessageService(boxes.get());
    }

    // With the defaults, the box has no buttons string, which makes a single &Ok box (see the
    // layout tests).
    int show(std::string text, std::string buttons = "", int defaultButton = 0,
             Icon icon = Icon::None, std::string caption = "") {
        return messages().show(
            Message{std::move(text), std::move(caption), icon, std::move(buttons), defaultButton});
    }

    std::vector<files::Messages> storedMessages() {
        return storedRecords<files::Messages>(paths.messages, files::layouts::messages());
    }
    std::vector<files::MesContr> counters() {
        return storedRecords<files::MesContr>(paths.mesContr, files::layouts::mesContr());
    }

    WorkFolder folder;
    // Files sit in the current folder; the tests treat "." and folder.path() as one place. folder
    // is declared first, so it exists before paths and boxes use it and is destroyed last.
    MessageFilePaths paths = messageFilesIn(".", "Messages", "MesContr");
    std::unique_ptr<MessageBoxes> boxes;
};

} // namespace

// "3" holds two flags, answered by their values 1 and 2; a list split by "|" is answered by
// position, 1, 2 and 3; an empty string gives one &Ok that answers 1.
TEST_F(MessageBoxesTest, ButtonsAnswerTheirFlagOrTheirPosition) {
    struct Case {
        std::string buttons;
        std::vector<std::string> texts;
        const char* press;
        int answer;
    };
    const Case cases[] = {
        {"3", {"&Ok", "&Sim"}, "&Ok", 1},
        {"3", {"&Ok", "&Sim"}, "&Sim", 2},
        {"", {"&Ok"}, "&Ok", 1},
        {"Gravar|Descartar|Voltar", {"Gravar", "Descartar", "Voltar"}, "Gravar", 1},
        {"Gravar|Descartar|Voltar", {"Gravar", "Descartar", "Voltar"}, "Descartar", 2},
        {"Gravar|Descartar|Voltar", {"Gravar", "Descartar", "Voltar"}, "Voltar", 3},
    };
    for (const auto& c : cases) {
        ModalDriver driver;
        driver.then([&](QWidget* box) {
            EXPECT_EQ(box->objectName(), "NeatMessage");
            EXPECT_EQ(box->windowTitle(), "Mensagem");
            EXPECT_EQ(buttonTexts(box), c.texts) << c.buttons;
            ModalDriver::click(box, c.press);
        });
        EXPECT_EQ(show("Confirma?", c.buttons), c.answer) << c.buttons << " " << c.press;
    }
}

TEST_F(MessageBoxesTest, KeysMoveBetweenButtonsAndEscPressesCancel) {
    // Flags are summed and passed as their decimal string, as callers pass them.
    const std::string yesNoCancel = std::to_string(button::Yes + button::No + button::Cancel);
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            auto* no = qobject_cast<QPushButton*>(ModalDriver::button(box, "&Não"));
            ASSERT_TRUE(no);
            EXPECT_TRUE(no->isDefault());
            EXPECT_EQ(box->focusWidget(), no); // the default button has the focus
            // From &Não, Right moves to &Cancela; Up and Left both step back, so two steps from
            // &Cancela land on &Sim, and Return then answers Yes rather than the default No.
            sendKey(box, Qt::Key_Right);
            EXPECT_EQ(box->focusWidget()->property("text").toString(), "&Cancela");
            sendKey(box, Qt::Key_Up);
            sendKey(box, Qt::Key_Left);
            EXPECT_EQ(box->focusWidget()->property("text").toString(), "&Sim");
            sendKey(box, Qt::Key_Return); // presses the button with the focus
        });
        EXPECT_EQ(show("Apaga?", yesNoCancel, button::No), button::Yes);
    }
    {
        ModalDriver driver;
        // With a &Cancela button present, Esc answers Cancel.
        driver.then([](QWidget* box) { sendKey(box, Qt::Key_Escape); });
        EXPECT_EQ(show("Apaga?", yesNoCancel, button::No), button::Cancel);
    }
    {
        // Without a cancel button Esc does nothing; closing by the frame answers 0.
        ModalDriver driver;
        driver.then([](QWidget* box) {
            sendKey(box, Qt::Key_Escape);
            EXPECT_TRUE(box->isVisible());
            box->close();
        });
        EXPECT_EQ(show("Apaga?", "3"), 0);
    }
    // All three boxes share the text "Apaga?", so they can add at most one counter row.
    EXPECT_EQ(counters().size(), 1u); // the box closed by its frame was not answered
}

TEST_F(MessageBoxesTest, SelfClosingBoxAnswersZeroAndIsNotRecorded) {
    ModalDriver driver;
    // The callback never clicks: "Continua 1" closes the box by itself after one second, answering
    // 0.
    driver.then(
        [](QWidget* box) { EXPECT_EQ(buttonTexts(box), std::vector<std::string>{"Continua"}); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(show("Aguarde...", "Continua 1"), 0);
    // The bounds allow for timer slack: at least about one second, well under five.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(storedMessages().empty());
}

TEST_F(MessageBoxesTest, PlainOkBoxShowsOkAndWritesNothing) {
    ModalDriver driver;
    driver.then([](QWidget* box) {
        EXPECT_EQ(buttonTexts(box), std::vector<std::string>{"Ok"});
        ModalDriver::click(box, "Ok");
    });
    // The MessagemOk word gives a plain "Ok" button marked not to record, so neither file is
    // created.
    EXPECT_EQ(show("Arquivo copiado.", "MessagemOk"), 1);
    EXPECT_TRUE(storedMessages().empty());
    EXPECT_TRUE(counters().empty());
}

TEST_F(MessageBoxesTest, RecordsEachTextOnceAndCountsItsAnswers) {
    for (int i = 0; i < 3; ++i) {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            EXPECT_EQ(messageText(box)->text(), "Registro gravado\ncom sucesso.");
            ModalDriver::click(box, "&Ok");
        });
        // "|" becomes a line break and the trailing blanks are clipped, so all three boxes show
        // the same text; the label shows "\n" while the stored text uses "\r\n".
        show("Registro gravado|com sucesso.  ");
    }
    {
        ModalDriver driver;
        driver.then([](QWidget* box) { ModalDriver::click(box, "&Sim"); });
        // The @C@ prefix only aligns the text and is not part of the stored message.
        show("@C@Outra mensagem", "3");
    }
    // Texts are numbered 1, 2 in the order first shown; each counter row counts its text's
    // answers: three for the first, one for the second.
    auto texts = storedMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].messageid, 1);
    EXPECT_EQ(texts[0].message, "Registro gravado\r\ncom sucesso.");
    EXPECT_EQ(texts[0].dontaudit, 0);
    EXPECT_EQ(texts[1].messageid, 2);
    EXPECT_EQ(texts[1].message, "Outra mensagem");

    auto counted = counters();
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].userid, 0);
    EXPECT_EQ(counted[0].messageid, 1);
    EXPECT_EQ(counted[0].ranking, 3);
    EXPECT_EQ(counted[0].dontaskagain, 0);
    EXPECT_EQ(counted[0].myanswer, 0);
    EXPECT_EQ(counted[1].messageid, 2);
    EXPECT_EQ(counted[1].ranking, 1);
}

TEST_F(MessageBoxesTest, OneShotOptionsApplyToOneBoxOnly) {
    // These options apply to the next box only; show clears them afterwards, as the checks after
    // the first box confirm.
    MessageOptions& options = currentMessageOptions();
    options.align = "C";
    options.fontStyle = 700;
    options.useColor = true;
    // 0xFFFFFF turns into a white window background.
    options.color = 0xFFFFFF;
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            QLabel* text = messageText(box);
            EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
            EXPECT_EQ(text->font().weight(), QFont::Bold);
            EXPECT_EQ(box->palette().color(QPalette::Window), QColor(Qt::white));
            ModalDriver::click(box, "&Ok");
        });
        show("Seleção de Fontes Ativada !");
    }
    EXPECT_TRUE(options.align.empty());
    EXPECT_EQ(options.fontStyle, 0);
    EXPECT_FALSE(options.useColor);
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            QLabel* text = messageText(box);
            // The lowercase prefix @r@ still aligns right and is removed from the text shown.
            EXPECT_TRUE(text->alignment() & Qt::AlignRight); // from the text's own prefix
            EXPECT_EQ(text->text(), "Direita");
            EXPECT_NE(text->font().weight(), QFont::Bold);
            ModalDriver::click(box, "&Ok");
        });
        show("@r@Direita");
    }
}

TEST_F(MessageBoxesTest, BoxReopensWhereItWasLeft) {
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            // Moving the box before answering stores its place in KVELT.INI under NeatMessage when
            // it closes.
            box->move(30, 40);
            ModalDriver::click(box, "&Ok");
        });
        show("Primeira");
    }
    EXPECT_EQ(ini::read("./KVELT.INI", "NeatMessage", "XPos"), "30");
    EXPECT_EQ(ini::read("./KVELT.INI", "NeatMessage", "YPos"), "40");
    EXPECT_EQ(ini::read("./KVELT.INI", "NeatMessage", "Maximize"), "No");
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            EXPECT_EQ(box->pos(), QPoint(30, 40));
            ModalDriver::click(box, "&Ok");
        });
        show("Segunda");
    }
    // A stored place off the desktop is brought back inside it.
    ASSERT_TRUE(ini::write("./KVELT.INI", "NeatMessage", "XPos", "-5000").ok());
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            // Only the left edge is checked against the available desktop area.
            EXPECT_GE(box->x(), box->screen()->availableGeometry().left());
            ModalDriver::click(box, "&Ok");
        });
        show("Terceira");
    }
}

TEST_F(MessageBoxesTest, LauncherBoxHasItsOwnWordsAndRemembersNothing) {
    install(launcherVariant, HookSwitches{});
    // Set to show that it is ignored: the text stays left aligned.
    currentMessageOptions().align = "C"; // the launcher has no one-shot options
    ModalDriver driver;
    driver.then([](QWidget* box) {
        // In the launcher's words "24" holds the flags 8 and 16, so &Tentar de novo answers 16.
        EXPECT_EQ(buttonTexts(box), (std::vector<std::string>{"A&bortar", "&Tentar de novo"}));
        EXPECT_TRUE(messageText(box)->alignment() & Qt::AlignLeft);
        ModalDriver::click(box, "&Tentar de novo");
    });
    EXPECT_EQ(show("Falha", "24"), 16);
    // No window position is written, but the text is still stored in Messages.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "KVELT.INI"));
    EXPECT_EQ(storedMessages().size(), 1u);
}

TEST_F(MessageBoxesTest, MessageRaisedWhileABoxIsOpenUsesThePlainBox) {
    ModalDriver driver;
    int inner = -1;
    driver.then([&](QWidget* outer) {
        // The zero-delay timer runs the inner show inside the outer box's modal loop; it blocks
        // until the next callback answers the inner box, then the outer one is clicked.
        QTimer::singleShot(0, outer, [&, outer] {
            inner = show("Por dentro", "Sim|Não");
            ModalDriver::click(outer, "&Ok");
        });
    });
    driver.then([](QWidget* box) {
        auto* plain = qobject_cast<QMessageBox*>(box);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->text(), "Por dentro");
        // "Sim|Não" is a text list, so Não answers 2 by its position.
        ModalDriver::click(box, "Não");
    });
    EXPECT_EQ(show("Por fora"), 1);
    EXPECT_EQ(inner, 2);
    // Only the outer text is stored; the plain inner box records nothing.
    auto texts = storedMessages();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].message, "Por fora");
}

TEST_F(MessageBoxesTest, SwitchesReadAndWrittenBack) {
    // A missing file reads as every box in place, and is created at the end.
    HookSwitches fresh = readHookSwitches();
    EXPECT_EQ(fresh.message, 1);
    EXPECT_EQ(fresh.stop, 1);
    EXPECT_EQ(fresh.halt, 1);
    // Writing creates the lowercase file with CRLF line ends and all three keys.
    ASSERT_TRUE(writeHookSwitches(fresh).ok());
    EXPECT_EQ(WorkFolder::contents(folder.path() / "preferences.ini"),
              "[0]\r\nMessageHook=1\r\nStopHook=1\r\nHaltHook=1\r\n");

    WorkFolder::put(folder.path() / "PREFERENCES.INI", "[0]\r\nMessageHook=0\r\nStopHook=7\r\n");
    std::filesystem::remove(folder.path() / "preferences.ini");
    // HaltHook is absent from the file and reads as 1; StopHook keeps the 7 it holds.
    HookSwitches read = readHookSwitches();
    EXPECT_EQ(read.message, 0);
    EXPECT_EQ(read.stop, 7);
    EXPECT_EQ(read.halt, 1);

    install(saldoraVariant, read);
    ModalDriver driver;
    driver.then([](QWidget* box) {
        // MessageHook=0 shows the toolkit's box with the given caption, and "3" still gives &Ok
        // and &Sim, so &Sim answers 2.
        ASSERT_TRUE(qobject_cast<QMessageBox*>(box)); // the toolkit's own box
        EXPECT_EQ(box->windowTitle(), "Aviso");
        ModalDriver::click(box, "&Sim");
    });
    EXPECT_EQ(show("Sem o gancho", "3", 0, Icon::Exclamation, "Aviso"), 2);
    EXPECT_TRUE(storedMessages().empty());

    // Writing back rewrites the upper-case file and adds the HaltHook key that was missing.
    ASSERT_TRUE(writeHookSwitches(boxes->switches()).ok());
    EXPECT_EQ(WorkFolder::contents(folder.path() / "PREFERENCES.INI"),
              "[0]\r\nMessageHook=0\r\nStopHook=7\r\nHaltHook=1\r\n");
}

TEST_F(MessageBoxesTest, StopAndHalt) {
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            // With true, stop shows its own question "Sair?" rather than the given text, and
            // &Ignora, the default, lets the call return.
            EXPECT_EQ(box->windowTitle(), "Parar");
            EXPECT_EQ(messageText(box)->text(), "Sair?");
            EXPECT_EQ(buttonTexts(box), (std::vector<std::string>{"A&borta", "&Ignora"}));
            auto* ignore = qobject_cast<QPushButton*>(ModalDriver::button(box, "&Ignora"));
            EXPECT_TRUE(ignore && ignore->isDefault());
            ModalDriver::click(box, "&Ignora");
        });
        EXPECT_NO_THROW(messages().stop("Arquivo em uso", true));
    }
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            EXPECT_EQ(messageText(box)->text(), "Arquivo em uso");
            // A&borta ends the program with code 0.
            ModalDriver::click(box, "A&borta");
        });
        try {
            messages().stop("Arquivo em uso", false);
            ADD_FAILURE() << "A&borta must end the program";
        } catch (const ProgramHalted& h) {
            EXPECT_EQ(h.exitCode, 0);
        }
    }
    {
        ModalDriver driver;
        driver.then([](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "Suspender");
            EXPECT_EQ(buttonTexts(box), std::vector<std::string>{"&Ok"});
            ModalDriver::click(box, "&Ok");
        });
        try {
            // halt shows the text with only &Ok, then ends with the code it was given.
            messages().halt(3, "Erro fatal");
            ADD_FAILURE();
        } catch (const ProgramHalted& h) {
            EXPECT_EQ(h.exitCode, 3);
        }
    }
    try {
        messages().halt(4, ""); // no message, no box
    } catch (const ProgramHalted& h) {
        EXPECT_EQ(h.exitCode, 4);
    }
}

// A count that cannot be written is told in the plain box, and the program goes on.
TEST_F(MessageBoxesTest, AFailedRecordingIsToldAndNeverStopsTheProgram) {
    // A folder at the Messages path makes every add fail; each show then brings a second, plain
    // box with the error and only &Ok, and still answers 1. The loop shows the failure is told
    // every time.
    std::filesystem::create_directory(paths.messages); // a folder where the file should be
    for (int i = 0; i < 2; ++i) {
        ModalDriver driver;
        driver.then([](QWidget* box) { ModalDriver::click(box, "&Ok"); });
        driver.then([](QWidget* box) {
            auto* plain = qobject_cast<QMessageBox*>(box);
            ASSERT_TRUE(plain);
            EXPECT_EQ(box->windowTitle(), "Atenção");
            EXPECT_TRUE(plain->text().startsWith("Erro durante o ADD() ao arquivo de Mensagens: "));
            EXPECT_EQ(ModalDriver::button(box, "A&borta"), nullptr);
            ModalDriver::click(box, "&Ok");
        });
        EXPECT_EQ(show("Não será gravada"), 1);
    }
}

// Whatever the box showed is counted: what Windows-1252 cannot hold is stored as "?".
TEST_F(MessageBoxesTest, ATextTheFilesCannotHoldIsRecordedWithReplacements) {
    // The two emoji texts both turn into "Recusado: \"?\"" and count as one text answered twice; ç
    // and € have Windows-1252 codes and keep them, while ≥ becomes "?".
    for (const char* text : {"Recusado: \"😀\"", "Recusado: \"😀\"", "Preço ≥ 10 €"}) {
        ModalDriver driver;
        driver.then([](QWidget* box) { ModalDriver::click(box, "&Ok"); });
        EXPECT_EQ(show(text), 1);
    }
    auto texts = storedMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].message, "Recusado: \"?\"");
    EXPECT_EQ(texts[1].message, "Pre\xE7o ? 10 \x80");
    auto counted = counters();
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].ranking, 2);
}

TEST_F(MessageBoxesTest, WindowIsBuiltFromTheLayout) {
    ModalDriver driver;
    driver.then([](QWidget* box) {
        auto* neat = qobject_cast<NeatMessage*>(box);
        ASSERT_TRUE(neat);
        // Layout values are in dialog units; DialogUnits converts them with the box's own font, so
        // size and geometry must match exactly.
        const DialogUnits du = DialogUnits::of(neat->font());
        const MessageLayout& l = neat->layoutInUnits();
        EXPECT_EQ(neat->size(), QSize(du.x(l.width), du.y(l.height)));
        auto* icon = box->findChild<QLabel*>("Icon");
        auto* no = box->findChild<QWidget*>("Button2");
        // Button2 is the second button, &Não; the do-not-ask-again control exists but stays
        // hidden.
        auto* noAskAgain = box->findChild<QWidget*>("LOC:NOASKAGAIN");
        ASSERT_TRUE(icon && no && noAskAgain && l.buttons.size() == 2);
        EXPECT_EQ(messageText(box)->geometry(), du.rect(l.text));
        EXPECT_EQ(icon->geometry(), du.rect(l.icon));
        EXPECT_EQ(no->geometry(), du.rect(l.buttons[1]));
        EXPECT_FALSE(noAskAgain->isVisible());
        // Setting SALDORA_SCREENSHOTS to a folder saves a picture of the box there.
        if (const char* shots = std::getenv("SALDORA_SCREENSHOTS"))
            box->grab().save(QString(shots) + "/neat_message.png");
        ModalDriver::click(box, "&Não");
    });
    EXPECT_EQ(show("Confirma a exclusão deste lançamento?|O saldo do dia será recalculado.",
                   std::to_string(button::Yes + button::No), button::Yes, Icon::Question,
                   "Confirmação de Exclusão"),
              button::No);
}

TEST(NeatMessageWindow, FitsTheDesktopWithEveryLineAndTheWholeCaption) {
    std::string longText = "ATENÇÃO:|";
    // Forty repeats make one paragraph far wider than any desktop width tried, so it must wrap.
    for (int i = 0; i < 40; ++i)
        longText += "Lembre-se que a troca da Senha não significa a troca do Login. ";
    longText += "|Login: ZUK Senha: ZUK";
    struct Case {
        std::string text, caption;
        int desktopWidth;
    };
    const Case cases[] = {
        {longText, "Aviso", 1024},
        {longText, "Aviso", 640},
        {"Sim?", "KVELT | Menu Principal", 1280},
    };
    for (const auto& c : cases) {
        NeatMessage::Content content;
        content.text = formatText(c.text);
        content.caption = c.caption;
        content.icon = Icon::Asterisk;
        // "1" makes a single &Ok button, the default.
        content.buttons = makeButtons("1", 1, saldoraVariant);
        content.desktopWidth = c.desktopWidth;
        NeatMessage box(std::move(content));
        EXPECT_LE(box.width(), c.desktopWidth) << c.caption;
        // Every wrapped line fits in the text control.
        auto* text = box.findChild<QLabel*>("LOC:MENSAJE");
        ASSERT_TRUE(text);
        // heightForWidth gives the height the wrapped text needs at the label's width; the label
        // must be at least that tall.
        EXPECT_LE(text->heightForWidth(text->width()), text->height()) << c.desktopWidth;
        EXPECT_LE(text->geometry().right(), box.width());
        // The caption, as a title bar draws it, has room beside the title bar's buttons.
        QFont title = box.font();
        title.setBold(true);
        // The caption is measured in a bold version of the box font, with 60 pixels to spare.
        EXPECT_GT(box.width(),
                  QFontMetrics(title).horizontalAdvance(QString::fromStdString(c.caption)) + 60)
            << c.caption;
    }
}
