/*
 * Loads, saves and checks the statement mail settings kept in the program folder's settings file.
 * load starts from the defaults and overrides them with the file's values, failing on a port or
 * timeout that is set but is not a number in range. save first makes sure every text converts to
 * CP1252, then writes the server section and after it the message section. check says whether the
 * settings can send at all, and encodeBody and decodeBody turn the body's line breaks into the
 * escape an INI value holds and back.
 */
#include "mailing/mail_settings.h"

#include "data/file_names.h"
#include "data/ini.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "mailing/statement_mail.h"

#include <charconv>
#include <optional>

namespace saldora::mailing {
namespace keys = settings::extratos;

namespace {

// Only spaces and tabs are trimmed.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole number within [low, high], or nothing.
std::optional<int> number(std::string_view text, int low, int high) {
    text = trimmed(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

} // namespace

// Server and sender stay empty so check refuses until they are set; port and timeout keep their
// member defaults.
MailSettings MailSettings::defaults() {
    MailSettings s;
    s.subject = "Extrato de conta corrente - {periodo}";
    s.body = "Prezado(a) {cliente},\n"
             "\n"
             "Segue em anexo o extrato da sua conta corrente (código {codigo}) referente ao "
             "período de {periodo}.\n"
             "Saldo final: {saldo}.\n"
             "\n"
             "Atenciosamente,\n";
    return s;
}

// Backslashes are doubled so decodeBody can tell them from the break escape, and LF, CR LF and a
// lone CR each become the two characters backslash and n. For example, a body of "a", CR LF, "b"
// is stored as a, backslash, n, b.
std::string encodeBody(std::string_view body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue; // CR LF: one break
        else if (c == '\r') out += "\\n";
        else out += c;
    }
    return out;
}

// A backslash followed by n or N becomes a line break, and a doubled backslash becomes one
// backslash. Any other backslash is kept, so a text like C:\temp reads back unchanged.
std::string decodeBody(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 'N')) {
            out += '\n';
            ++i;
        } else if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Server and sender are trimmed, while user, password, CA file and sender name keep their spaces
// as read.
Result<MailSettings> MailSettings::load(const std::string& programFolder) {
    const std::string file = file_names::resolveIn(programFolder, keys::fileName);
    MailSettings s = defaults();
    s.server = std::string(trimmed(ini::read(file, keys::server)));
    s.user = ini::read(file, keys::user);
    s.password = ini::read(file, keys::password);
    s.caFile = ini::read(file, keys::caFile);
    s.sender = std::string(trimmed(ini::read(file, keys::sender)));
    s.senderName = ini::read(file, keys::senderName);
    // A subject or body that is blank after trimming leaves the default text in place.
    if (auto subject = ini::read(file, keys::subject); !trimmed(subject).empty()) s.subject = subject;
    if (auto body = ini::read(file, keys::body); !trimmed(body).empty()) s.body = decodeBody(body);

    const std::string port = ini::read(file, keys::port);
    // A blank port keeps 587. A non-blank port that is not a number from 1 to 65535 fails the
    // whole load, and the timeout works the same way with 1 to 3600.
    if (auto n = number(port, 1, 65535)) s.port = *n;
    else if (!trimmed(port).empty())
        return Error{1, "Porta inválida em " + std::string(keys::fileName) + ": \"" + port +
                            "\" (de 1 a 65535)."};
    const std::string timeout = ini::read(file, keys::timeout);
    if (auto n = number(timeout, 1, 3600)) s.timeoutSeconds = *n;
    else if (!trimmed(timeout).empty())
        return Error{1, "Tempo limite inválido em " + std::string(keys::fileName) + ": \"" +
                            timeout + "\" (de 1 a 3600 segundos)."};
    return s;
}

Status MailSettings::save(const std::string& programFolder) const {
    const std::string file = file_names::resolveIn(programFolder, keys::fileName);
    // Both sections or neither: a value the file cannot hold stops the save before any write.
    for (const auto& [key, value] :
         {std::pair{keys::server.key, std::string_view(this->server)}, {keys::user.key, user},
          {keys::password.key, password}, {keys::caFile.key, caFile}, {keys::sender.key, sender},
          {keys::senderName.key, senderName}, {keys::subject.key, subject}, {keys::body.key, body}})
        if (auto text = cp1252::fromUtf8(value); !text)
            return Error{1, std::string(key) + ": " + text.error().text};
    // The server section is written first, and a failure there stops before the message section.
    // The port and timeout go as decimal text, and the body goes in encoded form.
    Status server = ini::write(file, keys::server.section,
                               {{keys::server.key, this->server},
                                {keys::port.key, std::to_string(port)},
                                {keys::user.key, user},
                                {keys::password.key, password},
                                {keys::timeout.key, std::to_string(timeoutSeconds)},
                                {keys::caFile.key, caFile}});
    if (!server) return server;
    return ini::write(file, keys::sender.section,
                      {{keys::sender.key, sender},
                       {keys::senderName.key, senderName},
                       {keys::subject.key, subject},
                       {keys::body.key, encodeBody(body)}});
}

// Checks run in order and the first failure is returned. A server holding a space, tab, slash,
// colon or @ is refused, which rules out a URL or host:port. The timeout only has to be positive
// here, while load also caps it at 3600.
Status MailSettings::check() const {
    if (trimmed(server).empty())
        return Error{1, "Informe o servidor de e-mail (Endereco em EXTRATOS.INI)."};
    if (server.find_first_of(" \t/:@") != std::string::npos)
        return Error{1, "Servidor de e-mail inválido: \"" + server +
                            "\" (informe só o nome, como smtp.exemplo.com.br)."};
    if (port < 1 || port > 65535) return Error{1, "Porta inválida: " + std::to_string(port) + "."};
    if (timeoutSeconds < 1) return Error{1, "Tempo limite inválido."};
    if (trimmed(sender).empty())
        return Error{1, "Informe o e-mail do remetente (Remetente em EXTRATOS.INI)."};
    if (!plausibleAddress(sender))
        return Error{1, "E-mail do remetente inválido: \"" + sender + "\"."};
    return {};
}

} // namespace saldora::mailing
