/*
 * Tests whole report runs through ui::runReport: the opening question whether to preview, the
 * notes for an empty selection, a preview of every page, cancelling with its follow-up questions,
 * direct printing to a PDF chosen in place of the printer dialog, and the percentage in the
 * progress window. Each test scripts its answers to the message boxes in advance with
 * ScriptedMessages, builds a FakeReport with a given number of records, and waits for the outcome
 * callback. onStep hooks run between batches, calling cancel on the progress window or recording
 * what it shows, and printer-dialog choices are reset after each direct print.
 */
#include "support/scripted_messages.h"
#include "ui/process_window.h"
#include "ui/report_fixture.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <optional>

using namespace saldora;
using namespace saldora::testing;

namespace {

// Answers are the one-based index of the button pressed: Sim, Não and Cancela in the preview
// question are 1, 2 and 3, and Ignora is also 3 because it is the third button of the
// partial-preview question.
constexpr int kSim = 1, kNao = 2, kCancela = 3, kIgnora = 3;

// Starts the report and polls for up to 20 s until its outcome arrives, returning empty if it
// never does.
std::optional<ui::ReportOutcome> runAndWait(TestWorkspace& ws, FakeReport& report,
                                            std::function<void()> whilePreviewOpen = {}) {
    std::optional<ui::ReportOutcome> outcome;
    ui::runReport(*ws.opener, report.job(), [&](const ui::ReportOutcome& o) { outcome = o; });
    (void)QTest::qWaitFor(
        [&] {
            if (whilePreviewOpen &&
                qobject_cast<ui::ReportPreview*>(ws.opener->openChildScreen())) {
                // The action is moved out and cleared before it runs, so it acts at most once
                // however often the predicate is polled while the preview stays open.
                auto act = std::move(whilePreviewOpen);
                whilePreviewOpen = nullptr;
                act();
            }
            return outcome.has_value();
        },
        20000);
    return outcome;
}

// Joins caption and text as "caption: text" so whole messages compare as strings.
std::vector<std::string> captions(const ScriptedMessages& m) {
    std::vector<std::string> out;
    for (const Message& s : m.shown)
        out.push_back(s.caption + ": " + s.text);
    return out;
}

// Null when the open child screen is not a ProcessWindow; callers use it only from onStep while
// the run is under way.
ui::ProcessWindow* progressWindow(TestWorkspace& ws) {
    return qobject_cast<ui::ProcessWindow*>(ws.opener->openChildScreen());
}

} // namespace

TEST(ReportRun, ThePreviewQuestionAndTheNotesOfAnEmptySelection) {
    const std::string alert = "ALERTA!: Alerta:  Nenhum driver PADRÃO de impressora localizado !";
    // after lists the messages expected once the preview question and any printer alert are taken
    // off; opens is how many times the report should be opened.
    struct Case {
        const char* name;
        int records, answer;
        std::vector<std::string> after; // messages after the question
        int opens;
    } cases[] = {
        {"cancela", 5, kCancela, {}, 0},
        {"preview, nothing found", 0, kSim, {"NOTA...: Sem Previsão."}, 1},
        {"direct, nothing found", 0, kNao, {"NOTA...: Nada a Imprimir."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorkspace ws;
        ScriptedMessages m;
        m.answer(c.answer);
        // Answering Não prints directly, and with no default printer an extra alert offering Sim
        // and Não is expected; Sim goes on, so both the script and the checks depend on the
        // machine's printers.
        const bool alerted = c.answer == kNao && QPrinterInfo::defaultPrinter().isNull();
        if (alerted) m.answer(kSim); // go on without a default printer
        // Points the printer choice at out.pdf in the working folder with one copy; no case may
        // create that file.
        choosePrinterAs((std::filesystem::current_path() / "out.pdf").string(), 1);
        FakeReport report(c.records);
        auto outcome = runAndWait(ws, report);
        ASSERT_TRUE(outcome);
        ASSERT_FALSE(m.shown.empty());
        EXPECT_EQ(m.shown[0].caption, "Previsão");
        EXPECT_EQ(m.shown[0].text, "Deseja PREVISÃO deste relatório ?");
        EXPECT_EQ(m.shown[0].buttons, "&Sim|&Não|&Cancela");
        auto shown = captions(m);
        // The preview question is dropped, then the printer alert if one came, leaving only the
        // notes to compare.
        shown.erase(shown.begin());
        if (alerted) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0].substr(0, alert.size()), alert);
            EXPECT_EQ(m.shown[1].buttons, "&Sim|&Não");
            shown.erase(shown.begin());
        }
        EXPECT_EQ(shown, c.after);
        // Every note after the question offers only Ok.
        for (size_t i = 1; i < m.shown.size(); ++i) {
            if (m.shown[i].caption == "NOTA...") {
                EXPECT_EQ(m.shown[i].buttons, "&Ok");
            }
        }
        // Cancela ends before the report is opened; with zero records it is opened once and found
        // empty.
        EXPECT_EQ(report.opens, c.opens);
        EXPECT_FALSE(outcome->opened);
        EXPECT_FALSE(outcome->printed);
        EXPECT_FALSE(std::filesystem::exists("out.pdf"));
        ui::setPrinterDialog({});
    }
}

