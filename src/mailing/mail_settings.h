#pragma once
// The settings of the statements' e-mail, in EXTRATOS.INI of the program folder:
//   [Servidor] Endereco, Porta, Usuario, Senha, TempoLimite (seconds), ArquivoCA
//   [Mensagem] Remetente, NomeRemetente, Assunto, Corpo
// Subject and body take the fields {cliente}, {codigo}, {periodo} and {saldo}. An INI value holds
// no line break: in Corpo the two characters "\n" stand for one, and "\\" for a backslash.
// A blank Assunto or Corpo stands for the program's text.
#include "data/result.h"

#include <string>
#include <string_view>

namespace saldora::mailing {

struct MailSettings {
    std::string server;             // host name, e.g. "smtp.exemplo.com.br"
    int port = 587;
    std::string user, password;     // blank user: no login
    std::string sender, senderName; // the From address and the name shown with it
    std::string subject, body;      // with the fields above; the body's lines end in '\n'
    int timeoutSeconds = 30;        // connecting and each answer of the server
    std::string caFile;             // blank: the system's authorities check the certificate

    static MailSettings defaults();
    // A missing file gives the defaults; a value that is no number where one is due, an error.
    static Result<MailSettings> load(const std::string& programFolder);
    Status save(const std::string& programFolder) const;
    // Why these settings cannot send, in Portuguese; ok when they can.
    Status check() const;
};

// The body as Corpo holds it, and back.
std::string encodeBody(std::string_view body);
std::string decodeBody(std::string_view value);

} // namespace saldora::mailing
