// The statement's criteria window, driven offscreen.
#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/globals.h"
#include "mailing/mail_fixture.h"
#include "screens/enviar_extratos.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "screens/seleciona_saldora.h"
#include "screens/statement_run.h"
#include "screens/statement_sending_run.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <QScreen>

#include <filesystem>
#include <fstream>

using namespace saldora;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

// Shared setup for the criteria-window tests: a work folder, scripted message boxes, the client
// and account files, and an MDI area acting as the workspace. The run that OK calls is replaced by
// a stub that only records its input.
struct Criteria_ {
    WorkFolder cwd;
    ScriptedMessages box;
    // These two files are registered with the screens by address in the constructor, so they must
    // outlive every screen opened. The destructor body closes the windows and clears the run
    // before these members are destroyed.
    DataFile tabmov1{files::layouts::tabmov1()}, cadfil1{files::layouts::cadfil1()};
    QMdiArea area;
    // Each criteria the stub run received, in call order. It stays empty when validation stops OK
    // before the run.
    std::vector<Criteria> runs;

    Criteria_() {
        // The area is shown and made the active window so that focus changes and QTest key events
        // reach the entries.
        area.resize(1000, 800);
        area.show();
        QApplication::setActiveWindow(&area);
        ui::setWorkspace(&area);
        screens::setRegisterFiles(&tabmov1, &cadfil1);
        // cadfil1 stays open for the fixture's whole life and is closed in the destructor. Only
        // ALFA and BETA are added, so any other code, such as "XIS", fails the client lookup.
        OpenDataFile(cadfil1);
        for (const char* code : {"ALFA", "BETA"}) {
            files::Cadfil1 c;
            c.codfil = code;
            auto r = *toRecord(c);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
        // The stored criteria are reset so that what one test typed does not show in the next
        // test's window. The destructor resets them again.
        globals().criteria = Criteria{};
        // The run records what it was given and fills a blank first client, as the statement does.
        screens::SelecionaSaldora::setRun(
            [this](ui::Screen&, const Criteria& c, std::function<void(const Criteria&)> done) {
                // The stub calls done before it returns, so the window sees the result while the
                // OK click is still running. No waiting is needed after processEvents.
                runs.push_back(c);
                Criteria after = c;
                if (after.cliente1.empty()) after.cliente1 = "ALFA";
                done(after);
            });
    }
    ~Criteria_() {
        // Every subwindow is closed and events are processed before the run is cleared and the
        // files are closed. This lets the screens' close handling still find them.
        for (auto* w : area.subWindowList())
            w->close();
        QApplication::processEvents();
        // The stub captures this, so it is cleared here; a later test could otherwise call into a
        // destroyed fixture.
        screens::SelecionaSaldora::setRun({});
        CloseDataFile(cadfil1);
        ui::setWorkspace(nullptr);
        globals().criteria = Criteria{};
    }
    // The screen is created with new and is not deleted here. The destructor's closing of the
    // area's subwindows is what ends it.
    screens::SelecionaSaldora* open() {
        auto* w = new screens::SelecionaSaldora;
        w->open();
        QApplication::processEvents();
        return w;
    }
    // Finds an entry by object name and returns null when there is none. The tests dereference it
    // directly, so a renamed entry fails the test with a crash.
    static QLineEdit* entry(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
};

} // namespace

TEST(SelecionaSaldora, OpeningClearsTheFirstClientAndTheDatesButKeepsTheLastClient) {
    Criteria_ t;
    auto* w = t.open();
    // On opening, a blank first client and the default last client are shown.
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "");
    EXPECT_EQ(Criteria_::entry(w, "Cliente2")->text(), "ZZZZZZZZZZZZZZZ");
    EXPECT_EQ(Criteria_::entry(w, "Data1")->text().trimmed(), "");
    EXPECT_EQ(Criteria_::entry(w, "Data2")->text().trimmed(), "");
    EXPECT_EQ(w->findChild<QPushButton*>("OkButton")->text(), "&Sim");
    EXPECT_EQ(w->findChild<QPushButton*>("Cancel")->text(), "&Cancela");

