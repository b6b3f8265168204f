#pragma once
// The two listings of the registers, RelatorioFiliais (every client in name order with its
// address and contacts) and RelatorioContas (the chart of accounts in name order with its kind),
// as a report run drives them: a few records at a time laid as bands on kept pages.
#include "data/result.h"
#include "data/store.h"
#include "reports/band_items.h"
#include "reports/page_store.h"
#include "reports/report_output.h"

#include <memory>

namespace saldora::report {

class Listing {
  public:
    enum class Kind { Filiais, Contas };
    Listing(Kind kind, store::Database& file, RunInfo run, PageStore& pages, PageSize sheet = {});
    ~Listing();

    const char* jobTitle() const; // "RelatorioFiliais", "RelatorioContas"
    std::string pdfName() const;  // the job title + ".PDF"
    OutputOptions outputOptions() const;

    // Positions the reading; false when the file is empty.
    Result<bool> open();
    // The progress total: the records of the listed file.
    Result<int64_t> total();
    // Prints up to `records` records; false at the end of the file.
    Result<bool> step(int records);
    void finish();
    int64_t recordsRead() const { return read_; }

  private:
    Band pageHeader(int pageNumber) const;
    Band detail(const store::Record& r);

    Kind kind_;
    store::Database& file_;
    RunInfo run_;
    ReportWriter writer_;
    std::unique_ptr<store::Cursor> view_;
    std::optional<store::Record> current_;
    int64_t read_ = 0;
    // RelatorioContas' LOC:DB_CR: a blank kind keeps the previous line's text and colour.
    std::string dbCr_;
    Colour dbCrColour_ = kBlack;
};

} // namespace saldora::report