TEST(ReportRun, ThePreviewShowsEveryPageAndLeavingItPrintsNothing) {
    TestWorkspace ws;
    ScriptedMessages m;
    m.answer(kSim);
    FakeReport report(150); // three pages
    int previewPages = 0;
    QString title;
    // Runs while the preview is open and reads the page count then, because the store is emptied
    // at the end, before leaving with Exit.
    auto outcome = runAndWait(ws, report, [&] {
        auto* preview = qobject_cast<ui::ReportPreview*>(ws.opener->openChildScreen());
        previewPages = report.pages.count();
        title = preview->windowTitle();
        preview->findChild<QPushButton*>("Exit")->click();
    });
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->opened);
    EXPECT_TRUE(outcome->completed);
    EXPECT_FALSE(outcome->printed);
    EXPECT_EQ(previewPages, 3);
    EXPECT_EQ(title, "Previsão do Relatório");
    EXPECT_EQ(report.pages.count(), 0); // the pages are dropped at the end
    // Only the preview question is shown: leaving the preview asks nothing further.
    EXPECT_EQ(m.shown.size(), 1u);
}

TEST(ReportRun, CancellingAsksFirstSlowsDownAndThePartialPreviewShowsThePagesSoFar) {
    TestWorkspace ws;
    ScriptedMessages m;
    m.answer(kSim);                    // preview
    m.answer(kNao);                    // at 100 records: not sure, go on
    m.answer(kSim), m.answer(kIgnora); // at 200: sure, but go on with the report
    m.answer(kSim), m.answer(kSim);    // at 300: sure, preview what there is
    // Far more records than are ever read, so only the cancels end the run.
    FakeReport report(100000);
    std::vector<int> batchAfter200;
    int lastRead = 0;
    // Called between batches with the records read so far; from 200 onward it records each batch's
    // size, and at 100, 200 and 300 it presses cancel.
    report.onStep = [&](int read) {
        // After the cancel ignored at 200, the run is expected to read one record per batch, which
        // is what lets it stop at exactly 300.
        if (lastRead >= 200) batchAfter200.push_back(read - lastRead);
        lastRead = read;
        if (read == 100 || read == 200 || read == 300)
            progressWindow(ws)->cancel(); // as the user between two batches
    };
    int previewPages = 0;
    auto outcome = runAndWait(ws, report, [&] {
        previewPages = report.pages.count();
        ws.opener->openChildScreen()->finish(ui::result::Cancelled);
    });
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(lastRead, 300);
    // 300 lines, 66 to a page: four full pages and the last one ended by the run.
    EXPECT_EQ(previewPages, 5);
    ASSERT_FALSE(batchAfter200.empty());
    for (int n : batchAfter200)
        EXPECT_EQ(n, 1);
    const std::string sure = "Questão: Tem Certeza que deseja CANCELAR este Relatório ?";
    const std::string partial = "Questão: Cancelamento do Relatório Solicitado !||Deseja a "
                                "Previsão do Relatório até aqui ?";
    auto shown = captions(m);
    // Six messages: the preview question, sure at 100, sure and partial at 200, then sure and
    // partial at 300.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()),
              (std::vector<std::string>{sure, sure, partial, sure, partial}));
    // The confirmation offers Sim and Não, while the partial question at index 3 adds Ignora.
    EXPECT_EQ(m.shown[1].buttons, "&Sim|&Não");
    EXPECT_EQ(m.shown[3].buttons, "&Sim|&Não|&Ignora");
}