    // A blank first client is accepted without a lookup; OK runs with the criteria typed.
    Criteria_::entry(w, "Cliente2")->setText("beta");
    // The dates are typed as day/month/year: "01/03/2026" is 1 March 2026, as checked against
    // date::fromYmd below.
    Criteria_::entry(w, "Data1")->setText("01/03/2026");
    Criteria_::entry(w, "Data2")->setText("31/03/2026");
    w->findChild<QPushButton*>("OkButton")->click();
    QApplication::processEvents();
    // Exactly one run means that OK validated everything and called the run once.
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].cliente1, "");
    // "beta" was typed in lowercase and reaches the run as "BETA", so the client code is
    // uppercased before the run.
    EXPECT_EQ(t.runs[0].cliente2, "BETA");
    EXPECT_EQ(t.runs[0].data1, *date::fromYmd(2026, 3, 1));
    EXPECT_EQ(t.runs[0].data2, *date::fromYmd(2026, 3, 31));
    // No message box was shown: neither the blank first client nor the known BETA was refused.
    EXPECT_TRUE(t.box.shown.empty());
    // The window stays open and shows the first client the statement started at.
    EXPECT_FALSE(w->isFinished());
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "ALFA");
    // processEvents lets the close finish before the window is opened again.
    w->finish(ui::result::Cancelled);
    QApplication::processEvents();

    // Reopened: the first client and the dates cleared, the last client kept.
    w = t.open();
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "");
    // The last client the run was given is kept across reopening; the first client filled in by
    // the run is not.
    EXPECT_EQ(Criteria_::entry(w, "Cliente2")->text(), "BETA");
    EXPECT_EQ(Criteria_::entry(w, "Data1")->text().trimmed(), "");
}

TEST(SelecionaSaldora, AnUnknownClientOpensTheListAndAnImpossibleDateStopsTheRun) {
    Criteria_ t;
    auto* w = t.open();
    auto* first = Criteria_::entry(w, "Cliente1");
    first->setFocus();
    // "XIS" is not among the clients added by the fixture, so leaving the entry starts a lookup
    // that fails.
    QTest::keyClicks(first, "XIS");
    // Tab moves focus out of the entry, and that is what triggers the lookup.
    QTest::keyClick(first, Qt::Key_Tab);
    // The failed lookup opens the client list as the window's child screen.
    auto* list = w->openChildScreen();
    ASSERT_NE(list, nullptr); // the client list, to choose from
    list->finish(ui::result::Cancelled);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), first); // back on the entry

    first->setText("ALFA");
    // There is no 31 February, so the date is refused when OK is clicked.
    Criteria_::entry(w, "Data1")->setText("31/02/2026");
    w->findChild<QPushButton*>("OkButton")->click();
    // The message is shown during the click itself, with no processEvents in between.
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].text, "Data inexistente: \"31/02/2026\".");
    // The refusal comes before the run, so the stub never received anything.
    EXPECT_TRUE(t.runs.empty());
}

