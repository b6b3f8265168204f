/*
 * Splits the statement into one PDF for each client. Statement fills lines_ on each step, and
 * print walks them. Every client header line ends the previous client and starts a new
 * ReportWriter over a cleared page store, so each client's pages are numbered on their own.
 * endClient uses the options to decide whether to skip the client; otherwise it writes the PDF
 * under a unique name. Either way the client is queued for takeEnded. finish must follow the last
 * step so the last client is ended.
 */
#include "reports/client_statements.h"

#include "data/files.h"
#include "data/text.h"
#include "reports/statement_layout.h"

#include <cstdio>

namespace saldora::report {
namespace {

std::string dateForName(int32_t day, const char* blank) {
    // A zero day counts as blank and takes the given word. Otherwise the slashes of dd/mm/aaaa
    // become dashes, because "/" cannot appear in a file name.
    if (day == 0) return blank;
    const std::string shown = pictured(parsedPicture("@d06"), int64_t{day}); // dd/mm/aaaa
    std::string name;
    for (char c : shown) name += c == '/' ? '-' : c;
    return name;
}

std::string trimmed(std::string_view text) {
    const size_t from = text.find_first_not_of(' ');
    // An all-blank text gives an empty string; otherwise blanks are cut from both ends.
    return from == std::string_view::npos ? std::string() : std::string(fixed::clip(text.substr(from)));
}

} // namespace

std::string ClientStatementFile::balanceText() const {
    std::string shown = pictured(parsedPicture("@n-14.`2"), finalBalance);
    // For an all-blank text, erase with npos removes everything.
    shown.erase(0, shown.find_first_not_of(' '));
    return shown;
}

std::string clientStatementFileName(const std::string& clientCode, int32_t data1, int32_t data2) {
    std::string code;
    for (char c : cp1252::toUtf8(fixed::clip(clientCode))) {
        // Control bytes, path separators, the other characters listed, and spaces become "_". The
        // check runs on the UTF-8 bytes, and bytes of 0x80 or more are kept.
        const bool forbidden = static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' ||
                               c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                               c == '>' || c == '|' || c == ' ';
        code += forbidden ? '_' : c;
    }
    // An empty code, or one beginning with ".", gets a leading "_": an empty code becomes "_".
    if (code.empty() || code[0] == '.') code.insert(code.begin(), '_');
    return std::string("RelatorioSaldora_") + code + "_" + dateForName(data1, "inicio") + "_" +
           dateForName(data2, "fim") + ".pdf";
}

ClientStatements::ClientStatements(store::Database& cadfil1, store::Database& cadmov1,
                                   store::Database& tabmov1, Criteria criteria, RunInfo run,
                                   ClientStatementOptions options)
    : cadfil1_(cadfil1), statement_(cadfil1, cadmov1, tabmov1, std::move(criteria)),
      run_(std::move(run)), options_(std::move(options)) {}

ClientStatements::~ClientStatements() = default;

Result<bool> ClientStatements::step(int records) {
    // Lines are printed after every step, even when the selection is exhausted. A printing error
    // is returned in place of the read result.
    auto more = statement_.step(records, lines_);
    if (Status printed = print(); !printed) return printed.error();
    return more;
}

Status ClientStatements::finish() {
    statement_.finish(lines_);
    if (Status printed = print(); !printed) return printed;
    return endClient();
}

std::vector<ClientStatementFile> ClientStatements::takeEnded() {
    std::vector<ClientStatementFile> ended;
    ended.swap(ended_);
    return ended;
}

Status ClientStatements::print() {
    for (const StatementLine& line : lines_) {
        if (line.kind == StatementLine::Kind::ClientHeader) {
            // Ending the previous client can fail while its PDF is written. In that case the
            // remaining lines are dropped and the error is returned.
            if (Status ended = endClient(); !ended) {
                lines_.clear();
                return ended;
            }
            startClient(line);
        } else if (line.kind == StatementLine::Kind::Detail) {
            // A detail line with no account is a day balance and sets the balance at the end; any
            // other detail line is a posting.
            if (line.account.empty()) current_.finalBalance = line.balance; // a day balance
            else current_.hadPostings = true;
        }
        writer_->print(statementBand(line));
    }
    lines_.clear();
    return {};
}

void ClientStatements::startClient(const StatementLine& header) {
    current_ = {};
    current_.clientCode = header.clientCode;
    current_.clientName = header.clientName;
    current_.finalBalance = header.saldoAnterior;
    store::Cursor clients(cadfil1_, files::Cadfil1::table(),
                          *files::Cadfil1::table().key("FIL1:KEY_CADFIL"));
    clients.setFirstBatch(1);
    // The seek can land on a later code, so the code is compared again ignoring case. The e-mail
    // stays empty when the codes differ.
    clients.seekAtOrAfter({header.clientCode});
    if (auto c = clients.next(); c && *c) {
        const auto client = fromRecord<files::Cadfil1>(**c);
        if (cp1252::compareNoCase(client.codfil, header.clientCode) == 0)
            current_.email = trimmed(client.email);
    }
    pages_.clear();
    // The page-header callback captures this, so the writer is held by this object and is reset
    // when its client ends.
    writer_ = std::make_unique<ReportWriter>(pages_, PageSize{}, Margins{}, [this](int page) {
        return statementPageHeader(run_, page);
    });
}

Status ClientStatements::endClient() {
    // With no client started there is nothing to end, so the first header and a finish without
    // lines return success.
    if (!writer_) return {};
    writer_->endReport();
    writer_.reset();
    ClientStatementFile ended = std::move(current_);
    current_ = {};
    ended.pages = pages_.count();
    // Skipping is decided after the pages are laid out. A skipped client gets no file but is still
    // reported through takeEnded.
    ended.skipped = (options_.skipWithoutPostings && !ended.hadPostings) ||
                    (options_.skipZeroBalance && ended.finalBalance.cents() == 0);
    if (!ended.skipped) {
        if (!pages_.status()) return pages_.status();
        ended.path = options_.folder + "/" + fileName(ended.clientCode);
        if (Status written = writePdf(pages_, PageSize{}, ended.path, options_.output); !written)
            return written;
    }
    pages_.clear();
    ended_.push_back(std::move(ended));
    return {};
}

std::string ClientStatements::fileName(const std::string& clientCode) {
    const Criteria& c = statement_.criteria();
    const std::string name = clientStatementFileName(clientCode, c.data1, c.data2);
    // Codes that differ only in case, or in characters a name cannot hold, get a number.
    std::string chosen = name;
    auto folded = [](std::string name) {
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return name;
    };
    // Names are compared with ASCII letters upper-cased, and a repeated name gets "_2", "_3" and
    // so on before ".pdf". After "c1", the code "C1" gets RelatorioSaldora_C1_inicio_fim_2.pdf.
    for (int n = 2; !namesUsed_.insert(folded(chosen)).second; ++n)
        chosen = name.substr(0, name.size() - 4) + "_" + std::to_string(n) + ".pdf";
    return chosen;
}

} // namespace saldora::report
