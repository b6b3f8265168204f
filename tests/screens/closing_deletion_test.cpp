// The closing window and the two mass-deletion windows, driven offscreen through the real runs.
#include "data/date_time.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/globals.h"
#include "screens/exclusao_lancamentos.h"
#include "screens/fechamento.h"
#include "screens/mass_deletion_run.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "screens/report_runs.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/process_window.h"
#include "ui/report_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <set>

using namespace saldora;
using files::Cadmov1;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;
using Scope = screens::ExclusaoLancamentos::Scope;

namespace {

// Turns a calendar date into the day number that postings store, with March 2026 as the default
// month for every seeded posting. The result is dereferenced unchecked, so the date must exist:
// day(31) works only because March has a 31st.
int32_t day(int d, int m = 3, int y = 2026) {
    return *date::fromYmd(y, m, d);
}

// Fixture for the closing and deletion tests. It provides a work folder, scripted message boxes,
// the three data files and an MDI area used as the screens' workspace. The constructor seeds two
// clients and 27 postings. The destructor closes the windows and clears the hooks and criteria it
// set.
struct Windows {
    WorkFolder cwd;
    ScriptedMessages box;
    DataFile tabmov1{files::layouts::tabmov1()}, cadfil1{files::layouts::cadfil1()},
        cadmov1{files::layouts::cadmov1()};
    QMdiArea area;