TEST(SelecionaSaldora, OkRunsBothPassesAndTheStatementIntoThePreview) {
    Criteria_ t;
    // The postings file is local to this test and registered by address. It is unregistered at the
    // end, before it goes out of scope.
    DataFile cadmov1{files::layouts::cadmov1()};
    screens::setPostingFiles(&cadmov1);
    {
        // Account 001 is added to tabmov1, which is closed again afterwards; cadfil1 alone stays
        // open.
        OpenDataFile(t.tabmov1);
        files::Tabmov1 a;
        a.codmov = "001";
        a.descricao = "Vendas";
        auto r = *toRecord(a);
        ASSERT_TRUE(t.tabmov1.db().add(r).ok());
        CloseDataFile(t.tabmov1);
        OpenDataFile(cadmov1);
        // Adds one posting in March 2026. An account "999" row is a balance row: its flagsaldo is
        // "S" and its saldoatual holds the balance. Amounts are in cents, so 25000 is 250,00.
        auto add = [&](const char* client, int day, const char* account, int64_t credit,
                       int64_t saldo) {
            files::Cadmov1 m;
            m.codfil = client;
            m.dtalanc = *date::fromYmd(2026, 3, day);
            m.codmov = account;
            m.vlrcr = Decimal::fromCents(credit);
            m.saldoatual = Decimal::fromCents(saldo);
            m.flagsaldo = std::string(account) == "999" ? "S" : "";
            auto r = *toRecord(m);
            ASSERT_TRUE(cadmov1.db().add(r).ok());
        };
        // ALFA posts on the 2nd and BETA on the 10th. With a period of only 10/03, BETA alone has
        // postings in it, so ALFA's 250,00 can only come from the balance carried forward.
        add("ALFA", 2, "001", 25000, 0);
        add("ALFA", 2, "999", 0, 25000);
        add("BETA", 10, "001", 7550, 0);
        add("BETA", 10, "999", 0, 7550);
        CloseDataFile(cadmov1);
    }
    // The recording stub is replaced by the real statement run. "Operador" is passed as the
    // operator name, and the report text is searched for it.
    screens::SelecionaSaldora::setRun(
        [](ui::Screen& w, const Criteria& c, std::function<void(const Criteria&)> done) {
            screens::runStatement(w, c, "Operador", std::move(done));
        });
    auto* w = t.open();
    Criteria_::entry(w, "Data1")->setText("10/03/2026");
    Criteria_::entry(w, "Data2")->setText("10/03/2026");
    // Queues the answer for the next message box, which OK raises once the passes are done.
    t.box.answer(1); // "&Sim": preview
    w->findChild<QPushButton*>("OkButton")->click();

    // The two passes run in the progress window, then the statement into the preview.
    ui::ReportPreview* preview = nullptr;
    // The passes run while events are processed, so qWaitFor polls for the preview for up to 20
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            preview = qobject_cast<ui::ReportPreview*>(w->openChildScreen());
            return preview != nullptr;
        },
        20000));
    // The preview is saved as text in the work folder, so that its content can be searched.
    const std::string text = (t.cwd.path() / "extrato.txt").string();
    ASSERT_TRUE(preview->save(QString::fromStdString(text)));
    std::ifstream in(text);
    // Reads the whole saved file into one string.
    const std::string statement((std::istreambuf_iterator<char>(in)), {});
    // ALFA had no postings that day: its balance was carried to it by the second pass.
    for (const char* expected : {"Operador", "ALFA", "Saldo nesta data", "250,00", "BETA", "75,50"})
        EXPECT_NE(statement.find(expected), std::string::npos) << expected << "\n" << statement;
    preview->finish(ui::result::Cancelled);
    // Waits for the preview to close before checking the criteria window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->openChildScreen() == nullptr; }, 5000));
    EXPECT_FALSE(w->isFinished());                              // the window stays for another run
    // The first client was left blank, and the real run fills it with the first client on file.
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "ALFA"); // the first client on file
    // Unregisters the local postings file before it is destroyed.
    screens::setPostingFiles(nullptr);
}

