#pragma once
// The files a report's kept pages are saved to: PDF, HTML (one file per page) and text. Each
// writer reads the pages in order from the store and draws every item the page model has; the
// output is chosen by the file's extension through `writeReport`.
#include "data/result.h"
#include "reports/page.h"
#include "reports/page_store.h"

#include <string>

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

} // namespace saldora::report
