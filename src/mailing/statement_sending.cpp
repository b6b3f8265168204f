/*
 * Takes one client's statement through the address checks, the sent record and the sender, and
 * turns the result into a ClientOutcome and its text for the list. StatementSending keeps one
 * sender and one record for a whole run. After the first SentNotRecorded it refuses every later
 * client.
 */
#include "mailing/statement_sending.h"

namespace saldora::mailing {

ClientOutcome sendStatement(MailSender& sender, SentRecord& record, const StatementMail& given,
                            bool sendAgain) {
    StatementMail mail = given;
    const size_t first = mail.to.find_first_not_of(" \t");
    if (first == std::string::npos) return {Outcome::NoAddress, {}};
    mail.to = mail.to.substr(first, mail.to.find_last_not_of(" \t") + 1 - first);
    if (!plausibleAddress(mail.to))
        return {Outcome::InvalidAddress, "Endereço de e-mail inválido: \"" + mail.to + "\"."};
    if (!sendAgain) {
        // When the record cannot be read, nobody knows whether it went: nothing is sent.
        Result<bool> sent = record.wasSent(mail.period, mail.clientCode);
        if (!sent) return {Outcome::Failed, sent.error().text};
        if (*sent) return {Outcome::AlreadySent, {}};
    }
    // A failed send records nothing, so a repeated run tries that client again.
    if (Status ok = sender.send(mail); !ok) return {Outcome::Failed, ok.error().text};
    // The record is written only after the server accepted the message.
    if (Status ok = record.markSent(mail.period, mail.clientCode, mail.to); !ok)
        return {Outcome::SentNotRecorded, ok.error().text};
    return {Outcome::Sent, {}};
}

bool delivered(const ClientOutcome& o) {
    // AlreadySent counts as delivered: the client got the statement in an earlier run.
    return o.outcome == Outcome::Sent || o.outcome == Outcome::SentNotRecorded ||
           o.outcome == Outcome::AlreadySent;
}

StatementSending::StatementSending(const MailSettings& settings, const std::string& programFolder,
                                   bool sendAgain)
    : sender_(settings), record_(programFolder), sendAgain_(sendAgain) {}

ClientOutcome StatementSending::send(const StatementMail& mail) {
    // Once set, every later client is reported as Failed without being tried, for as long as this
    // object lives.
    if (unrecorded_) return {Outcome::Failed, "o registro dos envios não pôde ser gravado."};
    ClientOutcome o = sendStatement(sender_, record_, mail, sendAgain_);
    if (o.outcome == Outcome::SentNotRecorded) unrecorded_ = true;
    return o;
}

std::string outcomeText(const ClientOutcome& o) {
    switch (o.outcome) {
    case Outcome::Sent: return "Enviado";
    case Outcome::SentNotRecorded: return "Enviado, mas não registrado: " + o.detail;
    case Outcome::AlreadySent: return "Já enviado";
    case Outcome::NoAddress: return "Não enviado: cliente sem e-mail";
    case Outcome::InvalidAddress: return "Não enviado: endereço inválido";
    case Outcome::Failed: return "Não enviado: " + o.detail;
    }
    // Reached only for a value outside the enumerators; the text is then empty.
    return {};
}

} // namespace saldora::mailing