// "Enviar Extratos": the statement's criteria, its options and the e-mail settings; OK keeps the
// settings, runs both passes, writes a PDF per client and e-mails each, then lists them all.
TEST(EnviarExtratos, SendsEachClientItsStatementAndListsWhatBecameOfEach) {
    // The fake mail server is started with an option naming EPSILON's address. The test expects
    // EPSILON's statement not to be sent, and the server to receive one message in all.
    saldora::testing::SmtpServer server({"--recusa", "epsilon@exemplo.com.br"});
    // A port above zero means that the server started listening.
    ASSERT_GT(server.port, 0);
    Criteria_ t;
    DataFile cadmov1{files::layouts::cadmov1()};
    screens::setPostingFiles(&cadmov1);
    // These three clients get a description and an e-mail address. ALFA and BETA, added by the
    // fixture, have neither.
    for (auto [code, email] : {std::pair{"DELTA", "delta@exemplo.com.br"},
                               {"EPSILON", "epsilon@exemplo.com.br"}, {"ZETA", "z@exemplo.com.br"}}) {
        files::Cadfil1 c;
        c.codfil = code;
        c.descricao = std::string("Cliente ") + code;
        c.email = email;
        auto r = *toRecord(c);
        ASSERT_TRUE(t.cadfil1.db().add(r).ok());
    }
    OpenDataFile(cadmov1);
    // ALFA, DELTA and EPSILON each get, on 10/03/2026, a posting of 123,45 on account 001 and a
    // balance row of 123,45 on account 999. BETA gets no postings at all.
    for (const char* client : {"ALFA", "DELTA", "EPSILON"})
        for (const char* account : {"001", "999"}) {
            files::Cadmov1 m;
            m.codfil = client;
            m.dtalanc = *date::fromYmd(2026, 3, 10);
            m.codmov = account;
            (std::string(account) == "999" ? m.saldoatual : m.vlrcr) = Decimal::fromCents(12345);
            m.flagsaldo = std::string(account) == "999" ? "S" : "";
            auto r = *toRecord(m);
            ASSERT_TRUE(cadmov1.db().add(r).ok());
        }
    // ZETA has postings only long before the period: only its carried balance, no postings.
    files::Cadmov1 old;
    // A single balance row from January 2025, well before the March period.
    old.codfil = "ZETA";
    old.dtalanc = *date::fromYmd(2025, 1, 2);
    old.codmov = "999";
    old.saldoatual = Decimal::fromCents(500);
    old.flagsaldo = "S";
    auto oldRecord = *toRecord(old);
    ASSERT_TRUE(cadmov1.db().add(oldRecord).ok());
    CloseDataFile(cadmov1);
    screens::EnviarExtratos::setRun([](ui::Screen& w, const Criteria& c,
                                       const screens::SendingChoices& choices,
                                       std::function<void(const Criteria&)> done) {
        // The real sending run, with "Operador" as the operator name.
        screens::runStatementSending(w, c, choices, "Operador", ".", std::move(done));
    });

    auto* w = new screens::EnviarExtratos;
    w->open();
    QApplication::processEvents();
    Criteria_::entry(w, "Data1")->setText("01/03/2026");
    Criteria_::entry(w, "Data2")->setText("31/03/2026");
    // The statements folder is relative, so it resolves inside the work folder that the test runs
    // in.
    Criteria_::entry(w, "PastaExtratos")->setText("saida");
    // Omitting clients without postings in the period is what leaves ZETA, and BETA, out of the
    // list.
    w->findChild<QCheckBox*>("OmiteSemLancamentos")->setChecked(true);

    // Without a server nothing runs: the settings are refused first.
    w->findChild<QPushButton*>("OkButton")->click();
    QApplication::processEvents();
    // With no server set, the settings are refused with one message, before any run.
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(w->openChildScreen(), nullptr);
    // The statements folder is only created once a run starts.
    EXPECT_FALSE(std::filesystem::exists("saida"));

    Criteria_::entry(w, "Servidor")->setText("127.0.0.1");
    // The port is the one the fake server reported on startup.
    w->findChild<QSpinBox*>("Porta")->setValue(server.port);
    Criteria_::entry(w, "Remetente")->setText("escritorio@exemplo.com.br");
    // Pictures for a person to look at, under a real display with SALDORA_SHOTS set.
    auto shoot = [&](const char* name) {
        // Unless SALDORA_SHOTS is set, shoot does nothing. Otherwise it waits 300 ms so the window
        // is repainted before the grab.
        if (const char* shots = std::getenv("SALDORA_SHOTS")) {
            QTest::qWait(300);
            QPixmap shot = t.area.screen()->grabWindow(t.area.window()->winId());
            EXPECT_TRUE(shot.save(QString(shots) + "/" + name));
        }
    };
    shoot("enviar_extratos.png");
    w->findChild<QPushButton*>("OkButton")->click();
    // Sending runs while events are processed. The wait ends when the child screen is the sending
    // list, named by its procedure, or after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* list = w->openChildScreen();
            return list && list->procedure() == "ListaEnvioExtratos";
        },
        30000));
    shoot("enviar_extratos_lista.png");
    // Each line holds tab-separated fields: code, description, e-mail and outcome. ALFA's
    // description and e-mail are empty because it was added without them.
    const std::vector<std::string> expected{
        "ALFA\t\t\tNão enviado: cliente sem e-mail",
        "DELTA\tCliente DELTA\tdelta@exemplo.com.br\tEnviado",
    };
    const auto list = screens::lastSendingList();
    // Three lines: ALFA, DELTA and EPSILON, in that order. BETA and ZETA have no postings in
    // March.
    ASSERT_EQ(list.size(), 3u); // ZETA, without postings in the period, left out
    EXPECT_EQ(list[0], expected[0]);
    EXPECT_EQ(list[1], expected[1]);
    // rfind from position 0 only matches at the start, so this is a prefix test. The reason that
    // follows comes from the server's refusal.
    EXPECT_EQ(list[2].rfind("EPSILON\tCliente EPSILON\tepsilon@exemplo.com.br\tNão enviado: ", 0), 0u)
        << list[2];
    // One sent (DELTA) and two not sent: ALFA, which has no e-mail, and EPSILON, whose address the
    // server refused.
    EXPECT_EQ(w->openChildScreen()->findChild<QLabel*>("Resumo")->text(),
              "1 extrato(s) enviado(s), 2 não enviado(s).");
    ASSERT_EQ(server.messageCount(), 1);
    // The second entry of the envelope of the only message received is DELTA's address.
    EXPECT_EQ(server.message(1).envelope().at(1), "delta@exemplo.com.br");
    // A PDF is written even for a client with no e-mail. Its name is built from the client code
    // and the period's dates, with dashes.
    EXPECT_TRUE(std::filesystem::exists("saida/RelatorioSaldora_ALFA_01-03-2026_31-03-2026.pdf"));
    // The settings file in the working folder holds the server typed above, so the settings were
    // kept when OK was clicked.
    std::ifstream ini("EXTRATOS.INI");
    const std::string settings((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(settings.find("127.0.0.1"), std::string::npos) << settings;

    w->openChildScreen()->finish(ui::result::Completed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->openChildScreen() == nullptr; }, 5000));
    // Closing the list brings back the criteria window, still open.
    EXPECT_FALSE(w->isFinished()); // the window stays for another run
    // Clears the real sending run and the local postings file before the test ends.
    screens::EnviarExtratos::setRun({});
    screens::setPostingFiles(nullptr);
}

