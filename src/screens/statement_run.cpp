/*
 * Chains the statement's steps through completion callbacks. runStatement opens CADFIL1, CADMOV1
 * and TABMOV1 in a shared Run. Then the two preparation passes run in order, each in a progress
 * window, and then RelatorioSaldora through the report run. Each step starts from the callback of
 * the step before, queued on the window. The files close when the last callback holding the Run is
 * released.
 */
#include "screens/statement_run.h"

#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/message_service.h"
#include "data/text.h"
#include "ledger/day_balance_passes.h"
#include "messages/qt_text.h"
#include "reports/statement_report.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "ui/process_window.h"
#include "ui/report_run.h"

#include <memory>

namespace saldora::screens {
namespace {

// One statement run: the files it keeps open, the pages, the report.
struct Run {
    Criteria criteria;
    std::string userName;
    std::function<void(const Criteria&)> done;
    report::PageStore pages;
    std::unique_ptr<report::StatementReport> statement;
    // Set only by openFiles, so the destructor closes only files that were opened. They close in
    // the reverse order of opening.
    bool filesOpen = false;

    void openFiles() {
        for (DataFile* f : {&cadfil1File(), &postingFile(), &tabmov1File()})
            OpenDataFile(*f);
        filesOpen = true;
    }
    ~Run() {
        if (filesOpen)
            for (DataFile* f : {&tabmov1File(), &postingFile(), &cadfil1File()})
                CloseDataFile(*f);
    }
};

// A preparation pass in the progress window; `then` runs when it has ended, however it ended.
void runPass(ui::Screen& window, const Criteria& criteria, ledger::DayBalancePass pass,
             std::function<void()> then) {
    // Shared by the step callback and the close callback, so the pass's state lasts until its
    // progress window has closed.
    auto work = std::make_shared<ledger::DayBalancePassRun>(pass, cadfil1File().db(),
                                                            postingFile().db(), criteria);
    ui::ProcessWindow::Options options;
    options.userText = QString::fromUtf8(ledger::passText(pass));
    auto total = work->total();
    // An unknown client count gives the progress window a total of 0.
    options.total = total ? *total : 0;
    auto* progress = new ui::ProcessWindow(options, [work](int clients) {
        // step returns whether more clients remain, or an error. The argument is the count the
        // progress window asks for.
        auto more = work->step(clients);
        if (!more) {
            // A read error of the clients, or a client's record that could not be written.
            if (work->clientsReadFailed())
                FileWarning(warning::RecordAccess, "CADFIL1", {}, &more.error());
            else
                messages().show(Message::withButtons(more.error().text, "Atenção",
                                                     Icon::Exclamation, button::Ok));
            // On an error, the progress window stops at the number of clients read so far.
            return ui::Progress{work->clientsRead(), false};
        }
        return ui::Progress{work->clientsRead(), *more};
    });
    // What comes next waits until the finished progress window is gone from the screen (the next
    // step may open with a question that holds everything until answered).
    window.openChild(progress, [&window, then = std::move(then), work](int) {
        QMetaObject::invokeMethod(&window, then, Qt::QueuedConnection);
    });
}

// The report is stored in the Run, so it lives until the end-of-run callback below has called
// done.
void runReport(ui::Screen& window, std::shared_ptr<Run> run) {
    auto user = cp1252::fromUtf8(run->userName);
    const report::RunInfo info{user ? *user : std::string(), date::today(), clock_time::now()};
    run->statement = std::make_unique<report::StatementReport>(
        cadfil1File().db(), postingFile().db(), tabmov1File().db(), run->criteria, info,
        run->pages);
    auto* statement = run->statement.get();
    ui::ReportJob job;
    job.arguments = {"", "Previsão", "Deseja PREVISÃO deste relatório ?"};
    job.pages = &run->pages;
    job.jobTitle = report::StatementReport::kJobTitle;
    job.pdfName = report::StatementReport::kPdfName;
    job.output = report::StatementReport::outputOptions();
    ui::plugIn(job, *statement, "CADMOV1");
    ui::runReport(window, std::move(job),
                  [run](const ui::ReportOutcome&) { run->done(run->statement->criteria()); });
}

} // namespace

void runPreparationPasses(ui::Screen& window, const Criteria& criteria,
                          std::function<void()> then) {
    // Only a pointer is captured, so the window must outlive both passes.
    ui::Screen* w = &window;
    // ExcluiSaldosSemLancamentos runs first. TransfereSaldosSemLancamento starts only from its
    // callback, with a copy of the same criteria.
    runPass(window, criteria, ledger::DayBalancePass::ExcluiSaldosSemLancamentos,
            [w, criteria, then = std::move(then)] {
                runPass(*w, criteria, ledger::DayBalancePass::TransfereSaldosSemLancamento, then);
            });
}

void runStatement(ui::Screen& window, const Criteria& criteria, std::string userName,
                  std::function<void(const Criteria&)> done) {
    auto run = std::make_shared<Run>();
    run->criteria = criteria;
    run->userName = std::move(userName);
    run->done = std::move(done);
    // The files open before the first pass and stay open through the report, held by run.
    run->openFiles();
    ui::Screen* w = &window;
    runPreparationPasses(window, run->criteria, [w, run] { runReport(*w, run); });
}

} // namespace saldora::screens
