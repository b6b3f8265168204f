#pragma once
// The closing and the two listings through the report run, each with its files open for the run
// only. RelatorioFechamento runs modal to the Fechamento window; the listings have no window of
// their own and run modal to a hidden screen named after them, which goes when the run ends.
#include "reports/listings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace saldora::ui {
class Screen;
}

namespace saldora::screens {

// RelatorioFechamento over CADMOV1 for the date `data1`; `done` when the run has ended.
void runClosing(ui::Screen& window, int32_t data1, std::string userName,
                std::function<void()> done);
// RelatorioFiliais (CADFIL1) or RelatorioContas (TABMOV1).
void runListing(report::Listing::Kind kind, std::string userName);

} // namespace saldora::screens
