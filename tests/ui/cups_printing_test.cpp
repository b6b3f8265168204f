// Printing to a real queue: a CUPS scheduler started for the test with a cups-pdf printer, whose
// jobs land as PDF files. Skipped, saying why, where the scheduler cannot start (not root, CUPS
// not installed, another scheduler running).
#include "support/scripted_messages.h"
#include "ui/report_fixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

using namespace saldora;
using namespace saldora::testing;
namespace fs = std::filesystem;

namespace {

const std::string kScript = std::string(SALDORA_TEST_SOURCE_DIR) + "/support/cups_queue.sh";

struct CupsQueue {
    long pid = 0;
    fs::path out;
    std::string whyNot;
    CupsQueue() {
        auto started = runCommand(kScript + " start 2>&1");
        std::istringstream words(started.output);
        if (started.status != 0 || !(words >> pid >> out)) {
            whyNot = started.output.empty() ? "the scheduler did not start" : started.output;
            pid = 0;
        }
    }
    ~CupsQueue() {
        if (pid) runCommand(kScript + " stop " + std::to_string(pid));
    }
};

} // namespace

TEST(CupsPrinting, TwoCopiesOfAThreePageReportReachTheQueueInOrder) {
    if (!haveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    CupsQueue cups;
    if (!cups.pid) GTEST_SKIP() << "no CUPS queue for this test: " << cups.whyNot;
    std::set<fs::path> before;
    for (auto& e : fs::directory_iterator(cups.out))
        before.insert(e.path());

    TestWorkspace ws;
    ScriptedMessages m;
    m.answer(2); // "&Não": print directly
    choosePrinterAs("TESTE", 2);
    FakeReport report(150);  // three pages
    report.markPages = true; // the queue's PDF comes through a PostScript step that loses text
    std::optional<ui::ReportOutcome> outcome;
    ui::runReport(*ws.opener, report.job(), [&](const ui::ReportOutcome& o) { outcome = o; });
    (void)QTest::qWaitFor([&] { return outcome.has_value(); }, 30000);
    ui::setPrinterDialog({});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->printed);
    EXPECT_EQ(m.shown.size(), 1u) << "TESTE is the default printer: no alert";

    // The job becomes a PDF in the queue's folder once cups-pdf has run.
    fs::path job;
    for (int i = 0; i < 300 && job.empty(); ++i) {
        for (auto& e : fs::directory_iterator(cups.out))
            if (!before.count(e.path()) && e.path().extension() == ".pdf") job = e.path();
        if (job.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(job.empty()) << "no job arrived in " << cups.out;
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // let cups-pdf finish writing
    EXPECT_NE(job.filename().string().find("RelatorioSaldora"), std::string::npos) << job;
    EXPECT_EQ(markedPagesOf(job.string(), fs::current_path().string()),
              (std::vector<int>{1, 2, 3, 1, 2, 3}));
    fs::remove(job);
}