TEST(ReportRun, CancellingWithoutPartialPreviewEndsWithNothingShown) {
    TestWorkspace ws;
    ScriptedMessages m;
    m.answer(kSim), m.answer(kSim), m.answer(kNao); // preview; sure; no partial preview
    FakeReport report(100000);
    report.onStep = [&](int read) {
        if (read == 100) progressWindow(ws)->cancel(); // as the user between two batches
    };
    // Any preview opening fails the test, since the partial preview was refused.
    auto outcome = runAndWait(ws, report, [] { ADD_FAILURE() << "no preview expected"; });
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->opened);
    EXPECT_FALSE(outcome->completed);
    EXPECT_EQ(m.shown.size(), 3u); // no note: the report had been opened
}

TEST(ReportRun, DirectPrintingSendsThePagesInOrderOncePerCopy) {
    // Printed page numbers are read back from the PDF with pdftotext, so the test is skipped
    // without it.
    if (!haveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        int copies;
        std::vector<int> pages;
        int mostKept; // pages kept by the store at any time
    } cases[] = {{1, {1, 2, 3}, 1}, {2, {1, 2, 3, 1, 2, 3}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        TestWorkspace ws;
        ScriptedMessages m;
        m.answer(kNao);
        if (QPrinterInfo::defaultPrinter().isNull()) m.answer(kSim);
        const std::string pdf = (std::filesystem::current_path() / "out.pdf").string();
        choosePrinterAs(pdf, c.copies);
        FakeReport report(150);
        int mostKept = 0;
        // Sampled between batches, keeping the largest store size seen during the run.
        report.onStep = [&](int) { mostKept = std::max(mostKept, report.pages.count()); };
        auto outcome = runAndWait(ws, report, [] { ADD_FAILURE() << "no preview expected"; });
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->printed);
        // 150 records make three pages; two copies repeat the sequence 1, 2, 3 rather than
        // doubling each page.
        EXPECT_EQ(pageNumbersOf(pdf), c.pages);
        EXPECT_LE(mostKept, c.mostKept);
        ui::setPrinterDialog({});
    }
}

TEST(ReportRun, ACancelledDirectPrintingPrintsNothing) {
    TestWorkspace ws;
    ScriptedMessages m;
    m.answer(kNao);
    if (QPrinterInfo::defaultPrinter().isNull()) m.answer(kSim);
    m.answer(kSim); // sure
    const std::string pdf = (std::filesystem::current_path() / "out.pdf").string();
    choosePrinterAs(pdf, 1);
    FakeReport report(100000);
    report.onStep = [&](int read) {
        if (read == 300) progressWindow(ws)->cancel(); // as the user between two batches
    };
    auto outcome = runAndWait(ws, report);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->completed);
    EXPECT_FALSE(outcome->printed);
    // No page number appears in the PDF, so none of the pages read before the cancel were sent.
    EXPECT_TRUE(pageNumbersOf(pdf).empty());
    ui::setPrinterDialog({});
}

TEST(ReportRun, APercentageShowsOnceTheTotalCountedBesideIsKnown) {
    TestWorkspace ws;
    ScriptedMessages m;
    m.answer(kSim);
    FakeReport report(1000);
    ui::ReportJob job = report.job();
    // The total is known only once 500 records have been read, as a count beside the run.
    job.total = [&]() -> std::optional<int64_t> {
        if (report.read < 500) return std::nullopt;
        // 4000 exceeds the 1000 records the report holds, so the percentage never passes 24.
        return 4000;
    };
    std::vector<std::pair<int, int>> shown; // records read, percent shown before the batch
    // The percent is read as each batch starts, before that batch's records are counted.
    report.onStep = [&](int read) { shown.emplace_back(read, progressWindow(ws)->percent()); };
    std::optional<ui::ReportOutcome> outcome;
    // The run is started here instead of through runAndWait so the job can carry the custom total.
    ui::runReport(*ws.opener, std::move(job), [&](const ui::ReportOutcome& o) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Any preview opened at the end is left at once with Cancelled, and the run still
            // counts as completed.
            if (qobject_cast<ui::ReportPreview*>(ws.opener->openChildScreen()))
                ws.opener->openChildScreen()->finish(ui::result::Cancelled);
            return outcome.has_value();
        },
        20000));
    EXPECT_TRUE(outcome->completed);
    ASSERT_EQ(shown.size(), 40u); // 25 records a batch
    for (auto [read, percent] : shown) {
        // Before a batch the window shows what the previous one left: 0 % while the total is
        // unknown, then the records read over the total.
        const int before = read - 25;
        // For example read 525 gives before 500 and 500 * 100 / 4000 = 12 in integer division,
        // while read 500 gives before 475 and so 0.
        EXPECT_EQ(percent, before < 500 ? 0 : before * 100 / 4000) << read;
    }
}
