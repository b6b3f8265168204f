/*
 * Turns the chosen client fields into comma-separated lines and writes them to a file a step at a
 * time. exportableFields and exportableField fix which CADFIL1 fields may be chosen.
 * ExportLayout::of resolves each choice into a column holding its field index and format kind, and
 * parses pictures once. ClientExport creates the file, may write a header, and then on each step
 * reads records through a cursor, appends their lines to a buffer and flushes it, offering to
 * retry a failed write. exportClients makes the same calls without a window: start, step until
 * there is no more, then finish.
 */
#include "reports/client_export.h"

#include "data/field_text.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/message_service.h"
#include "data/picture.h"
#include "data/system_error.h"
#include "data/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace saldora::report {
namespace {

// "Não Pode ser Criado /tmp/x.csv|Erro #2 - Caminho não encontrado"
std::string fileFailure(const char* what, const std::string& path, int error) {
    return std::string(what) + path + "|Erro #" + std::to_string(error) + " - " +
           systemErrorText(error);
}

// What Windows-1252 cannot carry in a line of text: the five bytes it leaves undefined, and
// control characters, which would break the line.
bool writable(unsigned char c) {
    return c >= 0x20 && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

void tell(std::string text, Icon icon, std::string caption = {}) {
    messages().show(Message::withButtons(std::move(text), std::move(caption), icon, button::Ok));
}

// flush compares the answer from the message service with kInsiste to write again; any other
// answer stops the run.
const char* kWriteButtons = "&Insiste|A&borta";
constexpr int kInsiste = 1;

} // namespace

const std::vector<ExportField>& exportableFields() {
    static const std::vector<ExportField> fields = {
        {"FIL1:CODFIL", "@s15"},    {"FIL1:DESCRICAO", "@s30"}, {"FIL1:ENDERECO", "@s50"},
        {"FIL1:NUMERO", "@s5"},     {"FIL1:CIDADE", "@s30"},    {"FIL1:UF", "@s2"},
        {"FIL1:BAIRRO", "@s30"},    {"FIL1:CEP", "@s8"},        {"FIL1:Email", "@s50"},
        {"FIL1:Telefones", "@s50"}, {"FIL1:SLDATU", "@n10.2"},
    };
    return fields;
}

const ExportField* exportableField(std::string_view name) {
    // A match needs the names to be equal ignoring case and the given name to have no trailing
    // blanks, so "FIL1:UF " is refused.
    for (const ExportField& f : exportableFields())
        if (cp1252::compareNoCase(f.name, name) == 0 && name.size() == fixed::clip(name).size())
            return &f;
    return nullptr;
}

FormatKind formatKind(std::string_view format) {
    // Only the first character counts: "@s15" is a picture, "S..." or "s..." is text, "N..." or
    // "n..." is a number, and an empty format or any other first character is None.
    if (format.empty()) return FormatKind::None;
    switch (format[0]) {
    case '@':
        return FormatKind::Picture;
    case 'S':
    case 's':
        return FormatKind::Text;
    case 'N':
    case 'n':
        return FormatKind::Number;
    default:
        return FormatKind::None;
    }
}

std::string shownFormat(std::string_view format) {
    switch (formatKind(format)) {
    case FormatKind::Text:
        return "Alfa-num";
    case FormatKind::Number:
        return "Numérico";
    default:
        return cp1252::toUtf8(format);
    }
}

Status checkTypedFormat(std::string_view format) {
    // A blank format is accepted as meaning no change. Any other format must start with "@", and
    // its clipped text must parse; otherwise the parser's own error is returned.
    if (fixed::isBlank(format)) return {};
    if (format[0] != '@') return Error{1, "Formato deve começar com \"@\""};
    if (auto p = picture::parse(fixed::clip(format)); !p) return p.error();
    return {};
}

Result<ExportLayout> ExportLayout::of(const std::vector<ExportField>& fields) {
    const store::Table& t = files::Cadfil1::table();
    ExportLayout layout;
    for (const ExportField& f : fields) {
        if (!exportableField(f.name)) continue; // no field of the register: skipped
        // The field index from the CADFIL1 table is later used to index both each record's values
        // and the table's field descriptions.
        Column c{f.name, t.fieldIndex(f.name), formatKind(f.format), {}};
        const std::string where =
            "Formato de " + cp1252::toUtf8(f.name) + " (\"" + cp1252::toUtf8(f.format) + "\"): ";
        // One bad format fails the whole layout, so a run never starts with a column it cannot
        // write.
        if (c.kind == FormatKind::None)
            return Error{1, where + "deve começar com \"@\", \"S\" ou \"N\"."};
        if (c.kind == FormatKind::Picture) {
            auto p = picture::parse(fixed::clip(f.format));
            if (!p) return Error{1, where + p.error().text};
            c.picture = *p;
        }
        layout.columns_.push_back(std::move(c));
    }
    return layout;
}

std::string ExportLayout::header() const {
    std::string out;
    for (const Column& c : columns_) {
        if (!out.empty()) out += ',';
        out += '"';
        // Every name is padded to 50 characters inside its quotes, so each header cell is 52 bytes
        // long.
        out += fixed::pad(c.name, 50);
        out += '"';
    }
    out.resize(fixed::clip(out).size());
    return out;
}

Status ExportLayout::appendLine(const store::Record& client, std::string& out) const {
    // start marks where this client's line begins in the shared buffer. Any failure cuts the
    // buffer back to it, so earlier lines stay whole.
    const size_t start = out.size();
    const store::Table& t = client.table();
    bool first = true;
    for (const Column& c : columns_) {
        if (!first) out += ',';
        first = false;
        const store::Value& v = client[c.field];
        const store::Field& f = t.fields[c.field];
        const size_t valueStart = out.size();
        switch (c.kind) {
        case FormatKind::Picture:
            out += '"';
            out += picture::format(c.picture, store::toPictureValue(f, v));
            out += '"';
            break;
        case FormatKind::Text: {
            out += '"';
            const std::string plain =
                f.isText() ? std::get<std::string>(v) : store::plainText(f, v);
            for (char ch : fixed::clip(plain)) {
                // Each quote is doubled: the value A"B is written as "A""B".
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
            break;
        }
        case FormatKind::Number:
        case FormatKind::None: {
            const std::string plain =
                f.isText() ? std::get<std::string>(v) : store::plainText(f, v);
            std::string_view s = fixed::clip(plain);
            // Leading blanks are removed with the same npos guard as in the pictured helpers, and
            // the number is written without quotes.
            s.remove_prefix(std::min(s.size(), s.find_first_not_of(' ')));
            out += s;
            break;
        }
        }
        // Only the bytes added for this column are checked. The check runs after formatting, so it
        // also covers bytes a picture produces.
        for (size_t i = valueStart; i < out.size(); ++i) {
            const auto byte = static_cast<unsigned char>(out[i]);
            if (writable(byte)) continue;
            // The first field of the record, as text, names the client in the message.
            const std::string code = cp1252::toUtf8(fixed::clip(client.text(0)));
            out.resize(start);
            return Error{1, "O cliente \"" + code + "\" não foi exportado: o campo " +
                                cp1252::toUtf8(c.name) + " contém um caractere (código " +
                                std::to_string(byte) +
                                ") que o arquivo de exportação não pode conter.|Corrija o "
                                "cadastro do cliente e exporte outra vez; as linhas anteriores "
                                "ficaram no arquivo."};
        }
    }
    // Trailing blanks are cut from this client's part of the buffer only.
    out.resize(start + fixed::clip(std::string_view(out).substr(start)).size());
    return {};
}

Result<std::string> ExportLayout::line(const store::Record& client) const {
    std::string out;
    if (Status s = appendLine(client, out); !s) return s.error();
    return out;
}

ClientExport::ClientExport(store::Database& cadfil1, ExportLayout layout, bool header,
                           std::string path)
    : db_(cadfil1), layout_(std::move(layout)), header_(header), path_(std::move(path)),
      cursor_(cadfil1, files::Cadfil1::table(), store::positionKey()) {}

ClientExport::~ClientExport() {
    if (fd_ >= 0) ::close(fd_);
}

bool ClientExport::start() {
    // The first open creates or empties the file, and the second opens it without O_TRUNC. The
    // file is removed only when that second open fails.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        tell(fileFailure("Não Pode ser Criado ", path_, errno), Icon::Hand);
        return false;
    }
    ::close(fd);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // errno is saved before unlink, which can overwrite it.
        const int error = errno;
        ::unlink(path_.c_str());
        tell(fileFailure("Não Pode ser Aberto ", path_, error), Icon::Hand);
        return false;
    }
    auto count = db_.count(files::Cadfil1::table());
    // The total is the record count times 278: for 10 records it is 2780. If counting fails the
    // total is 0.
    total_ = count ? *count * kRecordLength : 0;
    cursor_.seekFirst();
    if (header_) {
        buffer_ = layout_.header() + "\r\n";
        linesBuffered_ = 1;
        // The header is written at once and counts as one line in linesWritten.
        flush();
    }
    return true;
}

