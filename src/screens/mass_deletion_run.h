#pragma once
// ExcluiLancamentos_G and ExcluiLancamentos: the deletion in the progress window ("Excluindo
// Lançamentos", the percentage over every record of CADMOV1), modal to the window that ran it.
// "Cancela" stops at once and keeps what is gone; a failed delete shows warning 31 for
// "Process:View", "Delete", a failed read warning 35 for "CADMOV1", and the process ends.
// `done` gets the number of records deleted.
#include "data/globals.h"
#include "ledger/mass_deletion.h"

#include <cstdint>
#include <functional>

namespace saldora::ui {
class Screen;
}

namespace saldora::screens {

// The time each step of a deletion (one transaction) fills. Deleting by date touches the same
// pages of the file again in step after step, and each commit writes and syncs them anew: half a
// second keeps "Cancela" prompt enough and another station's wait for the file well inside its
// two seconds, for far fewer commits than a tenth (a third of the million-record book on this
// machine, quiet: 23.4 s at 100 ms, 19.9 s at 250 ms, 18.2 s at 500 ms, beside a bare DELETE of
// 10–11 s).
inline constexpr int kDeletionSliceMs = 500;

void runDeletion(ui::Screen& window, ledger::PostingDeletion::Scope scope, const Criteria& criteria,
                 std::function<void(int64_t deleted)> done);

} // namespace saldora::screens
