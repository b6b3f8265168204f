#include "support/test_workspace.h"
#include "data/batch_pace.h"
#include "ui/process_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <optional>

using namespace saldora;
using ui::ProcessWindow;
using ui::Progress;

namespace {

using Workspace = saldora::testing::TestWorkspace;

// Fake work: `total` records, handed out as asked.
struct Counter {
    explicit Counter(int64_t t) : total(t) {}
    int64_t total, done = 0;
    std::vector<int> asked;
    Progress operator()(int n) {
        asked.push_back(n);
        done = std::min(total, done + n);
        return {done, done < total};
    }
};

// Runs the window in an event loop of its own until it ends (QTest::qWaitFor would sleep between
// events and slow the work down).
std::optional<int> runToEnd(Workspace& ws, ProcessWindow* w, int timeoutMs = 20000) {
    std::optional<int> result;
    QEventLoop loop;
    ws.opener->openChild(w, [&](int r) {
        result = r;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

ProcessWindow::Options options(int64_t total, int perEvent = 25, QString title = {}) {
    ProcessWindow::Options o;
    if (!title.isEmpty()) o.title = title;
    o.userText = "Excluindo";
    o.total = total;
    o.recordsPerEvent = perEvent;
    return o;
}

} // namespace

TEST(ProcessWindow, RunsTheWorkInBatchesToTheEndRedrawingOnlyWhenThePercentChanges) {
    Workspace ws;
    Counter work{1000};
    QStringList lines; // the percentage line as it stood at every batch
    ProcessWindow* w = nullptr;
    w = new ProcessWindow(options(1000, 25, "Gerando Relatório"), [&](int n) {
        lines << w->findChild<QLabel*>("PctText")->text();
        return work(n);
    });
    EXPECT_EQ(w->windowTitle(), "Gerando Relatório");
    EXPECT_EQ(runToEnd(ws, w), ui::result::Completed);
    EXPECT_EQ(work.done, 1000);
    EXPECT_EQ(work.asked, std::vector<int>(40, 25));
    EXPECT_EQ(lines.front(), "  0% Completados");
    EXPECT_EQ(lines[2], "  5% Completados"); // 50 of 1000 done after two batches
    EXPECT_LE(w->redraws(), 101);
    EXPECT_TRUE(ws.opener->isEnabled());
}

TEST(ProcessWindow, PercentIsCappedAndSafeWithoutATotal) {
    struct Case {
        int64_t done, total;
        int percent;
    } cases[] = {{0, 0, 0}, {5, 0, 0}, {1, 3, 33}, {3, 3, 100}, {7, 3, 100}, {-1, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ui::percentOf(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

// Batches that are one transaction each are sized to fill the slice, at most halved or doubled
// at a time, never below the smallest.
TEST(ProcessWindow, ABatchIsSizedToFillItsSlice) {
    struct Case {
        int batch;
        int64_t tookMs;
        int next;
    } cases[] = {{1000, 500, 2000},  {1000, 1000, 1000}, {1000, 800, 1250}, {1000, 1250, 800},
                 {1000, 9000, 500},  {1000, 0, 2000},    {40, 5000, 25},    {1 << 20, 10, 1 << 20}};
    for (const Case& c : cases)
        EXPECT_EQ(batchFillingSlice(c.batch, c.tookMs, 1000, 25), c.next)
            << c.batch << " records in " << c.tookMs << " ms";
}

TEST(ProcessWindow, CancelaAndEscEndAtOnceUnlessTheCallerDecidesOtherwise) {
    Workspace ws;
    // Default: Cancela ends the process, what was done stays done.
    {
        Counter work{1'000'000'000};
        auto* w = new ProcessWindow(options(work.total, 1), std::ref(work));
        std::optional<int> result;
        ws.opener->openChild(w, [&](int r) { result = r; });
        (void)QTest::qWaitFor([&] { return work.done > 10; }, 5000);
        w->findChild<QPushButton*>("Progress:Cancel")->click();
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 5000);
        EXPECT_EQ(result, ui::result::Cancelled);
        const int64_t after = work.done;
        QTest::qWait(50);
        EXPECT_EQ(work.done, after); // nothing runs after the end
    }
    // A handler that asks first: the first Esc continues (slowed down to one record per event),
    // the second stops.
    {
        Counter work{1'000'000'000};
        auto* w = new ProcessWindow(options(work.total), std::ref(work));
        int asked = 0;
        w->setCancelHandler([&] {
            if (++asked == 1)
                w->slowDown();
            else
                w->stop(ui::result::Cancelled);
        });
        std::optional<int> result;
        ws.opener->openChild(w, [&](int r) { result = r; });
        (void)QTest::qWaitFor([&] { return work.done > 100; }, 5000);
        QTest::keyClick(w->findChild<QPushButton*>("Progress:Cancel"), Qt::Key_Escape);
        EXPECT_EQ(asked, 1);
        const size_t before = work.asked.size();
        (void)QTest::qWaitFor([&] { return work.asked.size() > before + 5; }, 5000);
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(work.asked.back(), 1);
        QTest::keyClick(w, Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 5000);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(result, ui::result::Cancelled);
    }
}

TEST(ProcessWindow, ALongPassRunsToItsEndThroughTheTimeSlices) {
    // Two hundred thousand records in batches of 25: every record is handled once and the window
    // completes. How fast, beside the bare work, is bench/process_bench's figure.
    constexpr int64_t kRecords = 200'000;
    int64_t done = 0, calls = 0;
    Workspace ws;
    auto* w = new ProcessWindow(options(kRecords), [&](int n) {
        ++calls;
        done = std::min(kRecords, done + n);
        return Progress{done, done < kRecords};
    });
    EXPECT_EQ(runToEnd(ws, w, 60000), ui::result::Completed);
    EXPECT_EQ(done, kRecords);
    EXPECT_EQ(calls, kRecords / 25);
}