bool ClientExport::flush() {
    size_t written = 0;
    // A partial write goes round again from where it stopped. A write interrupted by a signal is
    // retried without asking the user.
    while (written < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n >= 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        const int error = errno;
        Message m = Message::withButtons(fileFailure("Impossível Incluir em ", path_, error), "",
                                         Icon::Exclamation, 0, 2);
        m.buttons = kWriteButtons;
        // Insiste retries the remaining bytes. Any other answer drops the buffer, so its lines are
        // never counted as written.
        if (messages().show(m) == kInsiste) continue;
        stopped_ = true;
        buffer_.clear();
        linesBuffered_ = 0;
        return false;
    }
    buffer_.clear();
    linesWritten_ += linesBuffered_;
    linesBuffered_ = 0;
    return true;
}

ClientExport::Progress ClientExport::step(int records) {
    // After a stop, after the end, or when start failed, a step does nothing and reports no more
    // work.
    if (stopped_ || atEnd_ || fd_ < 0) return {done_, false};
    for (int i = 0; i < records; ++i) {
        auto r = cursor_.next();
        if (!r) {
            FileWarning(warning::RecordAccess, "CADFIL1", {}, &r.error());
            stopped_ = true;
            break;
        }
        if (!*r) {
            atEnd_ = true;
            break;
        }
        // Progress is counted before the line is built, so a refused record still counts as read.
        done_ += kRecordLength;
        if (Status s = layout_.appendLine(**r, buffer_); !s) {
            // The buffer now holds only the earlier lines, because appendLine cut the refused one
            // back.
            flush(); // the lines before it
            tell(s.error().text, Icon::Exclamation, "Exportação");
            stopped_ = true;
            return {std::min(done_, total_), false};
        }
        buffer_ += "\r\n";
        ++linesBuffered_;
        // Long runs write as they go, in pieces of a useful size.
        if (buffer_.size() >= (1 << 16) && !flush()) break;
    }
    // A normal step flushes before returning. After a read error the lines already read stay in
    // the buffer until finish flushes them.
    if (!stopped_) flush();
    // done is capped at total, which keeps progress in range when counting failed and total is 0.
    return {std::min(done_, total_), !stopped_ && !atEnd_};
}

bool ClientExport::finish() {
    if (fd_ < 0) return true;
    if (!buffer_.empty()) flush();
    // fd_ is cleared before close, so the destructor never closes the descriptor a second time,
    // whether or not close succeeds.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        tell(fileFailure("Não Pode ser Fechado ", path_, errno), Icon::Hand);
        return false;
    }
    return true;
}

std::optional<int64_t> exportClients(store::Database& cadfil1, const ExportLayout& layout,
                                     bool header, const std::string& path) {
    ClientExport run(cadfil1, layout, header, path);
    if (!run.start()) return std::nullopt;
    while (run.step(1000).more) {
    }
    const bool closed = run.finish();
    // A run that stopped early gives nothing, even though its written lines stay in the file.
    if (!closed || run.stoppedEarly()) return std::nullopt;
    return run.linesWritten();
}

} // namespace saldora::report
