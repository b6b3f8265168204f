#pragma once
// One client's statement as an e-mail message, and the sender that hands messages to the SMTP
// server of the settings.
#include "data/result.h"
#include "mailing/mail_settings.h"

#include <memory>
#include <string>
#include <string_view>

namespace saldora::mailing {

struct StatementMail {
    std::string to;                     // the client's address (trimmed)
    std::string clientCode, clientName; // trimmed
    std::string period;                 // "01/11/2026 a 30/11/2026"
    std::string balance;                // "1.234,56" as the statement prints it
    std::string pdfPath;                // the file attached, under its own file name
};

// One simple rule, so that a client is listed as having an invalid address without a try: one
// "@" with something before it, a domain with a dot inside it, no blanks, controls or characters
// outside ASCII, nothing of < > ( ) [ ] , ; : \ ", at most 254 characters.
bool plausibleAddress(std::string_view address);

// Subject or body with the fields {cliente}, {codigo}, {periodo} and {saldo} filled in; each
// field once, so that a name holding "{saldo}" stays as it is.
std::string fillFields(std::string_view text, const StatementMail& mail);

// The message as it goes, CR LF line ends: From (with the sender's name), To, Subject (RFC 2047
// words when not ASCII), Date, Message-ID and MIME-Version; a UTF-8 text/plain body and the PDF
// as an application/pdf attachment, both base64. An error when the PDF cannot be read.
Result<std::string> composeMessage(const MailSettings& settings, const StatementMail& mail);

// One SMTP connection kept for a run of messages (STARTTLS when the server offers it, login when
// a user is set); after a failure the next message starts a new connection. Blocking: it runs off
// the GUI thread. The password never appears in an error text.
class MailSender {
public:
    explicit MailSender(MailSettings settings);
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // Sends one message; the error says in Portuguese what failed (the settings, the address, the
    // file, the connection, the login, the secure connection, the recipient refused or the
    // message refused, with the server's answer).
    Status send(const StatementMail& mail);

private:
    struct Connection;
    MailSettings settings_;
    std::unique_ptr<Connection> connection_;
};

} // namespace saldora::mailing
