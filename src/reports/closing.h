#pragma once
// RelatorioFechamento's figures as plain code: over every client, the records of one date read
// in MOV1:KEY_CADMOV_2 order, the amounts of the day balances ("999") and of the ordinary
// postings added apart, with their totals and the difference — the daily check that balances
// brought forward plus postings come to what they should.
#include "data/decimal.h"
#include "data/result.h"
#include "data/store.h"

#include <memory>
#include <optional>

namespace saldora::report {

struct ClosingFigures {
    Decimal creditoAnterior, debitoAnterior; // the day balances' amounts
    Decimal credito, debito;                 // the ordinary postings' amounts
    Decimal totalCredito, totalDebito, diferenca;
};

class Closing {
  public:
    Closing(store::Database& cadmov1, int32_t data1);
    ~Closing();

    // Positions the reading on the date; false when no record lies on it (nothing to print).
    Result<bool> open();
    // The progress total, every record of CADMOV1, once known: it is counted beside the reading
    // (the count of a large file takes longer than a date's records), from construction on.
    std::optional<int64_t> total() const { return count_.result(); }
    // Adds up to `records` records; false once the date's records are done.
    Result<bool> step(int records);
    const ClosingFigures& figures() const { return figures_; }
    int64_t recordsRead() const { return read_; }

  private:
    Result<bool> readNext();

    store::Database& cadmov1_;
    int32_t data1_;
    std::unique_ptr<store::Cursor> view_;
    std::optional<store::Record> current_;
    ClosingFigures figures_;
    int64_t creditoAnterior_ = 0, debitoAnterior_ = 0, credito_ = 0, debito_ = 0; // cents
    int64_t read_ = 0;
    store::CountBeside count_;
};

} // namespace saldora::report

#include "reports/band_items.h"
#include "reports/page_store.h"
#include "reports/report_output.h"

namespace saldora::report {

// RelatorioFechamento as a report run drives it: the figures added a few records at a time, the
// totals block printed once after the last record under the report header with
// "FECHAMENTO, DE:" and the date.
class ClosingReport {
  public:
    static constexpr const char* kJobTitle = "Fechamento_1";
    static constexpr const char* kPdfName = "Fechamento.PDF";
    static OutputOptions outputOptions();

    ClosingReport(store::Database& cadmov1, int32_t data1, RunInfo run, PageStore& pages,
                  PageSize sheet = {});

    Result<bool> open() { return closing_.open(); }
    std::optional<int64_t> total() const { return closing_.total(); }
    Result<bool> step(int records) { return closing_.step(records); }
    // Prints the totals block and ends the page.
    void finish();
    int64_t recordsRead() const { return closing_.recordsRead(); }
    const ClosingFigures& figures() const { return closing_.figures(); }

  private:
    Closing closing_;
    int32_t data1_;
    RunInfo run_;
    ReportWriter writer_;
};

// The totals block: two sums side by side and the difference.
Band closingTotals(const ClosingFigures& figures);

} // namespace saldora::report
