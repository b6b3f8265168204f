#pragma once
// One client's turn in a run that e-mails the statements of a period: what the window lists for
// the client. Runs one client per call, so that a progress window can drive it.
#include "mailing/sent_record.h"
#include "mailing/statement_mail.h"

#include <string>

namespace saldora::mailing {

enum class Outcome {
    Sent,
    SentNotRecorded, // the server took it, but the record could not be written: a repeat resends
    AlreadySent,     // in the record for the period; skipped unless sending again on purpose
    NoAddress,
    InvalidAddress,
    Failed,          // the detail says why; the run goes on with the next client
};

struct ClientOutcome {
    Outcome outcome = Outcome::Failed;
    std::string detail; // the error, in Portuguese
};

// Skips a client whose statement of the period is in the record, unless `sendAgain`; otherwise
// sends it (to the address without its surrounding blanks) and records it at once.
ClientOutcome sendStatement(MailSender& sender, SentRecord& record, const StatementMail& mail,
                            bool sendAgain = false);

// Whether the client has its statement: sent now (recorded or not) or before.
bool delivered(const ClientOutcome& outcome);

// A run's sending, client after client (one at a time, from any one thread at a time). Once a
// message went but could not be recorded, nothing more is sent: a repeated run would send every
// later message twice.
class StatementSending {
  public:
    StatementSending(const MailSettings& settings, const std::string& programFolder,
                     bool sendAgain);
    ClientOutcome send(const StatementMail& mail);

  private:
    MailSender sender_;
    SentRecord record_;
    bool sendAgain_;
    bool unrecorded_ = false;
};

// "Enviado", "Já enviado", "Sem e-mail", "Endereço inválido", "Não enviado: ..." for the list.
std::string outcomeText(const ClientOutcome& outcome);

} // namespace saldora::mailing
