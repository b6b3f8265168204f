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
// pages of the file again in step after step, and each commit writes and syncs them anew: a
// quarter of a second keeps "Cancela" prompt and another station's wait for the file short
// while costing far fewer commits than a tenth (a third of the million-record book on this
// machine, loaded: 63 s at 100 ms, 39 s at 250 ms, beside a bare DELETE of 15–18 s).
inline constexpr int kDeletionSliceMs = 250;

void runDeletion(ui::Screen& window, ledger::PostingDeletion::Scope scope, const Criteria& criteria,
                 std::function<void(int64_t deleted)> done);

} // namespace saldora::screens
