#pragma once
// The export of the client register (ExportaClientes) as plain code: the fields a user may
// choose, the lines of the export file and the run that writes them.
//
// A line holds the chosen fields in the export list's order, separated by commas, written
// without trailing blanks and ended by CR LF, in Windows-1252. Each field is written by the first
// character of its format: "@" a picture, the value at the picture's full width inside double
// quotes (quotes in the value left as they are); "S" the value without trailing blanks inside
// double quotes, every quote in it doubled; "N" the value left-aligned, without trailing blanks,
// bare. The header line gives each field's name at the width of "@s50" inside quotes. A name
// that is no field of the register is skipped.
//
// A line is never cut: it is as long as its fields make it. A value holding a byte that
// Windows-1252 leaves undefined, or a control character (which would split the line), is not
// written: the run stops at that client and says which field of which client holds it, and the
// lines before it stay in the file.
#include "data/picture.h"
#include "data/result.h"
#include "data/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saldora::report {

struct ExportField {
    std::string name;   // as the lists show it ("FIL1:Email"), cp1252
    std::string format; // "@s15", "S", "N", cp1252
    bool operator==(const ExportField&) const = default;
};

// The eleven fields of CADFIL1 in the order of the list "Todos os Campos", with the formats
// they start with.
const std::vector<ExportField>& exportableFields();
// The exportable field of that name (letter case ignored); null for none.
const ExportField* exportableField(std::string_view name);

enum class FormatKind { Picture, Text, Number, None };
FormatKind formatKind(std::string_view format);
// What the window shows for a format: "Alfa-num" for "S", "Numérico" for "N", else the format
// itself (UTF-8).
std::string shownFormat(std::string_view format);

// A format typed into the format dialog: blank (which changes nothing) or a picture, beginning
// with "@", that the picture module reads. The error's text is what the refusal shows.
Status checkTypedFormat(std::string_view format);
inline constexpr const char* kBadFormatTitle = "Formato Inválido!";

// The chosen fields, resolved against CADFIL1 once for every line.
class ExportLayout {
  public:
    // Fails, naming the field, for a format that is neither "@" with a valid picture, "S" nor
    // "N". Names that are no field of the register are kept out of every line.
    static Result<ExportLayout> of(const std::vector<ExportField>& fields);

    std::string header() const;
    // The line of one client, without its CR LF; an error names the field and the client when a
    // value holds a byte the file cannot hold.
    Result<std::string> line(const store::Record& client) const;
    // The same, appended to `out` (the run's buffer); on an error `out` is left as it was.
    Status appendLine(const store::Record& client, std::string& out) const;

  private:
    struct Column {
        std::string name;
        int field = 0;
        FormatKind kind = FormatKind::None;
        picture::Picture picture;
    };
    std::vector<Column> columns_;
};

// One export run over CADFIL1, in the order the records are stored. The progress counts the
// register's record length for every record read; the window asks for the records of 1000
// bytes each timer event. Messages go through the message service, with the texts the window
// shows: "Não Pode ser Criado ", "Não Pode ser Aberto ", "Impossível Incluir em " (with
// "&Insiste", which writes again, and "A&borta", which ends the run as completed) and
// "Não Pode ser Fechado ", each with the file's name and "Erro #", the system's error number,
// " - " and its text.
class ClientExport {
  public:
    static constexpr int kRecordLength = 278;
    static constexpr int kBytesPerEvent = 1000;
    // Records until at least kBytesPerEvent bytes have been read.
    static constexpr int kRecordsPerEvent = (kBytesPerEvent + kRecordLength - 1) / kRecordLength;

    ClientExport(store::Database& cadfil1, ExportLayout layout, bool header, std::string path);
    ~ClientExport();
    ClientExport(const ClientExport&) = delete;
    ClientExport& operator=(const ClientExport&) = delete;

    // Creates the file (an existing one is replaced), opens it and writes the header line when
    // asked for. False, after the message, when the file could not be created or opened; a file
    // created but not opened is removed.
    bool start();

    struct Progress {
        int64_t done = 0; // bytes of records read, of total()
        bool more = false;
    };
    // Reads and writes up to `records` clients; the lines are in the file when it returns.
    Progress step(int records);
    int64_t total() const { return total_; }

    // Closes the file; false after the message when it could not be closed. Lines written stay.
    bool finish();

    int64_t linesWritten() const { return linesWritten_; }
    // The run ended early: "A&borta" after a failed write, a read error, a value not written.
    bool stoppedEarly() const { return stopped_; }

  private:
    bool flush();

    store::Database& db_;
    ExportLayout layout_;
    bool header_;
    std::string path_;
    int fd_ = -1;
    store::Cursor cursor_;
    std::string buffer_;
    int64_t total_ = 0, done_ = 0, linesWritten_ = 0, linesBuffered_ = 0;
    bool stopped_ = false, atEnd_ = false;
};

// Runs an export to its end without a window (the data tool, tests, the benchmark): the lines
// written, or nothing when the file could not be made or the run stopped early.
std::optional<int64_t> exportClients(store::Database& cadfil1, const ExportLayout& layout,
                                     bool header, const std::string& path);

} // namespace saldora::report
