#pragma once
// The files a report's kept pages are saved to: PDF, HTML (one file per page) and text. Each
// writer reads the pages in order from the store and draws every item the page model has; the
// output is chosen by the file's extension through `writeReport`.
#include "data/result.h"
#include "reports/page.h"
#include "reports/page_store.h"

#include <atomic>
#include <string>
#include <thread>

namespace saldora::report {

struct OutputOptions {
    // The program's reports: title and subject the job's title, author "kvelt".
    static OutputOptions forJob(std::string jobTitle);

    // Document properties of the PDF (UTF-8): the report's job title, subject and author.
    std::string title, subject, author;
    // Folder of the pictures named by image items (blank: the current folder). Names are
    // resolved without regard to case; a missing picture is left out.
    std::string pictureFolder;
};

// PDF: the standard fonts with Windows-1252 encoding, page contents deflated.
Status writePdf(const PageStore& pages, PageSize sheet, const std::string& path,
                const OutputOptions& options);

// HTML: the first page at `path` ("Relatorio.htm"); the others in the folder "_Files" beside it
// ("_Files/Relatorio_2.htm", ...), the pictures as PNG files in "_Images" beside it. Every page
// carries the navigation between pages.
Status writeHtml(const PageStore& pages, PageSize sheet, const std::string& path,
                 const OutputOptions& options);

// Text: each page laid on a character grid, UTF-8, pages separated by a form feed.
Status writeText(const PageStore& pages, PageSize sheet, const std::string& path,
                 const OutputOptions& options);

// By the extension of `path`, without regard to case: .pdf, .htm or .html, .txt.
Status writeReport(const PageStore& pages, PageSize sheet, const std::string& path,
                   const OutputOptions& options);

// Writes a report's pages to a file by its extension (as `writeReport`) on a thread of its own
// while the report still adds them, so that a long report's file is ready soon after its last
// page instead of taking as long again: the store is marked growing from the start until
// `finish`. Start it once the report has something to print.
class OutputWhileRunning {
  public:
    OutputWhileRunning(PageStore& pages, PageSize sheet, std::string path, OutputOptions options);
    ~OutputWhileRunning();
    OutputWhileRunning(const OutputWhileRunning&) = delete;
    OutputWhileRunning& operator=(const OutputWhileRunning&) = delete;

    // Whether the file was given up before the report ended (it could not be written): the
    // report need not run on.
    bool failed() const { return failed_; }

    // Marks the store complete and waits for the file; how writing it went.
    Status finish();

  private:
    PageStore& pages_;
    const PageSize sheet_;
    const std::string path_;
    const OutputOptions options_;
    Status written_;
    std::atomic<bool> failed_{false};
    std::thread writer_;
};

} // namespace saldora::report
