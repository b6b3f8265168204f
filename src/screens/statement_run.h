#pragma once
// What the statement window's OK runs, modal to that window: ExcluiSaldosSemLancamentos and
// TransfereSaldosSemLancamento over every client, each in the progress window, then
// RelatorioSaldora through the report run (preview question, progress, preview or printer).
// Each runs whatever the one before returned. `done` gets the criteria as the statement leaves
// them (a blank first client filled in).
#include "data/globals.h"

#include <functional>
#include <string>

namespace saldora::ui {
class Screen;
}

namespace saldora::screens {

// ExcluiSaldosSemLancamentos then TransfereSaldosSemLancamento over every client, each in the
// progress window, on CADFIL1 and CADMOV1 as the caller keeps them open; `then` runs once both
// have ended, however they ended.
void runPreparationPasses(ui::Screen& window, const Criteria& criteria,
                          std::function<void()> then);

void runStatement(ui::Screen& window, const Criteria& criteria, std::string userName,
                  std::function<void(const Criteria&)> done);

} // namespace saldora::screens