// Pictures for a person to look at: the criteria window and a real statement in the preview,
// written to the folder named by SALDORA_SHOTS when it is set (run under a real display).
TEST(SelecionaSaldora, Screenshots) {
    const char* shots = std::getenv("SALDORA_SHOTS");
    // The test only produces pictures, so it is skipped when there is nowhere to write them.
    if (!shots) GTEST_SKIP() << "SALDORA_SHOTS is not set";
    Criteria_ t;
    t.area.resize(1280, 960);
    t.area.window()->move(0, 0);
    // The logo is copied from the build tree into the work folder the statement runs in.
    std::filesystem::copy_file(std::string(SALDORA_BINARY_DIR) + "/programa/LOGO.BMP",
                               t.cwd.path() / "LOGO.BMP");
    DataFile cadmov1{files::layouts::cadmov1()};
    screens::setPostingFiles(&cadmov1);
    OpenDataFile(t.tabmov1);
    for (auto [code, name] : {std::pair{"001", "Vendas"}, {"002", "Compras"}}) {
        files::Tabmov1 a;
        a.codmov = code;
        a.descricao = name;
        auto r = *toRecord(a);
        ASSERT_TRUE(t.tabmov1.db().add(r).ok());
    }
    CloseDataFile(t.tabmov1);
    OpenDataFile(cadmov1);
    // A running balance per client, in cents: index 0 is ALFA and index 1 is BETA.
    int64_t balance[2] = {0, 0};
    // Days 2, 5, 8 and so on up to 26: nine days, with one posting and one balance row per client
    // each day.
    for (int day = 2; day <= 27; day += 3)
        for (int c = 0; c < 2; ++c) {
            // Sales and payments alternate between the two clients. On day 2, ALFA (2+0, even) has
            // a sale and BETA (2+1, odd) a payment.
            const bool sale = (day + c) % 2 == 0;
            // For example, day 2 for BETA gives 2000 + 137 = 2137 cents, so its balance becomes
            // -21,37.
            const int64_t amount = 1000 * day + 137 * c;
            files::Cadmov1 m;
            m.codfil = c ? "BETA" : "ALFA";
            m.dtalanc = *date::fromYmd(2026, 3, day);
            m.codmov = sale ? "001" : "002";
            m.complemento = sale ? "Nota" : "Pagamento";
            (sale ? m.vlrcr : m.vlrdb) = Decimal::fromCents(amount);
            auto r = *toRecord(m);
            ASSERT_TRUE(cadmov1.db().add(r).ok());
            balance[c] += sale ? amount : -amount;
            // The same record is reused for the balance row: the text and both amounts are
            // cleared, and only the running balance is set.
            m.codmov = "999";
            m.complemento.clear();
            m.vlrcr = m.vlrdb = Decimal{};
            m.saldoatual = Decimal::fromCents(balance[c]);
            m.flagsaldo = "S";
            auto b = *toRecord(m);
            ASSERT_TRUE(cadmov1.db().add(b).ok());
        }
    CloseDataFile(cadmov1);
    screens::SelecionaSaldora::setRun(
        [](ui::Screen& w, const Criteria& c, std::function<void(const Criteria&)> done) {
            // A full person's name is passed as the operator, so it shows in the report header.
            screens::runStatement(w, c, "Maria da Silva", std::move(done));
        });
    auto* w = t.open();
    Criteria_::entry(w, "Data1")->setText("01/03/2026");
    Criteria_::entry(w, "Data2")->setText("31/03/2026");
    auto shoot = [&](const char* name) {
        QTest::qWait(300);
        QPixmap shot = t.area.screen()->grabWindow(t.area.window()->winId());
        ASSERT_TRUE(shot.save(QString(shots) + "/" + name));
    };
    shoot("statement_criteria.png");
    t.box.answer(1);
    w->findChild<QPushButton*>("OkButton")->click();
    ui::ReportPreview* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (preview = qobject_cast<ui::ReportPreview*>(w->openChildScreen())); }, 20000));
    // The preview's frame is maximized, so the pictures show a full page area.
    preview->frameWindow()->showMaximized();
    QTest::qWait(200);
    preview->setZoom(1.0);
    shoot("statement_preview_100.png");
    // Page-width zoom follows the 100% picture, so the second picture shows the statement filling
    // the window width.
    preview->fitWidth();
    shoot("statement_preview_page_width.png");
    preview->finish(ui::result::Cancelled);
    // A short wait lets the preview close before the fixture is destroyed.
    QTest::qWait(100);
    screens::setPostingFiles(nullptr);
}
