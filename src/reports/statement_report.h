#pragma once
// RelatorioSaldora as a report run drives it, a few records at a time: the statement's lines laid
// as bands on pages kept in a page store. The window's run and the batch command run this same
// code; only what happens to the pages afterwards differs.
#include "reports/page_store.h"
#include "reports/report_output.h"
#include "reports/report_writer.h"
#include "reports/statement.h"
#include "reports/statement_layout.h"

namespace saldora::report {

class StatementReport {
  public:
    static constexpr const char* kJobTitle = "RelatorioSaldora";
    static constexpr const char* kPdfName = "RelatorioSaldora.PDF";
    // The PDF's title, subject and author.
    static OutputOptions outputOptions();

    StatementReport(store::Database& cadfil1, store::Database& cadmov1, store::Database& tabmov1,
                    Criteria criteria, RunInfo run, PageStore& pages, PageSize sheet = {});

    // Positions the reading; false when nothing falls in the selection.
    Result<bool> open() { return statement_.open(); }
    Result<int64_t> total() { return statement_.total(); }
    // Reads and prints up to `records` records; false once the selection is exhausted.
    Result<bool> step(int records);
    // Closes the last groups and ends the last page.
    void finish();

    const Criteria& criteria() const { return statement_.criteria(); }
    int64_t recordsRead() const { return statement_.recordsRead(); }

  private:
    void print();

    Statement statement_;
    RunInfo run_;
    ReportWriter writer_;
    std::vector<StatementLine> lines_;
};

} // namespace saldora::report
