/*
 * Builds one client's statement e-mail as a single string ready for SMTP. composeMessage reads the
 * whole PDF, fills the subject and body with fillFields, and writes the headers and then a
 * multipart/mixed body. The body has a text part and a PDF part, both base64 in 76-character CR LF
 * lines. The helpers in the anonymous namespace keep header text on one line, and switch to RFC
 * 2047 encoded words or RFC 2231 percent-encoding when text is not plain ASCII. plausibleAddress
 * stands apart and is checked before a message is sent.
 */
#include "mailing/statement_mail.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace saldora::mailing {
namespace {

// The standard base64 alphabet, indexed by a 6-bit value.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Only whole groups of three bytes are handled here. For 5 bytes, one group covers bytes 0 to
    // 2, then i is 3, and since 3 + 2 is not below 5 the two bytes left go to the padding branch.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        // v holds 24 bits, so v >> 18 is already below 64 and needs no mask.
        out += {kAlphabet[v >> 18], kAlphabet[v >> 12 & 63], kAlphabet[v >> 6 & 63], kAlphabet[v & 63]};
    }
    // One byte left gives two characters and "==", two bytes give three and "=". Empty input, or a
    // length that is a multiple of three, adds nothing.
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kAlphabet[v >> 18], kAlphabet[v >> 12 & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += {kAlphabet[v >> 18], kAlphabet[v >> 12 & 63], kAlphabet[v >> 6 & 63], '='};
    }
    return out;
}

