/*
 * Runs the closing report and the account and client listings through the report run. Each run
 * puts its open file, page store and report in one shared Run object. The completion callback of
 * ui::runReport captures that object, so all three stay alive until the run ends; then the file
 * closes through OpenFile's destructor. A listing has no window of its own, so it runs modal to a
 * ListingHost, which is deleted in that same callback.
 */
#include "screens/report_runs.h"

#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/text.h"
#include "reports/closing.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "ui/report_run.h"
#include "ui/screen.h"

#include <memory>

namespace saldora::screens {
namespace {

// The user name is converted to CP1252. If the conversion fails, the report gets a blank name.
// Each run is stamped with today's date and the current time.
report::RunInfo runInfo(const std::string& userName) {
    auto user = cp1252::fromUtf8(userName);
    return {user ? *user : std::string(), date::today(), clock_time::now()};
}

// The arguments every report loads its dialog texts with.
const report::ReportArguments kArguments{"", "Previsão", "Deseja PREVISÃO deste relatório ?"};

// A data file open for one run.
struct OpenFile {
    DataFile& file;
    // Opens the file on construction and closes it on destruction, so a Run's lifetime is the
    // file's open span.
    explicit OpenFile(DataFile& f) : file(f) { OpenDataFile(file); }
    ~OpenFile() { CloseDataFile(file); }
};

// What a listing runs modal to: never shown.
class ListingHost : public ui::Screen {
  public:
    // The hidden host keeps no saved state of its own.
    explicit ListingHost(const char* procedure) : Screen(procedure) { setSavesState(false); }
};

} // namespace

void runClosing(ui::Screen& window, int32_t data1, std::string userName,
                std::function<void()> done) {
    struct Run {
        OpenFile cadmov1{postingFile()};
        report::PageStore pages;
        std::unique_ptr<report::ClosingReport> closing;
    };
    // Shared so that the callback at the end of runReport can hold it. The file stays open until
    // that callback is released.
    auto run = std::make_shared<Run>();
    run->closing = std::make_unique<report::ClosingReport>(run->cadmov1.file.db(), data1,
                                                           runInfo(userName), run->pages);
    ui::ReportJob job;
    job.arguments = kArguments;
    job.pages = &run->pages;
    job.jobTitle = report::ClosingReport::kJobTitle;
    job.pdfName = report::ClosingReport::kPdfName;
    job.output = report::ClosingReport::outputOptions();
    ui::plugIn(job, *run->closing, "CADMOV1");
    // done is optional. An empty function is skipped.
    ui::runReport(window, std::move(job), [run, done = std::move(done)](const ui::ReportOutcome&) {
        if (done) done();
    });
}

void runListing(report::Listing::Kind kind, std::string userName) {
    const bool clients = kind == report::Listing::Kind::Filiais;
    struct Run {
        explicit Run(DataFile& f) : file(f) {}
        OpenFile file;
        report::PageStore pages;
        std::unique_ptr<report::Listing> listing;
    };
    // Filiais reads CADFIL1; any other kind reads TABMOV1. The name passed to plugIn below follows
    // the same choice.
    auto run = std::make_shared<Run>(clients ? cadfil1File() : tabmov1File());
    run->listing =
        std::make_unique<report::Listing>(kind, run->file.file.db(), runInfo(userName), run->pages);
    ui::ReportJob job;
    job.arguments = kArguments;
    job.pages = &run->pages;
    job.jobTitle = run->listing->jobTitle();
    job.pdfName = run->listing->pdfName();
    job.output = run->listing->outputOptions();
    ui::plugIn(job, *run->listing, clients ? "CADFIL1" : "TABMOV1");
    // Heap-allocated with no parent. The end-of-run callback frees it with deleteLater.
    auto* host = new ListingHost(run->listing->jobTitle());
    ui::runReport(*host, std::move(job),
                  [run, host](const ui::ReportOutcome&) { host->deleteLater(); });
}

} // namespace saldora::screens
