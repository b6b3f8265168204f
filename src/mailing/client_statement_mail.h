#pragma once
// A client's statement file of a run cut per client, as the message that carries it: the address,
// the names and the balance in UTF-8, and the period as the record of what was sent keeps it.
#include "data/globals.h"
#include "mailing/statement_mail.h"
#include "reports/client_statements.h"

#include <string>

namespace saldora::mailing {

// "01/11/2026 a 30/11/2026" (a blank date stays blank).
std::string periodText(const Criteria& criteria);

StatementMail statementMail(const report::ClientStatementFile& file, const Criteria& criteria);

} // namespace saldora::mailing
