#pragma once
// Mass deletion of postings (ExcluiLancamentos_G and ExcluiLancamentos): every record of CADMOV1
// — ordinary postings and day balances alike — dated from Data1 to Data2, of all clients or of
// the one client Cliente1 (its code compared exactly, letter case included). Nothing is
// recomputed: day balances after the range keep their stored balances. Each delete is its own
// transaction, so a cancelled run keeps what it deleted and leaves the rest untouched.
#include "data/globals.h"
#include "data/result.h"
#include "data/store.h"

#include <memory>
#include <optional>

namespace saldora::ledger {

class PostingDeletion {
  public:
    enum class Scope { AllClients, OneClient };
    // A step's failure: a delete that did not happen (the window shows warning 31 for
    // "Process:View", "Delete") or a read that failed (warning 35 for "CADMOV1").
    enum class Failure { Delete, Read };
    struct Stop {
        Failure failure;
        Error error;
    };

    PostingDeletion(store::Database& cadmov1, Scope scope, Criteria criteria);
    ~PostingDeletion();

    // The progress total: every record of CADMOV1.
    Result<int64_t> total();
    // Deletes up to `records` records of the range. True while records are left; false at the
    // end. A failure stops the run.
    std::optional<Stop> step(int records, bool& more);
    int64_t recordsRead() const { return read_; }
    int64_t deleted() const { return deleted_; }

  private:
    Result<std::optional<store::Record>> next();

    store::Database& cadmov1_;
    Scope scope_;
    Criteria criteria_;
    std::unique_ptr<store::Cursor> view_;
    int64_t read_ = 0, deleted_ = 0;
    bool ended_ = false;
};

} // namespace saldora::ledger