    Windows() {
        // The area is shown and made the active window so that focus and key clicks reach the
        // screens opened inside it.
        area.resize(1000, 800);
        area.show();
        QApplication::setActiveWindow(&area);
        ui::setWorkspace(&area);
        // Points the register and posting screens at this fixture's files rather than any others.
        screens::setRegisterFiles(&tabmov1, &cadfil1);
        screens::setPostingFiles(&cadmov1);
        // The client register is opened only long enough to add its two clients. The postings file
        // stays open for the fixture's whole life, because add, left and the deletion runs all use
        // its database.
        OpenDataFile(cadfil1);
        for (auto [code, name] : {std::pair{"ALFA", "Padaria Alfa"}, {"BETA", "Bar Beta"}}) {
            files::Cadfil1 c;
            c.codfil = code;
            c.descricao = name;
            auto r = *toRecord(c);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
        CloseDataFile(cadfil1);
        OpenDataFile(cadmov1);
        // "alfa" is another code than "ALFA" for the postings, though not for the register.
        for (const char* client : {"ALFA", "BETA", "alfa"})
            for (int d : {9, 10, 11}) {
                // Every client and day gets three postings: a 600,00 credit, a 150,00 debit and a
                // zero posting on account 999. Amounts are in cents, so 60000 is 600,00. Three
                // clients × three days × three postings gives the 27 records the counts below
                // start from.
                add(client, day(d), "001", 60000, 0);
                add(client, day(d), "002", 0, 15000);
                add(client, day(d), "999", 0, 0);
            }
        // Cleared so that dates left by an earlier test do not prefill the windows; the tests rely
        // on zero meaning "today".
        globals().criteria = Criteria{};
        // The closing window's run is wired to runClosing with the fixed operator name "Operador",
        // which the closing test then finds on the printed page.
        screens::Fechamento::setRun([](ui::Screen& w, int32_t data1, std::function<void()> done) {
            screens::runClosing(w, data1, "Operador", std::move(done));
        });
        screens::ExclusaoLancamentos::setRun(
            [](ui::Screen& w, Scope scope, const Criteria& c, std::function<void()> done) {
                // The deletion run reports a count of deleted records; this hook drops it and only
                // signals done.
                screens::runDeletion(w, scope, c, [done](int64_t) { done(); });
            });
    }
    // Sub-windows are closed and their events processed before the run hooks are cleared and the
    // postings file is closed, so closing windows still find both in place.
    ~Windows() {
        for (auto* w : area.subWindowList())
            w->close();
        QApplication::processEvents();
        screens::Fechamento::setRun({});
        screens::ExclusaoLancamentos::setRun({});
        CloseDataFile(cadmov1);
        screens::setPostingFiles(nullptr);
        ui::setWorkspace(nullptr);
        globals().criteria = Criteria{};
    }
    // Builds one posting from cents and appends it. ASSERT_TRUE inside this void helper returns
    // only from add, not from the calling test, so a failed add is reported but the caller goes
    // on.
    void add(const char* client, int32_t date, const char* account, int64_t credit, int64_t debit) {
        Cadmov1 m;
        m.codfil = client;
        m.dtalanc = date;
        m.codmov = account;
        m.vlrcr = Decimal::fromCents(credit);
        m.vlrdb = Decimal::fromCents(debit);
        auto r = *toRecord(m);
        ASSERT_TRUE(cadmov1.db().add(r).ok());
    }
    // What is left, as "client day account".
    std::multiset<std::string> left() {
        std::multiset<std::string> out;
        // Walks the postings from the first record in the order of key MOV1:KEY_CADMOV_2. The walk
        // ends when next() yields nothing or an empty record.
        store::Cursor c(cadmov1.db(), Cadmov1::table(), *Cadmov1::table().key("MOV1:KEY_CADMOV_2"));
        c.seekFirst();
        while (auto r = c.next()) {
            if (!*r) break;
            auto m = fromRecord<Cadmov1>(**r);
            // Each entry keeps only the day of the month, as in "ALFA 10 001", which is enough
            // because every posting is in March 2026. A multiset is used since identical entries
            // occur, such as the 20000 extra BETA postings.
            out.insert(m.codfil + " " + std::to_string((*date::toYmd(m.dtalanc)).day) + " " +
                       m.codmov);
        }
        return out;
    }
    // Opens a screen and processes pending events so that its fields are filled and laid out
    // before the test reads them.
    template <class W> W* open(W* w) {
        w->open();
        QApplication::processEvents();
        return w;
    }
    static QLineEdit* entry(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    static QPushButton* button(QWidget* w, const char* name) {
        return w->findChild<QPushButton*>(name);
    }
    // A QPointer is used because a finishing window may be deleted. Either deletion or isFinished
    // counts as finished, with a wait of up to 20 seconds.
    static bool waitFinished(ui::Screen* w) {
        QPointer<ui::Screen> p(w);
        return QTest::qWaitFor([&] { return !p || p->isFinished(); }, 20000);
    }
};

} // namespace

TEST(Fechamento, TodayWhenZeroThenOkPrintsTheDaysSumsIntoThePreviewAndCloses) {
    Windows t;
    auto* w = t.open(new screens::Fechamento);
    EXPECT_EQ(w->windowTitle(), "Fechamento");
    // The fixture left data1 at zero, so opening the closing window puts today's date into the
    // shared criteria.
    EXPECT_EQ(globals().criteria.data1, date::today());
    EXPECT_EQ(w->findChild<QLabel*>("Prompt2")->text(), "Data:");
    EXPECT_EQ(Windows::button(w, "OkButton")->text(), "&Sim");
    EXPECT_EQ(Windows::button(w, "CancelButton")->text(), "&Não");
    EXPECT_EQ(Windows::button(w, "CancelButton")->toolTip(), "Cancela a ação");
    EXPECT_EQ(Windows::button(w, "CancelButton")->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(Windows::button(w, "DateButton")->toolTip(), "Select date");

    Windows::entry(w, "Data1")->setText("10/03/2026");
    // The scripted answer 1 picks the preview at the question that follows OK.
    t.box.answer(1); // preview
    Windows::button(w, "OkButton")->click();
    EXPECT_EQ(globals().criteria.data1, day(10)); // shared with the other windows
    ui::ReportPreview* preview = nullptr;
    // The preview opens asynchronously, so the child screen is polled until it is a ReportPreview.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (preview = qobject_cast<ui::ReportPreview*>(w->openChildScreen())); }, 20000));
    // The page is saved as text into the work folder so its contents can be searched.
    const std::string text = (t.cwd.path() / "fechamento.txt").string();
    ASSERT_TRUE(preview->save(QString::fromStdString(text)));
    std::ifstream in(text);
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    // Three clients: 1.800,00 credit and 450,00 debit on the 10th only.
    for (const char* expected : {"FECHAMENTO, DE:", "10/03/2026", "1.800,00", "450,00", "1.350,00",
                                 "DIFERENÇA:", "Operador"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
    // 5.400,00 would be the credit of all three days (3 × 1.800,00). Its absence shows that only
    // the chosen day was summed.
    EXPECT_EQ(page.find("5.400,00"), std::string::npos) << page;
    preview->finish(ui::result::Cancelled);
    // Cancelling the preview also finishes the closing window itself.
    EXPECT_TRUE(Windows::waitFinished(w)); // the window closes with the report
}

TEST(Fechamento, ADateWithoutRecordsGivesTheNoteAndNoPage) {
    Windows t;
    // January 1 holds no postings.
    globals().criteria.data1 = day(1, 1);
    auto* w = t.open(new screens::Fechamento);
    EXPECT_EQ(Windows::entry(w, "Data1")->text(), "01/01/2026");
    t.box.answer(1); // preview
    Windows::button(w, "OkButton")->click();
    EXPECT_TRUE(Windows::waitFinished(w));
    ASSERT_FALSE(t.box.shown.empty());
    // With no records the window finishes after showing this note, and no preview is waited for.
    EXPECT_EQ(t.box.shown.back().text, "Sem Previsão.");
}

TEST(ExclusaoLancamentos, TheGeneralWindowDeletesEveryClientsRangeAndCloses) {
    Windows t;
    // A date already in the shared criteria prefills Data1; Data2 is zero and so becomes today.
    globals().criteria.data1 = day(10);
    auto* w = t.open(new screens::ExclusaoLancamentos(Scope::AllClients));
    EXPECT_EQ(w->windowTitle(), "Exclusão em Massa");
    EXPECT_EQ(w->procedure(), "Exclusao_lancamentos_G");
    EXPECT_EQ(Windows::entry(w, "Data1")->text(), "10/03/2026"); // kept
    EXPECT_EQ(globals().criteria.data2, date::today());          // today when zero
    EXPECT_EQ(Windows::button(w, "DateButton")->toolTip(), "Seleciona uma data");
    EXPECT_EQ(Windows::button(w, "DateButton:2")->toolTip(), "Select date");
    EXPECT_EQ(Windows::button(w, "CancelButton")->text(), "&Não");

    // The range is the 10th alone. That removes 9 postings (three clients × three accounts) and
    // leaves 18, none on the 10th.
    Windows::entry(w, "Data2")->setText("10/03/2026");
    Windows::button(w, "OkButton")->click();
    ASSERT_TRUE(Windows::waitFinished(w));
    // A successful deletion shows no message at all.
    EXPECT_TRUE(t.box.shown.empty());
    auto left = t.left();
    EXPECT_EQ(left.size(), 18u);
    for (const auto& r : left)
        EXPECT_EQ(r.find(" 10 "), std::string::npos) << r;
}

TEST(ExclusaoLancamentos, TheIndividualWindowLooksTheClientUpAndComparesItExactly) {
    Windows t;
    auto* w = t.open(new screens::ExclusaoLancamentos(Scope::OneClient));
    EXPECT_EQ(w->procedure(), "Exclusao_lancamentos");
    EXPECT_EQ(w->findChild<QLabel*>("Prompt2")->text(), "Filial/Cliente:");
    EXPECT_EQ(w->findChild<QLabel*>("Prompt3")->text(), "Até:");
    // An unknown code, XIS, followed by Tab opens the client list. Cancelling the list returns
    // focus to the client entry.
    auto* client = Windows::entry(w, "Cliente1");
    client->setFocus();
    QTest::keyClicks(client, "XIS");
    QTest::keyClick(client, Qt::Key_Tab);
    auto* list = w->openChildScreen();
    ASSERT_NE(list, nullptr); // not on file: the client list
    list->finish(ui::result::Cancelled);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), client);

    client->clear();
    // A code that is on file opens no list and fills the register's description label.
    QTest::keyClicks(client, "ALFA");
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_EQ(w->openChildScreen(), nullptr);
    EXPECT_EQ(w->findChild<QLabel*>("FIL1:DESCRICAO")->text(), "Padaria Alfa");
    Windows::entry(w, "Data1")->setText("10/03/2026");
    Windows::entry(w, "Data2")->setText("11/03/2026");
    Windows::button(w, "OkButton")->click();
    ASSERT_TRUE(Windows::waitFinished(w));
    auto left = t.left();
    // ALFA's postings on the 10th and 11th (two days × three accounts = 6) go, leaving 21. The
    // lowercase client's postings in the same range stay.
    EXPECT_EQ(left.size(), 21u);
    for (const char* gone : {"ALFA 10 001", "ALFA 10 999", "ALFA 11 002"})
        EXPECT_EQ(left.count(gone), 0u) << gone;
    for (const char* kept : {"ALFA 9 001", "alfa 10 001", "alfa 11 999", "BETA 10 002"})
        EXPECT_EQ(left.count(kept), 1u) << kept;
}

TEST(ExclusaoLancamentos, AFailedDeleteShowsWarning31AndLeavesTheStepsRecords) {
    Windows t;
    // Another station holds the file's write lock for longer than the wait.
    auto other =
        store::Database::open(file_names::resolve(t.cadmov1.path()), files::layouts::cadmov1());
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE((*other)->begin().ok());
    // The range 1–31 covers every seeded posting.
    globals().criteria.data1 = day(1);
    globals().criteria.data2 = day(31);
    auto* w = t.open(new screens::ExclusaoLancamentos(Scope::AllClients));
    Windows::button(w, "OkButton")->click();
    ASSERT_TRUE(Windows::waitFinished(w));
    // Exactly one message is expected: the DELETE error whose text names Process:View.
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].caption, "Erro no Processo de 'DELETE'");
    EXPECT_NE(t.box.shown[0].text.find("Process:View"), std::string::npos) << t.box.shown[0].text;
    (*other)->rollback();
    // After the rollback frees the lock, all 27 postings are still there, so the failed step
    // deleted nothing.
    EXPECT_EQ(t.left().size(), 27u);
}

TEST(ExclusaoLancamentos, CancelaInTheProgressWindowKeepsWhatIsGone) {
    Windows t;
    // The 20000 extra postings are added in one transaction, which makes 20027 records in total
    // and gives the run enough work to be cancelled midway.
    ASSERT_TRUE(t.cadmov1.db().begin().ok());
    for (int i = 0; i < 20000; ++i)
        t.add("BETA", day(20), "001", 100, 0);
    ASSERT_TRUE(t.cadmov1.db().commit().ok());
    globals().criteria.data1 = day(1);
    globals().criteria.data2 = day(31);
    auto* w = t.open(new screens::ExclusaoLancamentos(Scope::AllClients));
    Windows::button(w, "OkButton")->click();
    ui::ProcessWindow* progress = nullptr;
    // The progress window is found by polling the deletion window's child screen for up to 5
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (progress = qobject_cast<ui::ProcessWindow*>(w->openChildScreen())); }, 5000));
    EXPECT_EQ(progress->findChild<QLabel*>("UserString")->text(), "Excluindo Lançamentos");
    // Cancela once the first steps have gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->done() > 0; }, 5000));
    // The done count is read before cancel is pressed, because the remainder is checked against
    // it.
    const int64_t read = progress->done();
    progress->cancel();
    ASSERT_TRUE(Windows::waitFinished(w));
    // Every record read was in the range and went; nothing after the cancel.
    const size_t left = t.left().size();
    // Every record counted as done must be gone and nothing more. For example, if read were 500,
    // then 19527 would remain.
    EXPECT_EQ(left, 20027u - read);
    // A nonzero remainder shows that the cancel stopped the run before the end.
    EXPECT_GT(left, 0u);
}