// Base64 in lines of 76 characters, each ended by CR LF.
std::string base64Lines(std::string_view bytes) {
    const std::string encoded = base64(bytes);
    std::string out;
    // substr clamps at the end, so the last line may be shorter. Empty input gives an empty string
    // with no CR LF.
    for (size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A header's text on one line: a line break or control from a record never starts a header.
std::string oneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

// RFC 2047 words of at most 39 bytes of text each (whole UTF-8 characters), so that a header line
// holding one stays within 78 characters; folded onto continuation lines.
std::string encodedWords(std::string_view text, std::string_view separator = "\r\n ") {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // 39 bytes encode to 52 base64 characters; with the 12 of "=?UTF-8?B?" and "?=", one word
        // is 64 characters.
        size_t end = std::min(text.size(), i + 39);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // The separator goes before every word but the first. The default CR LF and space fold the
        // header; the attachment name passes a plain space because it sits inside quotes.
        if (!out.empty()) out += separator;
        out += "=?UTF-8?B?" + base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// Header text: as it stands when plain ASCII, else encoded words.
std::string headerText(std::string_view text) {
    const std::string line = oneLine(text);
    // ASCII text that holds "=?" is still encoded, so a reader cannot take part of it for an
    // encoded word.
    if (isAscii(line) && line.find("=?") == std::string::npos) return line;
    return encodedWords(line);
}

std::string quotedString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string percentEncoded(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        // For example, a space becomes %20 and "é" (bytes C3 A9) becomes %C3%A9.
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') out += static_cast<char>(c);
        else out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// "Sun, 13 Dec 2026 04:15:00 -0300": the names in English whatever the process's locale.
std::string rfcDate(std::time_t now) {
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    // localtime_r and tm_gmtoff are POSIX and BSD/glibc extensions. The offset is in minutes:
    // -10800 seconds gives -180, printed as "-0300".
    localtime_r(&now, &t);
    const long offset = t.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[t.tm_wday],
                  t.tm_mday, months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

std::string randomHex(int digits) {
    // Each thread has its own engine, seeded once. Each hex digit takes the low four bits of one
    // draw.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < digits; ++i) out += hex[engine() & 15];
    return out;
}

// CR LF after every line, whatever the line ends were.
std::string crlfLines(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR LF pair, a lone CR and a lone LF each become one CR LF, so "a\rb\nc" gives
        // "a\r\nb\r\nc". No line end is added after the last line.
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

bool plausibleAddress(std::string_view a) {
    if (a.empty() || a.size() > 254) return false;
    for (unsigned char c : a)
        if (c <= ' ' || c >= 0x7f || std::string_view("<>()[],;:\\\"").find(static_cast<char>(c)) !=
                                         std::string_view::npos)
            return false;
    const size_t at = a.find('@');
    if (at == 0 || at == std::string_view::npos || a.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view domain = a.substr(at + 1);
    const size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.' &&
           domain.find("..") == std::string_view::npos;
}

std::string fillFields(std::string_view text, const StatementMail& mail) {
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"{cliente}", &mail.clientName},
        {"{codigo}", &mail.clientCode},
        {"{periodo}", &mail.period},
        {"{saldo}", &mail.balance}};
    std::string out;
    size_t i = 0;
    // A filled value goes to out and is never scanned again. A "{" that starts no known field is
    // copied as one byte.
    while (i < text.size()) {
        bool filled = false;
        if (text[i] == '{')
            for (const auto& [name, value] : fields)
                if (text.substr(i, name.size()) == name) {
                    out += *value;
                    i += name.size();
                    filled = true;
                    break;
                }
        if (!filled) out += text[i++];
    }
    return out;
}

Result<std::string> composeMessage(const MailSettings& settings, const StatementMail& mail) {
    std::ifstream in(mail.pdfPath, std::ios::binary);
    if (!in.is_open()) return Error{1, "Arquivo do extrato não encontrado: " + mail.pdfPath};
    // Reads the whole file; bad() catches a read error, and an empty file is refused below.
    const std::string pdf{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return Error{1, "Não foi possível ler o arquivo do extrato: " + mail.pdfPath};
    if (pdf.empty()) return Error{1, "O arquivo do extrato está vazio: " + mail.pdfPath};

    const std::string fileName = oneLine(std::filesystem::path(mail.pdfPath).filename().string());
    // Base64 lines never contain "_", so no line of either part can match this boundary.
    const std::string boundary = "=_saldora_" + randomHex(24);
    // With no "@" in the sender, find gives npos, and npos + 1 wraps to 0, so the whole sender is
    // used.
    const std::string domain = settings.sender.substr(settings.sender.find('@') + 1);
    const std::time_t now = std::time(nullptr);

    std::string m;
    m += "From: ";
    if (!settings.senderName.empty())
        m += (isAscii(settings.senderName) ? quotedString(oneLine(settings.senderName))
                                           : encodedWords(oneLine(settings.senderName))) +
             " ";
    m += "<" + settings.sender + ">\r\n";
    m += "To: <" + oneLine(mail.to) + ">\r\n";
    m += "Subject: " + headerText(fillFields(settings.subject, mail)) + "\r\n";
    m += "Date: " + rfcDate(now) + "\r\n";
    m += "Message-ID: <" + std::to_string(now) + "." + randomHex(16) + "@" + domain + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    m += "\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "\r\n";
    // Line ends are made CR LF before encoding, so the decoded text has canonical line ends.
    m += base64Lines(crlfLines(fillFields(settings.body, mail)));
    m += "--" + boundary + "\r\n";
    // A plain ASCII name goes in quoted parameters. Any other name gets encoded words in name= and
    // an RFC 2231 filename*.
    if (isAscii(fileName) && fileName.find('"') == std::string::npos) {
        m += "Content-Type: application/pdf; name=\"" + fileName + "\"\r\n";
        m += "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n";
    } else {
        m += "Content-Type: application/pdf; name=\"" + encodedWords(fileName, " ") + "\"\r\n";
        m += "Content-Disposition: attachment; filename*=UTF-8''" + percentEncoded(fileName) +
             "\r\n";
    }
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "\r\n";
    m += base64Lines(pdf);
    // The boundary with a trailing "--" closes the multipart body.
    m += "--" + boundary + "--\r\n";
    return m;
}

} // namespace saldora::mailing
