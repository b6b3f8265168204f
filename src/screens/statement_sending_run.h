#pragma once
// What the "Enviar Extratos" window's OK runs, modal to that window: both preparation passes,
// then one PDF per client of the range in the progress window ("Preparando Extratos"), then each
// client's PDF sent by e-mail in the progress window ("Enviando Extratos", a line naming the
// client being sent; the send itself runs off the GUI thread, so "Cancela" answers at once and
// stops before the next client), and at the end the list of every client with what became of
// its statement. `done` gets the criteria as the statement leaves them (a blank first client
// filled in).
#include "data/globals.h"
#include "screens/enviar_extratos.h"

#include <functional>
#include <string>

namespace saldora::screens {

void runStatementSending(ui::Screen& window, const Criteria& criteria, SendingChoices choices,
                         std::string userName, std::string programFolder,
                         std::function<void(const Criteria&)> done);

// The last run's list (for tests): one line per client, "CODE\tName\tE-mail\tWhat became of it".
std::vector<std::string> lastSendingList();

} // namespace saldora::screens
