/*
 * Sends one statement mail over SMTP with libcurl and keeps the curl handle between messages so
 * the connection can be reused. send checks the settings and the address, composes the message,
 * sets the handle's options for this message, and performs the transfer, with supply feeding the
 * message text. During the transfer, traceExchange records the last SMTP command verb and the
 * server's last full reply. On failure the handle is dropped, and the curl code, reply code and
 * command together choose a Portuguese error text with the password masked.
 */
#include "mailing/statement_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace saldora::mailing {

namespace {

// What the server last answered to which command, for the error texts.
struct ServerTrace {
    std::string lastCommand; // its verb only: an AUTH line's arguments hold the credentials
    std::string lastReply;   // its lines, the whole of the latest answer
    bool replyEnded = false; // "250 ..." ends an answer, "250-..." goes on
    bool quitting = false; // the engine closes after a failure: what it was is in the above
};

// Read position in the composed message. It points at the string send holds, which outlives
// curl_easy_perform.
struct Upload {
    const std::string* message;
    size_t sent = 0;
};

// curl's read callback. It copies at most size*count bytes from where the last call stopped, and
// returning 0 at the end tells curl the upload is over. For example, a 10000-byte message read
// through 4096-byte buffers goes out as 4096, 4096, 1808, then 0.
size_t supply(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, u->message->size() - u->sent);
    std::memcpy(buffer, u->message->data() + u->sent, n);
    u->sent += n;
    return n;
}

// Only these verbs start a new exchange in the trace; QUIT is handled on its own.
bool isCommand(std::string_view verb) {
    for (std::string_view c : {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET",
                               "NOOP"})
        if (verb == c) return true;
    return false;
}

// Outgoing header lines update the command and incoming ones update the reply. Other info types,
// such as data, are ignored, and 0 is returned each time so the transfer goes on.
int traceExchange(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* c = static_cast<ServerTrace*>(user);
    std::string_view text(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        // The verb ends at the first space, colon or line end. So "MAIL FROM:<...>" records
        // "MAIL", and "AUTH PLAIN ..." records only "AUTH".
        const std::string_view verb = text.substr(0, text.find_first_of(" :\r\n"));
        // From QUIT on nothing is recorded, so the reply to the failing command survives the
        // closing exchange.
        if (verb == "QUIT") c->quitting = true;
        else if (isCommand(verb) && !c->quitting) { // anything else is a line of a login exchange
            c->lastCommand = verb;
            c->lastReply.clear();
            c->replyEnded = false;
        }
    } else if (type == CURLINFO_HEADER_IN && !c->quitting) {
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
        if (c->replyEnded) c->lastReply.clear(); // a second answer to one command: after DATA
        if (!c->lastReply.empty()) c->lastReply += ' ';
        c->lastReply += text;
        // A line ends the answer unless its fourth character is '-', and a line shorter than four
        // characters also ends it.
        c->replyEnded = text.size() < 4 || text[3] != '-';
    }
    return 0;
}

// Takes the first three characters as a number when the reply starts with a digit, and 0
// otherwise, which none of the ">= 400" tests in send matches.
int replyCode(const std::string& reply) {
    return reply.size() >= 3 && std::isdigit(static_cast<unsigned char>(reply[0]))
               ? std::stoi(reply.substr(0, 3))
               : 0;
}

} // namespace

// The engine's handle, kept from one message to the next so that its connection is reused.
struct MailSender::Connection {
    // Null when curl cannot make a handle; send then drops the Connection and reports that sending
    // could not start.
    CURL* curl = curl_easy_init();
    ServerTrace trace;
    ~Connection() {
        if (curl) curl_easy_cleanup(curl); // says QUIT on a connection still open
    }
};

