#pragma once
// Bands laid on pages. A report prints bands one after the other (client header, day header,
// detail lines, totals); the writer lays each at the current position below the previous one,
// starts a new page, headed by the page header band, when a band does not fit above the bottom
// margin, and hands every finished page to the page store.
#include "reports/page.h"
#include "reports/page_store.h"

#include <functional>
#include <vector>

namespace saldora::report {

// A strip of a page: its items are placed relative to the band's top-left corner.
struct Band {
    int height = 0;
    std::vector<Item> items;
};

// Where bands are laid on the sheet, in thousandths of an inch from its edges.
struct Margins {
    int left = 198, top = 250, bottom = 250;
};

class ReportWriter {
  public:
    // `pageHeader` gives the band printed at the top of every page (1 for the first page);
    // an empty function prints none.
    ReportWriter(PageStore& pages, PageSize sheet, Margins margins,
                 std::function<Band(int pageNumber)> pageHeader);

    // Lays `band` at the current position; when it does not fit above the bottom margin, ends the
    // page first and lays it on a new one below the page header. A band taller than a page's
    // room goes on a page of its own, running past the bottom margin. The band's items move onto
    // the page (a report prints millions of them: no copy for a band made to be printed).
    void print(Band band);

    // Ends the last page. Nothing printed, no page.
    void endReport();

    // Pages finished so far (handed to the store).
    int pagesDone() const;

  private:
    void startPage();
    void place(Band&& band);

    PageStore& pages_;
    PageSize sheet_;
    Margins margins_;
    std::function<Band(int)> pageHeader_;
    Page current_;
    bool pageOpen_ = false;
    bool bodyOnPage_ = false; // a band other than the header stands on the open page
    int y_ = 0;
    int pagesDone_ = 0;
};

} // namespace saldora::report
