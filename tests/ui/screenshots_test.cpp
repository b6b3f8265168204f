// Pictures of the progress window and the preview for a person to look at: written to the folder
// named by SALDORA_SHOTS when it is set (run under a real display, e.g. Xvfb), skipped otherwise.
#include "ui/process_window.h"
#include "ui/report_fixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace saldora;
using namespace saldora::testing;

namespace {

// Null when SALDORA_SHOTS is unset; the test skips then, and otherwise the folder prefixes each
// picture's name.
const char* shotsFolder() {
    return std::getenv("SALDORA_SHOTS");
}

// Waits 300 ms for painting, grabs the top-level window holding the widget from its screen and
// saves it, failing if the file cannot be written.
void shoot(QWidget* window, const char* name) {
    QTest::qWait(300);
    QPixmap shot = window->screen()->grabWindow(window->window()->winId());
    ASSERT_TRUE(shot.save(QString(shotsFolder()) + "/" + name));
}

} // namespace

TEST(Screenshots, ProgressWindowAndPreview) {
    if (!shotsFolder()) GTEST_SKIP() << "SALDORA_SHOTS is not set";
    TestWorkspace ws;
    ws.area.resize(1280, 960);
    ws.area.window()->move(0, 0);

    int64_t done = 0;
    ui::ProcessWindow::Options options;
    options.userText = "Excluindo Saldos sem Lançamentos";
    options.total = 1000;
    options.recordsPerEvent = 1;
    // Adds each batch until 420 of the total 1000 are done, then keeps reporting that count, so
    // the picture shows a run part way.
    auto* progress = new ui::ProcessWindow(options, [&](int n) {
        if (done < 420) done += n;
        return ui::Progress{done, true};
    });
    ws.opener->openChild(progress);
    (void)QTest::qWaitFor([&] { return done >= 420; }, 5000);
    shoot(&ws.area, "progress_window.png");
    // Stops the run so the preview can be opened next.
    progress->stop(ui::result::Cancelled);
    QTest::qWait(100);

    report::PageStore pages;
    writeSample(pages, 150);
    auto texts = report::loadReportTexts({"", "Previsão", "Deseja PREVISÃO deste relatório ?"});
    auto* preview = new ui::ReportPreview(
        pages, report::PageSize{}, texts,
        {"RelatorioSaldora", "RelatorioSaldora", "kvelt", std::string(SALDORA_BINARY_DIR)},
        "RelatorioSaldora.PDF");
    ws.opener->openChild(preview);
    preview->frameWindow()->showMaximized();
    QTest::qWait(200);
    // Pictured at 100 % and then fitted to the page width.
    preview->setZoom(1.0);
    shoot(&ws.area, "preview_100.png");
    preview->fitWidth();
    shoot(&ws.area, "preview_page_width.png");
    preview->finish(ui::result::Cancelled);
}
