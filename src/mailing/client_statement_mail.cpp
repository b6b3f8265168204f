/*
 * Turns a client's statement file and the run's criteria into the mail that carries it. The file's
 * CP1252 texts are converted to UTF-8, the period is the two criteria dates joined by " a ", and
 * the PDF path is passed unchanged.
 */
#include "mailing/client_statement_mail.h"

#include "data/text.h"
#include "reports/band_items.h"

namespace saldora::mailing {

std::string periodText(const Criteria& criteria) {
    auto shown = [](int32_t day) {
        // A zero date shows as empty, so a run with no start date reads " a " followed by the end
        // date.
        return day == 0 ? std::string()
                        : report::pictured(report::parsedPicture("@d06"), int64_t{day});
    };
    return shown(criteria.data1) + " a " + shown(criteria.data2);
}

StatementMail statementMail(const report::ClientStatementFile& file, const Criteria& criteria) {
    StatementMail mail;
    mail.to = cp1252::toUtf8(file.email);
    mail.clientCode = cp1252::toUtf8(file.clientCode);
    mail.clientName = cp1252::toUtf8(file.clientName);
    mail.period = periodText(criteria);
    mail.balance = cp1252::toUtf8(file.balanceText());
    mail.pdfPath = file.path;
    return mail;
}

} // namespace saldora::mailing
