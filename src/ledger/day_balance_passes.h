#pragma once
// The preparation of day balances before a statement, over every client of CADFIL1 in code order
// (not only the statement's range). For each client the search step looks for its postings from
// Data1 on: on Data1 alone, or — when Data2 differs from Data1 (range mode) — in Data1's month
// (the month number only; the year is not compared). A client without such postings is tidied:
//
// - ExcluiSaldosSemLancamentos deletes the client's day-balance records from where the search
//   stopped, while they carry a balance other than zero (a zero balance ends the run);
// - TransfereSaldosSemLancamento carries the balance of the client's last day-balance record
//   before Data1, when it is not zero, into a new day-balance record dated Data2 that keeps the
//   complement of the record read.
//
// So a client without postings in the period still shows on the statement with its balance.
// The writes of the clients handled in one step share a transaction, while other stations go on
// posting between steps.
#include "data/file_routines.h"
#include "data/globals.h"
#include "data/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace saldora::ledger {

enum class DayBalancePass { ExcluiSaldosSemLancamentos, TransfereSaldosSemLancamento };

// The progress window's user line of a pass.
const char* passText(DayBalancePass pass);

// The search step: whether the client has ordinary postings from Data1 on (see above).
Result<bool> hasPostingsInPeriod(store::Database& cadmov1, const std::string& codfil,
                                 const Criteria& criteria);

// One client's work in a pass. The deletion reports a failed delete; the carrying forward a
// failed add, which ends its pass.
Status excluiSaldosSemLancamentos(store::Database& cadmov1, const std::string& codfil,
                                  const Criteria& criteria);
Status transfereSaldosSemLancamento(store::Database& cadmov1, const std::string& codfil,
                                    const Criteria& criteria);

// A pass over all clients, a few at a time, for a timer-driven progress window or a batch run.
class DayBalancePassRun {
  public:
    DayBalancePassRun(DayBalancePass pass, store::Database& cadfil1, store::Database& cadmov1,
                      Criteria criteria);

    // The clients on file: the progress total.
    Result<int64_t> total();
    // Handles up to `clients` clients. True while clients are left; false at the end. An error
    // ends the pass: a read error of CADFIL1 (the caller shows warning 35), or a failed add of
    // the carrying forward (the caller shows its text).
    Result<bool> step(int clients);
    int64_t clientsRead() const { return read_; }
    // Whether the error that ended the pass was a read of CADFIL1 (else the client's work failed).
    bool clientsReadFailed() const { return clientsReadFailed_; }

  private:
    DayBalancePass pass_;
    store::Database& cadfil1_;
    store::Database& cadmov1_;
    Criteria criteria_;
    std::optional<store::Record> last_; // the client handled last
    int64_t read_ = 0;
    bool started_ = false, ended_ = false, clientsReadFailed_ = false;
};

} // namespace saldora::ledger
