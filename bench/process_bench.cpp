// The progress window's cost: two million records of about a microsecond of work each, run
// batch by batch directly and then from the timer-driven progress window (25 records a batch,
// batches following each other within a time slice). Target: the window adds at most 10 %.
//   process_bench        Exits 2 when the figure misses its target.
#include "bench/timing.h"
#include "support/work_folder.h"
#include "ui/process_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>

using namespace saldora;
using namespace saldora::bench;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    testing::WorkFolder cwd;
    volatile uint64_t sink = 0;
    constexpr int64_t kRecords = 2'000'000;
    int64_t done = 0;
    auto work = [&](int n) {
        for (int i = 0; i < n && done < kRecords; ++i, ++done) {
            uint64_t x = sink;
            for (int k = 0; k < 300; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
            sink = x;
        }
        return ui::Progress{done, done < kRecords};
    };
    const auto b0 = Clock::now();
    while (work(25).more) {
    }
    const double bare = ms(Clock::now() - b0);

    done = 0;
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    ui::setWorkspace(&area);
    auto* opener = new ui::Screen("Opener");
    opener->open();
    ui::ProcessWindow::Options options;
    options.userText = "Excluindo";
    options.total = kRecords;
    auto* window = new ui::ProcessWindow(options, work);
    QEventLoop loop;
    const auto w0 = Clock::now();
    opener->openChild(window, [&](int) { loop.quit(); });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    const double windowed = ms(Clock::now() - w0);
    std::printf("Two million records of work: bare %.0f ms, in the progress window %.0f ms "
                "(%.1f %% more; target <= 10 %%)\n",
                bare, windowed, 100.0 * (windowed - bare) / bare);
    ui::setWorkspace(nullptr);
    return windowed <= bare * 1.10 ? 0 : 2;
}