// Pictures for a person to look at, written to the folder named by SALDORA_SHOTS when it is set
// (run under a real display): both windows, and the closing and the clients listing previewed.
TEST(Fechamento, Screenshots) {
    const char* shots = std::getenv("SALDORA_SHOTS");
    // Without the variable the test is skipped, so normal offscreen runs write no pictures.
    if (!shots) GTEST_SKIP() << "SALDORA_SHOTS is not set";
    Windows t;
    t.area.resize(1280, 960);
    t.area.window()->move(0, 0);
    // Copies LOGO.BMP from the build tree into the work folder before any report is previewed.
    std::filesystem::copy_file(std::string(SALDORA_BINARY_DIR) + "/programa/LOGO.BMP",
                               t.cwd.path() / "LOGO.BMP");
    // Waits 300 ms for painting, grabs the whole top-level window and asserts that the picture was
    // saved under the given name.
    auto shoot = [&](const char* name) {
        QTest::qWait(300);
        QPixmap shot = t.area.screen()->grabWindow(t.area.window()->winId());
        ASSERT_TRUE(shot.save(QString(shots) + "/" + name));
    };
    // Finds the preview by searching every sub-window of the area. This also finds the clients
    // listing's preview, which no screen opens.
    auto previewed = [&](ui::Screen* opener, const char* name) {
        ui::ReportPreview* preview = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (auto* sub : t.area.subWindowList())
                    if (auto* p = qobject_cast<ui::ReportPreview*>(sub->widget())) preview = p;
                return preview != nullptr;
            },
            20000));
        // The preview is maximized at zoom 1.0 before the shot, then cancelled so the next window
        // starts clean.
        preview->frameWindow()->showMaximized();
        QTest::qWait(200);
        preview->setZoom(1.0);
        shoot(name);
        preview->finish(ui::result::Cancelled);
        QTest::qWait(100);
        (void)opener;
    };

    auto* closing = t.open(new screens::Fechamento);
    Windows::entry(closing, "Data1")->setText("10/03/2026");
    shoot("closing_window.png");
    t.box.answer(1);
    Windows::button(closing, "OkButton")->click();
    previewed(closing, "closing_preview.png");

    auto* deletion = t.open(new screens::ExclusaoLancamentos(Scope::OneClient));
    Windows::entry(deletion, "Cliente1")->setText("ALFA");
    shoot("deletion_individual_window.png");
    // Both deletion windows are cancelled without running, so no posting is deleted.
    deletion->finish(ui::result::Cancelled);
    auto* general = t.open(new screens::ExclusaoLancamentos(Scope::AllClients));
    shoot("deletion_general_window.png");
    general->finish(ui::result::Cancelled);

    // The answer 1 again picks the preview, this time for the clients listing.
    t.box.answer(1);
    screens::runListing(report::Listing::Kind::Filiais, "Operador");
    previewed(nullptr, "clients_listing_preview.png");
}
