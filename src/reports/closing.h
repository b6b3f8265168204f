#pragma once
// RelatorioFechamento's figures as plain code: over every client, the records of one date read
// in MOV1:KEY_CADMOV_2 order, the amounts of the day balances ("999") and of the ordinary
// postings added apart, with their totals and the difference — the daily check that balances
// brought forward plus postings come to what they should.
#include "data/decimal.h"
#include "data/result.h"
#include "data/store.h"

#include <memory>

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
    // The progress total: every record of CADMOV1.
    Result<int64_t> total();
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
};

} // namespace saldora::report