// curl_global_init runs once per process, however many senders are made.
MailSender::MailSender(MailSettings settings) : settings_(std::move(settings)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

MailSender::~MailSender() = default;

Status MailSender::send(const StatementMail& mail) {
    // Every failure text goes through this, so each occurrence of the password in a server reply
    // or curl's text shows as "****".
    const auto withoutPassword = [this](std::string text) -> Status {
        const std::string& p = settings_.password;
        if (!p.empty())
            for (size_t at; (at = text.find(p)) != std::string::npos;) text.replace(at, p.size(), "****");
        return Error{1, text};
    };
    // Settings, address and message are all checked before any connection is opened.
    if (Status ok = settings_.check(); !ok) return ok;
    if (!plausibleAddress(mail.to)) return Error{1, "Endereço de e-mail inválido: \"" + mail.to + "\"."};
    Result<std::string> message = composeMessage(settings_, mail);
    if (!message) return message.error();

    // The handle is made on the first send and kept as long as sends succeed.
    if (!connection_) connection_ = std::make_unique<Connection>();
    Connection& c = *connection_;
    if (!c.curl) {
        connection_.reset();
        return Error{1, "O envio de e-mail não pôde ser iniciado."};
    }
    CURL* curl = c.curl;
    const std::string server = settings_.server + ":" + std::to_string(settings_.port);
    const std::string url = "smtp://" + server;
    const std::string from = "<" + settings_.sender + ">";
    // curl keeps only a pointer to this list, so the option is cleared after the transfer, before
    // the list is freed when send returns.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> to(
        curl_slist_append(nullptr, ("<" + mail.to + ">").c_str()), curl_slist_free_all);
    Upload upload{&*message};
    // errorText lives on this stack frame, so the option is reset after perform. An empty buffer
    // falls back to curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = {};
    const long seconds = settings_.timeoutSeconds;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // CURLUSESSL_TRY upgrades with STARTTLS when the server offers it and goes on unencrypted when
    // it does not.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
    // Credentials are set only when a user is given, so a blank user sends without logging in.
    if (!settings_.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, to.get());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, supply);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message->size()));
    // One value bounds connecting, each server answer and, with the speed limit, a stalled
    // transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L); // a transfer stalled that long ends
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L); // feeds the trace, which prints nothing
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, traceExchange);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &c.trace);
    // The trace is reset for each message so that an error never reports an earlier message's
    // exchange.
    c.trace = {};

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // On success the connection stays open for the next message.
    if (rc == CURLE_OK) return {};

    const std::string engine = *errorText ? errorText : curl_easy_strerror(rc);
    // The reply and command are copied before the reset destroys the Connection that holds the
    // trace.
    const std::string reply = c.trace.lastReply, command = c.trace.lastCommand;
    connection_.reset(); // the next message starts a new connection
    const int code = replyCode(reply);
    // curl codes that name the failure are handled first. Otherwise, a 4xx or 5xx reply to the
    // last command says which step the server refused; for example, "550 ..." after RCPT reports
    // the recipient.
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return withoutPassword("Servidor de e-mail não encontrado: " + settings_.server + ".");
    case CURLE_COULDNT_CONNECT:
        return withoutPassword("Não foi possível conectar ao servidor de e-mail " + server + " (" +
                               engine + ").");
    case CURLE_LOGIN_DENIED:
        return withoutPassword("O servidor de e-mail recusou o usuário ou a senha" +
                               (reply.empty() ? std::string(".") : ": " + reply));
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return withoutPassword("Falha na conexão segura com o servidor de e-mail " + server + " (" +
                               engine + ").");
    default:
        break;
    }
    if (code >= 400 && command == "RCPT")
        return withoutPassword("O servidor de e-mail recusou o destinatário " + mail.to + ": " + reply);
    if (code >= 400 && command == "MAIL")
        return withoutPassword("O servidor de e-mail recusou o remetente " + settings_.sender + ": " +
                               reply);
    if (code >= 400 && command == "DATA")
        return withoutPassword("O servidor de e-mail recusou a mensagem: " + reply);
    if (code >= 400 && command == "AUTH")
        return withoutPassword("O servidor de e-mail recusou o usuário ou a senha: " + reply);
    // A timeout with no refusing reply to a known command reports the server as silent. Any
    // remaining refusal, and finally a broken connection, fall to the last two texts.
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return withoutPassword("O servidor de e-mail " + server + " não respondeu a tempo.");
    if (code >= 400)
        return withoutPassword("O servidor de e-mail recusou o envio: " + reply);
    return withoutPassword("A conexão com o servidor de e-mail " + server + " foi interrompida (" +
                           engine + ").");
}

} // namespace saldora::mailing
