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

void runDeletion(ui::Screen& window, ledger::PostingDeletion::Scope scope, const Criteria& criteria,
                 std::function<void(int64_t deleted)> done);

} // namespace saldora::screens
