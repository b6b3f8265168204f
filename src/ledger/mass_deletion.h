#pragma once
// Mass deletion of postings (ExcluiLancamentos_G and ExcluiLancamentos): every record of CADMOV1
// — ordinary postings and day balances alike — dated from Data1 to Data2, of all clients or of
// the one client Cliente1 (its code compared exactly, letter case included). Nothing is
// recomputed: day balances after the range keep their stored balances.
//
// Each step's deletes are one transaction, all or nothing: a run stopped between steps keeps
// what it deleted and leaves the rest untouched, and a step that fails leaves the file as the
// step before left it. The progress window sizes a step to fill its time slice, so a long run
// syncs the file once per slice instead of once per record.
#include "data/globals.h"
#include "data/result.h"
#include "data/store.h"

#include <memory>
#include <optional>

namespace saldora::ledger {

// The time each step (one transaction) fills, in the window and in the data tool alike. Deleting
// by date touches every client's pages of the two client keys in every step, and each commit
// encrypts and writes them anew, for the file and for its journal: a step costs about the same
// whether it deletes one date or several, so what a deletion costs is mostly its number of
// commits, and steps are made as long as another station can wait for the file with room to
// spare: a second and a quarter, against its two seconds (see kDeletionPauseMs). The progress
// window answers "Cancela" between steps. (A third of the million-record book on the development
// machine: 24 s in steps of a second, 17 s in steps of a second and a quarter, pauses included,
// beside a bare DELETE of 14–15 s.)
inline constexpr int kDeletionSliceMs = 1250;

// The pause between two steps. Another station that finds the file taken retries every tenth of a
// second at most (the engine's wait): steps following each other at once would leave it waiting
// through step after step until its two seconds run out, and its posting would fail.
inline constexpr int kDeletionPauseMs = 120;

// The first step's size, and the smallest a step is made.
inline constexpr int kSmallestStep = 25;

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
    // Deletes up to `records` records of the range in one transaction; `more` is true while
    // records may be left. A failure stops the run and rolls the step back.
    std::optional<Stop> step(int records, bool& more);
    // The whole deletion without a window (the data tool, the benchmark): steps sized and
    // paused as the progress window sizes and pauses them. The stop that ended it, if any.
    std::optional<Stop> runToEnd();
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
