#pragma once
// The run every report of the program goes through: the report's dialog texts, the preview
// question ("&Sim" preview, "&Não" print directly, "&Cancela" nothing), the progress window titled
// by the answer, cancelling ("Tem Certeza…", then one record per event and, when previewing with
// pages produced, the partial preview "&Sim" / "&Não" / "&Ignora"), the notes "Sem Previsão." and
// "Nada a Imprimir.", and at the end the pages to the preview window or the printer.
//
// Direct printing sends each page to the printer as the report finishes it (the job goes out when
// the run ends, and is dropped when it is cancelled); when copies are wanted the pages are kept and
// printed once per copy at the end.
#include "data/file_routines.h"
#include "reports/page_store.h"
#include "reports/report_output.h"
#include "reports/report_texts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

namespace saldora::ui {

class Screen;

// A report as the run drives it. The report prints its bands through a report::ReportWriter over
// `pages`; the run never knows what it prints.
struct ReportJob {
    report::ReportArguments arguments; // the texts' three arguments
    std::string textsFile = "CPCSRPTS.INI";
    report::PageStore* pages = nullptr;
    report::PageSize sheet;
    // The job's name ("RelatorioSaldora"), the PDF offered for saving ("RelatorioSaldora.PDF") and
    // the files' properties (title, subject, author, the folder of LOGO.BMP).
    std::string jobTitle, pdfName;
    report::OutputOptions output;

    // The progress total once known: the window shows percentages from then on.
    std::function<std::optional<int64_t>()> total;
    std::function<bool()> open;            // positions the data; false: nothing to print
    std::function<bool(int records)> step; // prints up to `records` records; false at the end
    std::function<int64_t()> recordsRead;  // progress so far
    std::function<void()> finish;          // closes the open groups and ends the last page
};

// How a run ended.
struct ReportOutcome {
    bool opened = false;    // records were found and the report opened
    bool completed = false; // read to the end without a cancel
    bool printed = false;   // pages went to the printer
};

// Plugs a report's reading into `job`: its total, open, step, progress and finish. The records are
// read from `file` (the name the warnings show): a view that cannot be opened shows warning 36
// and nothing prints; a read error shows warning 35 and the reading ends as if the file had ended.
template <class Report> void plugIn(ReportJob& job, Report& report, const char* file) {
    Report* r = &report;
    job.total = [r]() -> std::optional<int64_t> {
        auto total = r->total();
        if constexpr (std::is_same_v<decltype(total), std::optional<int64_t>>)
            return total;
        else
            return total ? *total : 0;
    };
    job.open = [r, file] {
        auto opened = r->open();
        if (!opened) {
            FileWarning(warning::ViewOpen, file, {}, &opened.error());
            return false;
        }
        return *opened;
    };
    job.step = [r, file](int records) {
        auto more = r->step(records);
        if (!more) {
            FileWarning(warning::RecordAccess, file, {}, &more.error());
            return false;
        }
        return *more;
    };
    job.recordsRead = [r] { return r->recordsRead(); };
    job.finish = [r] { r->finish(); };
}

// Runs `job` screen-modal to `opener`; `done` runs at the end. The job must outlive the run.
void runReport(Screen& opener, ReportJob job, std::function<void(const ReportOutcome&)> done = {});

} // namespace saldora::ui
