/*
 * Keeps the program's record files in SQLite databases, encrypted when the layout says so with a
 * page key derived once from the program's secret, with one SQL table per layout table and one
 * index per key. Database::open builds a missing file whole under another name and links it into
 * place. It then proves the key with a first read and compares the stored layout signatures, and
 * on request the index definitions, with the program's. Writes bind the fields plus an upper-cased
 * copy of case-insensitive key text, and an update matches the record's version. Cursors walk a
 * key in batches that grow.
 */
#include "data/store.h"

#include "data/text.h"

#include <sodium.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <unordered_map>

#include <unistd.h>

namespace saldora::store {
namespace {

// Table kept in every file that holds each layout table's signature; createSchema writes it and
// verifyLayout compares it.
constexpr const char* kLayoutTable = "_saldora_layout";
// How long a connection waits on another station's lock before a statement gives SQLITE_BUSY,
// which engineError reports as errc::Locked.
constexpr int kBusyMilliseconds = 2000;
// Rows fetched at a time: a seek reads a small batch; a reader that keeps going the same way gets
// batches that double up to the largest, so a long scan pays the engine's per-read cost rarely.
constexpr int kBatch = 64;
// Cap for the doubling: 64, 128, 256, 512, then 1024 for every later batch in the same direction.
constexpr int kLargestBatch = 1024;
// Detail for a real file with no entries in sqlite_master, which open refuses.
constexpr const char* kNoTables = "o arquivo está vazio ou não tem tabelas";

// Wraps a name in double quotes and doubles any quote inside, so a"b becomes "a""b" and reads as
// one identifier whatever it holds.
std::string quote(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The page key, derived once per process from the program's secret.
const std::string& rawKeyPragma() {
    static std::once_flag once;
    static std::string pragma;
    std::call_once(once, [] {
        // Hashing needs the library initialised; if initialisation fails, the process aborts.
        if (sodium_init() < 0) std::abort();
        std::string secret = dataFileOwner();
        unsigned char key[32];
        static const char kContext[] = "saldora record files v1";
        // A 32-byte hash of the secret keyed with the context string, so the page key is not a
        // plain hash of the secret.
        crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(secret.data()),
                           secret.size(), reinterpret_cast<const unsigned char*>(kContext),
                           sizeof kContext - 1);
        // 32 bytes give 64 hex digits, plus one for the terminator.
        char hex[65];
        sodium_bin2hex(hex, sizeof hex, key, sizeof key);
        sodium_memzero(key, sizeof key);
        sodium_memzero(secret.data(), secret.size());
        // 4 KiB pages: a write re-encrypts far fewer pages than with the engine's 1 KiB default.
        // Every connection must say so, since the file does not record it.
        pragma = std::string("PRAGMA key = \"x'") + hex + "'\"; PRAGMA cipher_page_size = 4096";
    });
    // Each later call returns the same text without hashing again.
    return pragma;
}

// Portuguese texts of the store's error codes; any code not listed, engine errors included, reads
// as a generic file-system error.
std::string errorText(int code) {
    switch (code) {
    case errc::NotFound: return "Arquivo não encontrado";
    case errc::AccessDenied: return "Acesso negado";
    case errc::Locked: return "Arquivo bloqueado por outra estação";
    case errc::RecordNotFound: return "Registro não encontrado";
    case errc::InvalidDataFile: return "Arquivo de dados inválido";
    case errc::InvalidKeyFile: return "Chave do arquivo deve ser reconstruída";
    case errc::DuplicateKey: return "Chave duplicada";
    case errc::WrongLayout: return "Declaração de registro inválida";
    case errc::ChangedByAnotherStation: return "Registro alterado por outra estação";
    default: return "Erro do sistema de arquivos";
    }
}

// Joins the code's text and a detail with a colon, e.g. NotFound with "CONTAS.DAT" gives "Arquivo
// não encontrado: CONTAS.DAT".
Error storeError(int code, std::string detail = {}) {
    std::string text = errorText(code);
    if (!detail.empty()) text += ": " + detail;
    return Error{code, text};
}

// Case-insensitive keys index a folded copy of their text components (the "~" columns, written
// with every record), compared byte by byte. The engine's row-value seeks use an index only when
// its leading column compares in binary order, so a collation would turn seeks into scans.
bool hasFoldedColumn(const Table& t, int field) {
    // Only text fields are folded; a number in a case-insensitive key is indexed as it stands.
    if (!t.fields[field].isText()) return false;
    for (const Key& k : t.keys)
        if (k.noCase)
            for (int i : t.keyFields(k))
                if (i == field) return true;
    return false;
}

// Fields in layout order that appear in any case-insensitive key. Each gets one "~" column,
// however many such keys share it.
std::vector<int> foldedColumns(const Table& t) {
    std::vector<int> out;
    for (size_t i = 0; i < t.fields.size(); ++i)
        if (hasFoldedColumn(t, static_cast<int>(i))) out.push_back(static_cast<int>(i));
    return out;
}

// The folded column's name is the field's column with "~" in front, e.g. NOME becomes ~NOME.
std::string foldedName(const Field& f) { return "~" + std::string(f.column()); }

// The column a key component is stored in within the key's index.
std::string keyColumnName(const Table& t, const Key& k, int field) {
    const Field& f = t.fields[field];
    return k.noCase && f.isText() ? foldedName(f) : std::string(f.column());
}

// A search value as the key's index holds it.
Value keyValue(const Table& t, const Key& k, int field, const Value& v) {
    // Upper-cases in CP-1252, as write() does for the folded column, so a seek compares with what
    // the index holds.
    if (k.noCase && t.fields[field].isText())
        if (auto s = std::get_if<std::string>(&v)) return cp1252::upper(*s);
    return v;
}

// The condition of a partial index for a key that excludes blanks. A record belongs when any
// component is non-empty text or a non-zero number, so only records blank in every component are
// left out.
std::string blankTest(const Table& t, const Key& k) {
    std::string w;
    for (int i : t.keyFields(k)) {
        if (!w.empty()) w += " OR ";
        w += quote(keyColumnName(t, k, i)) + (t.fields[i].isText() ? " <> ''" : " <> 0");
    }
    return "(" + w + ")";
}

// Builds the exact CREATE INDEX text of a key. verifyKeys compares it character for character with
// the SQL the schema stores, so any change here makes existing files fail a full verification
// until their keys are rebuilt.
std::string indexSql(const Table& t, const Key& k) {
    std::string sql = std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX " +
                      quote(k.name) + " ON " + quote(t.name) + " (";
    bool first = true;
    for (int i : t.keyFields(k)) {
        if (!first) sql += ", ";
        first = false;
        sql += quote(keyColumnName(t, k, i));
    }
    sql += ")";
    // A key that excludes blanks becomes a partial index; a query must repeat the same condition
    // for the engine to use it, which the cursor does with its blank member.
    if (k.excludeBlank) sql += " WHERE " + blankTest(t, k);
    return sql;
}

// "_position" is the rowid and stands for the record's position. "_version" starts at 1, and
// updates compare it and raise it. Every column is NOT NULL with a blank default, so a column left
// out of an insert takes the blank value.
std::string tableSql(const Table& t) {
    std::string sql = "CREATE TABLE " + quote(t.name) +
                      " (\"_position\" INTEGER PRIMARY KEY, \"_version\" INTEGER NOT NULL DEFAULT 1";
    for (const Field& f : t.fields) {
        sql += ", " + quote(f.column());
        switch (f.type) {
        case FieldType::String:
        case FieldType::CString:
        case FieldType::Memo: sql += " TEXT NOT NULL DEFAULT ''"; break;
        case FieldType::Real: sql += " REAL NOT NULL DEFAULT 0"; break;
        default: sql += " INTEGER NOT NULL DEFAULT 0"; break;
        }
    }
    // Folded copies come after all field columns, in the order foldedColumns gives, which is also
    // the order tableWrites binds them in.
    for (int i : foldedColumns(t)) sql += ", " + quote(foldedName(t.fields[i])) + " TEXT NOT NULL DEFAULT ''";
    return sql + ")";
}

// Binds whichever alternative the value holds; SQLITE_TRANSIENT makes the engine copy the text, so
// the string need not outlive the call.
void bindValue(sqlite3_stmt* st, int index, const Value& v) {
    if (auto i = std::get_if<int64_t>(&v)) sqlite3_bind_int64(st, index, *i);
    else if (auto d = std::get_if<double>(&v)) sqlite3_bind_double(st, index, *d);
    else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
}

// Reads a column by the field's type, not by what the engine stored. Text takes its byte count,
// and a null text pointer gives an empty string.
Value columnValue(sqlite3_stmt* st, int col, const Field& f) {
    if (f.isText()) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return std::string(p ? p : "", sqlite3_column_bytes(st, col));
    }
    if (f.type == FieldType::Real) return sqlite3_column_double(st, col);
    return static_cast<int64_t>(sqlite3_column_int64(st, col));
}

// Position and version come first, so field i of the table is column i + 2 of any query built on
// this list.
std::string selectList(const Table& t) {
    std::string s = "\"_position\", \"_version\"";
    for (const Field& f : t.fields) s += ", " + quote(f.column());
    return s;
}

} // namespace

// Values were fitted to their fields when written: a read takes them as they stand.
Record Database::readStored(sqlite3_stmt* st, const Table& t) {
    Record r;
    r.table_ = &t;
    r.position = sqlite3_column_int64(st, 0);
    r.version = sqlite3_column_int64(st, 1);
    r.values_.reserve(t.fields.size());
    for (size_t i = 0; i < t.fields.size(); ++i)
        r.values_.push_back(columnValue(st, static_cast<int>(i) + 2, t.fields[i]));
    return r;
}

// ---------------------------------------------------------------------------------------------
// Values and records

Value blankValue(const Field& f) {
    // The value a new field starts with, matching tableSql's column defaults: empty text, 0.0 or
    // 0.
    if (f.isText()) return std::string();
    if (f.type == FieldType::Real) return 0.0;
    return int64_t{0};
}

// Converts and bounds a value for its field. Text is cut to the field's capacity (String through
// fixed::fit), an integer widens for a Real field, and integer fields are range-checked. A value
// of the wrong kind gives error code 1 and one out of range gives code 2.
Result<Value> fitValue(const Field& f, Value v) {
    auto wrongKind = [&] { return Error{1, "Valor de tipo inválido para " + f.name + "."}; };
    auto outOfRange = [&] { return Error{2, "Valor fora do limite do campo " + f.name + "."}; };
    if (f.isText()) {
        auto s = std::get_if<std::string>(&v);
        if (!s) return wrongKind();
        // A negative capacity counts as zero, which gives an empty text.
        size_t cap = static_cast<size_t>(std::max(0, f.textCapacity()));
        if (f.type == FieldType::String) return Value(fixed::fit(*s, cap));
        // CString and Memo are cut by bytes, e.g. capacity 5 turns "ABCDEFG" into "ABCDE"; shorter
        // text stays as it is.
        return Value(s->substr(0, std::min(cap, s->size())));
    }
    if (f.type == FieldType::Real) {
        if (std::holds_alternative<double>(v)) return v;
        // An integer given to a Real field is converted, so 3 is stored as 3.0; text is refused.
        if (auto i = std::get_if<int64_t>(&v)) return Value(static_cast<double>(*i));
        return wrongKind();
    }
    auto i = std::get_if<int64_t>(&v);
    if (!i) return wrongKind();
    int64_t lo, hi;
    switch (f.type) {
    // Long, Short, Byte and ULong take their type's range, e.g. a Short accepts -32768 to 32767
    // and refuses 40000.
    case FieldType::Long: lo = std::numeric_limits<int32_t>::min(); hi = std::numeric_limits<int32_t>::max(); break;
    case FieldType::Short: lo = std::numeric_limits<int16_t>::min(); hi = std::numeric_limits<int16_t>::max(); break;
    case FieldType::Byte: lo = 0; hi = 255; break;
    case FieldType::ULong: lo = 0; hi = std::numeric_limits<uint32_t>::max(); break;
    // Any other integer field is bounded on both sides by Decimal::maxCents of the field's size.
    default: hi = Decimal::maxCents(f.size); lo = -hi; break;
    }
    if (*i < lo || *i > hi) return outOfRange();
    return v;
}

// A new record starts with every field blank, in layout order.
Record::Record(const Table& table) : table_(&table) {
    values_.reserve(table.fields.size());
    for (const Field& f : table.fields) values_.push_back(blankValue(f));
}

// An unknown name throws here, while set() returns an error instead.
const Value& Record::get(std::string_view name) const {
    int i = table_->fieldIndex(name);
    if (i < 0) throw std::out_of_range("no field " + std::string(name));
    return values_[i];
}

// The stored value changes only when the new one fits; on error the record keeps its old value.
Status Record::set(int field, Value v) {
    auto fitted = fitValue(table_->fields[field], std::move(v));
    if (!fitted) return fitted.error();
    values_[field] = std::move(*fitted);
    return {};
}

Status Record::set(std::string_view name, Value v) {
    int i = table_->fieldIndex(name);
    if (i < 0) return Error{3, "Campo desconhecido: " + std::string(name) + "."};
    return set(i, std::move(v));
}

// Reading a field as the wrong kind gives a neutral value instead of failing: a number read as
// text is empty.
std::string Record::text(int field) const {
    auto s = std::get_if<std::string>(&values_[field]);
    return s ? *s : std::string();
}

// A Real read as an integer is truncated toward zero, so 2.9 gives 2; text gives 0.
int64_t Record::integer(int field) const {
    if (auto i = std::get_if<int64_t>(&values_[field])) return *i;
    if (auto d = std::get_if<double>(&values_[field])) return static_cast<int64_t>(*d);
    return 0;
}

double Record::real(int field) const {
    if (auto d = std::get_if<double>(&values_[field])) return *d;
    if (auto i = std::get_if<int64_t>(&values_[field])) return static_cast<double>(*i);
    return 0;
}

// A key with no components, standing for the order of positions; built once and shared by every
// caller.
const Key& positionKey() {
    static const Key k{"(posição)", {}, true, false, false, false};
    return k;
}

// Adds kDefaultExtension only when the last path component has no dot, e.g. "dir.v1/CONTAS" gets
// it while "CONTAS.DAT" keeps its name.
std::string withDefaultExtension(const std::string& name) {
    auto slash = name.find_last_of("/\\");
    auto dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name;
    return name + kDefaultExtension;
}

std::string dataFileOwner() {
    // Built from single characters at run time, so the secret never stands as one literal.
    static const char pieces[][2] = {"S", "l", "d", "#", "7", "q", "R", "v", "e", "!", "2", "w",
                                     "K", "o", "9", "x", "M", "a", "c", "&", "T", "4", "z", "P"};
    std::string s;
    for (const auto& p : pieces) s += p[0];
    return s;
}

const std::string& keyPragma() { return rawKeyPragma(); }

// ---------------------------------------------------------------------------------------------
// Database

namespace {
// What writing a table's records takes, worked out from its layout once per connection: finding
// the folded columns walks every key's components by name, too slow to repeat for every record.
struct TableWrites {
    std::vector<int> folded; // fields with a folded copy, in the order of their columns
    // The insert lists every field, then every folded column. The update sets the same columns and
    // raises "_version", matching both position and version, which are bound last.
    std::string insert, update;
};

TableWrites tableWrites(const Table& t) {
    TableWrites w{foldedColumns(t), {}, {}};
    std::string cols, marks, sets;
    auto column = [&](const std::string& name) {
        cols += (cols.empty() ? "" : ", ") + quote(name);
        marks += marks.empty() ? "?" : ", ?";
        // Each assignment ends with ", " because the version increment always follows.
        sets += quote(name) + " = ?, ";
    };
    for (const Field& f : t.fields) column(std::string(f.column()));
    for (int i : w.folded) column(foldedName(t.fields[i]));
    w.insert = "INSERT INTO " + quote(t.name) + " (" + cols + ") VALUES (" + marks + ")";
    w.update = "UPDATE " + quote(t.name) + " SET " + sets +
               "\"_version\" = \"_version\" + 1 WHERE \"_position\" = ? AND \"_version\" = ?";
    return w;
}
} // namespace

// Prepared statements of one connection, keyed by their SQL text, and write plans keyed by the
// Table's address, so another Table object with the same name gets a plan of its own.
struct Database::Cache {
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    std::unordered_map<const Table*, TableWrites> writes;
    const TableWrites& writesOf(const Table& t) {
        auto it = writes.find(&t);
        if (it == writes.end()) it = writes.emplace(&t, tableWrites(t)).first;
        return it->second;
    }
    ~Cache() {
        for (auto& [sql, st] : statements) sqlite3_finalize(st);
    }
};

Database::Database(std::string path, const FileLayout& layout)
    : path_(std::move(path)), layout_(layout), cache_(std::make_unique<Cache>()) {}

Database::~Database() {
    // Statements are finalised before the connection closes; with statements left open, close_v2
    // would keep the connection alive until they were.
    cache_.reset();
    if (db_) sqlite3_close_v2(db_);
}

std::string Database::sqlName(const Table& t) { return quote(t.name); }
std::string Database::sqlColumn(const Field& f) { return quote(f.column()); }

namespace {
// The engine's failures in the user's language; its number goes with them.
std::string engineText(int rc) {
    // Only the primary code counts: an extended code such as SQLITE_IOERR_WRITE masks down to
    // SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
        return "o segredo do programa não abre o arquivo, ou não é um arquivo de dados";
    case SQLITE_CORRUPT:
        return "o arquivo está danificado";
    case SQLITE_FULL:
        return "o disco está cheio";
    case SQLITE_IOERR:
        return "erro de leitura ou gravação no disco";
    case SQLITE_NOMEM:
        return "memória insuficiente";
    case SQLITE_CANTOPEN:
        return "o arquivo não pode ser aberto";
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return "sem permissão de gravação";
    case SQLITE_INTERRUPT:
        return "operação interrompida";
    case SQLITE_TOOBIG:
        return "valor grande demais";
    case SQLITE_CONSTRAINT:
        return "restrição do arquivo violada";
    default:
        return "erro interno do mecanismo de arquivos";
    }
}
} // namespace

// Busy and locked become Locked. An unreadable or damaged file becomes InvalidDataFile, and a
// permission failure becomes AccessDenied, both with the engine's text. Anything else keeps the
// engine's code as the Error's third member.
Error Database::engineError(int rc) const {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return storeError(errc::Locked);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return storeError(errc::InvalidDataFile, engineText(rc));
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return storeError(errc::AccessDenied, engineText(rc));
    default:
        return Error{errc::EngineError, engineText(rc), rc};
    }
}

// Returns a cached statement, reset and with its bindings cleared, or prepares and caches a new
// one. Two uses of the same text share one statement, so a second call resets the first's
// progress. Null means preparation failed, with the reason left in the connection's error code.
sqlite3_stmt* Database::statement(const std::string& sql) {
    auto it = cache_->statements.find(sql);
    if (it != cache_->statements.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return nullptr;
    cache_->statements.emplace(sql, st);
    return st;
}

namespace {
// Runs a statement without results; returns the engine's code.
int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}
} // namespace

namespace {
// A new file is built whole under a name of its own, then given its name in one step: another
// station never finds a data file without its tables, so an existing file that has none is damage
// (a file emptied, or cut short) and is never taken for a new one.
Status createWhole(const std::string& path,
                   const std::function<Status(const std::string&)>& build) {
    // Process id, a random number and a counter make the building name differ across threads,
    // processes and stations sharing the folder.
    static std::atomic<unsigned> made{0};
    const std::string building = path + "~novo" + std::to_string(getpid()) + "-" +
                                 std::to_string(std::random_device{}()) + "-" +
                                 std::to_string(++made);
    std::error_code ignored;
    auto fail = [&](Error e) {
        std::filesystem::remove(building, ignored);
        return e;
    };
    // A failed build removes the half-made file, so the real name never appears.
    if (Status s = build(building); !s) return fail(s.error());
    // link() names the file only if the name is free, so two stations creating it at once end with
    // one file. EEXIST means another station's file already stands, and it is the one used.
    if (link(building.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A folder without hard links (some network shares): rename, unless the file has
        // appeared meanwhile.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) std::filesystem::rename(building, path, ec);
        if (ec) return fail(Error{errc::AccessDenied, errorText(errc::AccessDenied) + ": " + path});
    }
    // After a link both names point at the file, and removing the building name leaves only the
    // real one; after a rename the building name is already gone.
    std::filesystem::remove(building, ignored);
    return {};
}
} // namespace

// Opens a data file, first creating a missing one whole unless Create::Never forbids it. The file
// is then opened, keyed and read once to prove the key, and configured. Its layout signatures are
// checked, and its indexes too under Verify::Full. An empty path opens the engine's temporary
// database, which gets its schema on the spot.
Result<std::unique_ptr<Database>> Database::open(const std::string& path, const FileLayout& layout,
                                                 Create create, Verify verify) {
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (!exists && create == Create::Never) return storeError(errc::NotFound, path);
    // The layout is validated before anything touches the disk, so a bad layout never creates a
    // file.
    std::string fault = validate(layout);
    if (!fault.empty()) return storeError(errc::WrongLayout, fault);
    // An empty path is the engine's private temporary file, gone when closed.
    const bool temporary = path.empty();
    if (!exists && !temporary) {
        Status made = createWhole(path, [&](const std::string& building) -> Status {
            // A separate connection on the building name, closed when the builder returns and so
            // before the file is linked to its real name.
            std::unique_ptr<Database> db(new Database(building, layout));
            int rc = sqlite3_open_v2(
                building.c_str(), &db->db_,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc != SQLITE_OK) return storeError(errc::AccessDenied, path);
            // Extended codes let write() tell SQLITE_CONSTRAINT_UNIQUE from other constraint
            // failures.
            sqlite3_extended_result_codes(db->db_, 1);
            if (layout.encrypted && exec(db->db_, rawKeyPragma()) != SQLITE_OK)
                return storeError(errc::InvalidDataFile, "a criptografia não está disponível");
            if (Status s = db->configure(true); !s) return s;
            return db->createSchema();
        });
        if (!made) return made.error();
    }

    std::unique_ptr<Database> db(new Database(path, layout));
    // Only the temporary file may be created here; a real file must already exist, built above or
    // by another station.
    int rc = sqlite3_open_v2(path.c_str(), &db->db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                                 (temporary ? SQLITE_OPEN_CREATE : 0),
                             nullptr);
    if (rc != SQLITE_OK) return db->engineError(rc);
    sqlite3_extended_result_codes(db->db_, 1);
    if (layout.encrypted && exec(db->db_, rawKeyPragma()) != SQLITE_OK)
        return storeError(errc::InvalidDataFile, "a criptografia não está disponível");
    sqlite3_busy_timeout(db->db_, kBusyMilliseconds);

    // The first read of the file tells whether the secret opens it.
    sqlite3_stmt* st = db->statement("SELECT count(*) FROM sqlite_master");
    if (!st) return db->engineError(sqlite3_errcode(db->db_));
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        Error e = db->engineError(rc);
        sqlite3_reset(st);
        return e;
    }
    // A file with no schema entries is refused for a real path, since createWhole never leaves a
    // file without tables; the temporary file builds its schema below.
    bool empty = sqlite3_column_int(st, 0) == 0;
    sqlite3_reset(st);
    if (empty && !temporary) return storeError(errc::InvalidDataFile, kNoTables);

    if (Status s = db->configure(false); !s) return s.error();
    if (empty) {
        if (Status s = db->createSchema(); !s) return s.error();
        return db;
    }
    if (Status s = db->verifyLayout(); !s) return s.error();
    if (verify == Verify::Full) {
        if (Status k = db->verifyKeys(); !k) return k.error();
    }
    return db;
}

Status Database::configure(bool) {
    // A rollback journal with full syncs: WAL needs shared memory, which network shares lack.
    // A page cache of up to 64 MiB, taken as pages are read: a long run of writes in many
    // transactions (a mass deletion) keeps the pages it comes back to decrypted in memory instead
    // of reading and decrypting them again, and seldom spills pages before its commit.
    for (const char* pragma : {"PRAGMA journal_mode = DELETE", "PRAGMA synchronous = FULL",
                               "PRAGMA cache_size = -65536"}) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, pragma, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return engineError(rc);
    }
    return {};
}

// Creates the layout table, then each table with its indexes and its signature row, all in one
// immediate transaction, so a failure leaves the file without tables.
Status Database::createSchema() {
    if (Status s = begin(); !s) return s;
    auto fail = [&](int rc) {
        Error e = engineError(rc);
        rollback();
        return e;
    };
    int rc;
    if ((rc = exec(db_, std::string("CREATE TABLE ") + kLayoutTable +
                            " (table_name TEXT PRIMARY KEY, signature TEXT NOT NULL)")) != SQLITE_OK)
        return fail(rc);
    for (const Table& t : layout_.tables) {
        if ((rc = exec(db_, tableSql(t))) != SQLITE_OK) return fail(rc);
        for (const Key& k : t.keys)
            if ((rc = exec(db_, indexSql(t, k))) != SQLITE_OK) return fail(rc);
        // Prepared once and cached, then reset after each row so the next table can bind again.
        sqlite3_stmt* ins = statement(std::string("INSERT INTO ") + kLayoutTable + " VALUES (?, ?)");
        std::string sig = t.signature();
        sqlite3_bind_text(ins, 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, sig.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(ins);
        sqlite3_reset(ins);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    return commit();
}

Status Database::verifyLayout() {
    // The layout kept in the file must be the program's.
    sqlite3_stmt* st =
        statement(std::string("SELECT signature FROM ") + kLayoutTable + " WHERE table_name = ?");
    // A file without the layout table cannot prepare this query, which is reported as a wrong
    // layout.
    if (!st) return storeError(errc::WrongLayout, "o arquivo não tem a descrição de registros");
    for (const Table& t : layout_.tables) {
        sqlite3_bind_text(st, 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        // A table with no row in the layout table compares as an empty signature.
        std::string stored =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_reset(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return engineError(rc);
        // Only the program's own tables are compared; other tables in the file are not looked at.
        if (stored != t.signature()) return storeError(errc::WrongLayout, t.name);
    }
    return {};
}

Status Database::verifyKeys() {
    // Every key must stand as the layout declares it. This reads only the schema, so opening
    // stays cheap on a large file; the data tool's check reads the keys' contents.
    sqlite3_stmt* idx = statement("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?");
    for (const Table& t : layout_.tables) {
        for (const Key& k : t.keys) {
            sqlite3_bind_text(idx, 1, k.name.c_str(), -1, SQLITE_TRANSIENT);
            int rc = sqlite3_step(idx);
            std::string sql =
                rc == SQLITE_ROW && sqlite3_column_text(idx, 0)
                    ? reinterpret_cast<const char*>(sqlite3_column_text(idx, 0))
                    : "";
            sqlite3_reset(idx);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) return engineError(rc);
            // The stored text must equal indexSql's exactly, so a missing index (empty text) and
            // one built with other text both count as a key to rebuild.
            if (sql != indexSql(t, k)) return storeError(errc::InvalidKeyFile, k.name);
        }
    }
    return {};
}

// IMMEDIATE takes the write lock at once, so a transaction waits for or fails on another writer at
// its start and not at its first write.
Status Database::begin() {
    int rc = exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return engineError(rc);
    return {};
}

// A failed commit is rolled back, so the connection does not stay inside a transaction.
Status Database::commit() {
    int rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        Error e = engineError(rc);
        rollback();
        return e;
    }
    return {};
}

// Does nothing outside a transaction, so it may follow any failure.
void Database::rollback() {
    if (inTransaction()) exec(db_, "ROLLBACK");
}

// The engine is in autocommit mode exactly when no transaction is open.
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

Result<int64_t> Database::count(const Table& t) {
    // Over the range of every position: as fast as the engine's count of a whole table, and,
    // unlike that count, it can be interrupted (a count beside a run that ends first).
    sqlite3_stmt* st =
        statement("SELECT count(*) FROM " + quote(t.name) + " WHERE \"_position\" BETWEEN ? AND ?");
    if (!st) return engineError(sqlite3_errcode(db_));
    sqlite3_bind_int64(st, 1, std::numeric_limits<int64_t>::min());
    sqlite3_bind_int64(st, 2, std::numeric_limits<int64_t>::max());
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        Error e = engineError(rc);
        sqlite3_reset(st);
        return e;
    }
    int64_t n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return n;
}

// Binds every field, then the folded copies upper-cased, then for an update the position and the
// expected version. On success the record's position or version is brought up to date. A unique
// violation becomes DuplicateKey naming the key, and an update that changed no row is told apart
// as changed elsewhere or deleted.
Status Database::write(const Table& t, const std::string& sql, Record& r, bool update) {
    // A record of another Table object is refused even when the names match, since the statement's
    // columns come from this table.
    if (&r.table() != &t) return Error{3, "Registro de outra tabela."};
    sqlite3_stmt* st = statement(sql);
    if (!st) return engineError(sqlite3_errcode(db_));
    int n = static_cast<int>(t.fields.size());
    for (int i = 0; i < n; ++i) bindValue(st, i + 1, r[i]);
    // n keeps counting past the fields, so it ends at the last bound index. E.g. three fields and
    // one folded copy bind 1 to 4, and an update's position and version go at 5 and 6.
    for (int i : cache_->writesOf(t).folded) bindValue(st, ++n, Value(cp1252::upper(r.text(i))));
    if (update) {
        sqlite3_bind_int64(st, n + 1, r.position);
        sqlite3_bind_int64(st, n + 2, r.version);
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // With extended codes on, the exact unique and primary-key codes can be compared.
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        // Name the key the record collides on, from the engine's "table.column, ..." list.
        std::string msg = sqlite3_errmsg(db_);
        for (const Key& k : t.keys) {
            if (!k.unique) continue;
            std::string cols;
            for (int i : t.keyFields(k))
                cols += (cols.empty() ? "" : ", ") + t.name + "." + keyColumnName(t, k, i);
            // The engine's message lists the index's columns as table.column, e.g. "CONTAS.~NOME,
            // CONTAS.CODIGO" for a case-insensitive key, and the first unique key whose list
            // appears in it is named.
            if (msg.find(cols) != std::string::npos) return storeError(errc::DuplicateKey, k.name);
        }
        // No unique key matched, e.g. a collision on the position itself, so the error names no
        // key.
        return storeError(errc::DuplicateKey);
    }
    if (rc != SQLITE_DONE) return engineError(rc);
    if (!update) {
        // The engine chose the rowid, which becomes the record's position; a new row's version is
        // the column default, 1.
        r.position = sqlite3_last_insert_rowid(db_);
        r.version = 1;
        return {};
    }
    // Exactly one row matched position and version: the stored version went up by one, and the
    // record follows it.
    if (sqlite3_changes(db_) == 1) {
        ++r.version;
        return {};
    }
    // No row matched. A probe on the position alone tells a record whose version moved on
    // elsewhere from one that is gone.
    sqlite3_stmt* probe = statement("SELECT 1 FROM " + quote(t.name) + " WHERE \"_position\" = ?");
    sqlite3_bind_int64(probe, 1, r.position);
    rc = sqlite3_step(probe);
    sqlite3_reset(probe);
    if (rc == SQLITE_ROW) return storeError(errc::ChangedByAnotherStation);
    if (rc == SQLITE_DONE) return storeError(errc::RecordNotFound);
    return engineError(rc);
}

Status Database::add(Record& r) {
    return write(r.table(), cache_->writesOf(r.table()).insert, r, false);
}

Status Database::put(Record& r) {
    return write(r.table(), cache_->writesOf(r.table()).update, r, true);
}

// Deletes by position alone, without comparing versions; no row changed means the record was
// already gone.
Status Database::remove(const Record& r) {
    const Table& t = r.table();
    sqlite3_stmt* st = statement("DELETE FROM " + quote(t.name) + " WHERE \"_position\" = ?");
    if (!st) return engineError(sqlite3_errcode(db_));
    sqlite3_bind_int64(st, 1, r.position);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) return engineError(rc);
    if (sqlite3_changes(db_) == 0) return storeError(errc::RecordNotFound);
    return {};
}

Result<Record> Database::get(const Table& t, int64_t position) {
    sqlite3_stmt* st =
        statement("SELECT " + selectList(t) + " FROM " + quote(t.name) + " WHERE \"_position\" = ?");
    if (!st) return engineError(sqlite3_errcode(db_));
    sqlite3_bind_int64(st, 1, position);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        Record r = readStored(st, t);
        sqlite3_reset(st);
        return r;
    }
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return storeError(errc::RecordNotFound);
    return engineError(rc);
}

// The record with the highest position, or an empty optional for an empty table.
Result<std::optional<Record>> Database::last(const Table& t) {
    sqlite3_stmt* st = statement("SELECT " + selectList(t) + " FROM " + quote(t.name) +
                                 " ORDER BY \"_position\" DESC LIMIT 1");
    if (!st) return engineError(sqlite3_errcode(db_));
    int rc = sqlite3_step(st);
    std::optional<Record> r;
    if (rc == SQLITE_ROW) r = readStored(st, t);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return engineError(rc);
    return r;
}

// Drops and recreates every index of each layout table in one transaction, so a duplicate found
// while building a unique key leaves the old indexes in place.
Status Database::rebuildKeys() {
    if (Status s = begin(); !s) return s;
    for (const Table& t : layout_.tables) {
        // Drop every index of the table, including any the layout does not know.
        std::vector<std::string> names;
        sqlite3_stmt* st = statement(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        sqlite3_bind_text(st, 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_reset(st);
        for (const auto& n : names) {
            if (int rc = exec(db_, "DROP INDEX " + quote(n)); rc != SQLITE_OK) {
                Error e = engineError(rc);
                rollback();
                return e;
            }
        }
        for (const Key& k : t.keys) {
            if (int rc = exec(db_, indexSql(t, k)); rc != SQLITE_OK) {
                Error e = engineError(rc);
                // Building a unique index fails when two records share its values, which is
                // reported under the key's name.
                if (rc == SQLITE_CONSTRAINT_UNIQUE) e = storeError(errc::DuplicateKey, k.name);
                rollback();
                return e;
            }
        }
    }
    cache_ = std::make_unique<Cache>(); // statements may refer to the old indexes
    return commit();
}

Result<std::vector<std::string>> Database::check() {
    // The engine's findings, told in a few Portuguese lines: damaged keys by name, damaged pages
    // by number of findings.
    std::vector<std::string> faults, keys;
    int pages = 0;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr);
    // A check that stops short stopped at a page it could not read.
    auto stoppedShort = [&] {
        sqlite3_finalize(st);
        return std::vector<std::string>{
            "páginas danificadas (a verificação não pôde ir até o fim)"};
    };
    // A check that cannot even start is reported like one that stopped short.
    if (rc != SQLITE_OK) return stoppedShort();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string line = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (line == "ok") continue;
        // Findings about an index end in " index " and the index's name, e.g. "row 5 missing from
        // index CONTAS_K1" gives CONTAS_K1 (7 is the length of " index "); any other finding
        // counts as a damaged page.
        auto at = line.find(" index ");
        if (at == std::string::npos) {
            ++pages;
            continue;
        }
        std::string name = line.substr(at + 7);
        // Each damaged key is named once, however many findings mention it.
        if (std::find(keys.begin(), keys.end(), name) == keys.end()) keys.push_back(name);
    }
    if (rc != SQLITE_DONE) return stoppedShort();
    sqlite3_finalize(st);
    if (pages > 0)
        faults.push_back("páginas danificadas (" + std::to_string(pages) +
                         " falha(s) na verificação)");
    for (const auto& k : keys)
        faults.push_back("chave danificada: " + k);
    // The layout is checked, and the keys only when the layout matches.
    if (Status s = verifyLayout(); !s) faults.push_back(s.error().text);
    else if (Status k = verifyKeys(); !k) faults.push_back(k.error().text);
    return faults;
}

// ---------------------------------------------------------------------------------------------
// Snapshot

Status snapshot(const std::string& source, const std::string& target, const FileLayout& layout,
                const std::function<void(int, int)>& progress) {
    // Copies a live file into a new target with the engine's online backup, a bounded number of
    // pages per step, so other stations keep working between steps. The target must not exist and
    // is removed on failure. Progress is reported as pages copied out of the source's pages.
    constexpr int kPagesPerStep = 2048; // 8 MiB: another station waits a few milliseconds at most
    // After three restarts the copy takes all remaining pages in one step, so a source written to
    // without pause still finishes.
    constexpr int kRestartsBeforeOneStep = 3;
    std::error_code ec;
    if (!std::filesystem::exists(source, ec)) return storeError(errc::NotFound, source);
    // An existing target is never overwritten.
    if (std::filesystem::exists(target, ec)) return storeError(errc::AccessDenied, target);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // close_v2 accepts a null handle, so this works whichever opens succeeded.
    auto close = [&] {
        sqlite3_close_v2(src);
        sqlite3_close_v2(dst);
    };
    auto fail = [&](int code, const std::string& detail) {
        close();
        std::filesystem::remove(target, ec);
        return Status(storeError(code, detail));
    };
    if (int rc = sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        rc != SQLITE_OK)
        return fail(errc::AccessDenied, engineText(rc));
    if (int rc = sqlite3_open_v2(target.c_str(), &dst,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        rc != SQLITE_OK)
        return fail(errc::AccessDenied, engineText(rc));
    if (layout.encrypted &&
        (exec(src, rawKeyPragma()) != SQLITE_OK || exec(dst, rawKeyPragma()) != SQLITE_OK))
        return fail(errc::InvalidDataFile, "a criptografia não está disponível");
    sqlite3_busy_timeout(src, kBusyMilliseconds);
    // The copy gets the same journal and sync settings configure gives data files.
    exec(dst, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");

    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
    if (!backup) return fail(errc::AccessDenied, sqlite3_errmsg(dst));
    int rc = SQLITE_OK, restarts = 0, lastRemaining = -1;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // -1 copies all remaining pages in one step, holding the source's read lock for the whole
        // copy.
        const int pages = restarts >= kRestartsBeforeOneStep ? -1 : kPagesPerStep;
        rc = sqlite3_backup_step(backup, pages);
        const int remaining = sqlite3_backup_remaining(backup);
        const int total = sqlite3_backup_pagecount(backup);
        // The backup starts over when the source is written through another connection, so a
        // remaining count that rises marks a restart.
        if (lastRemaining >= 0 && remaining > lastRemaining) ++restarts; // written meanwhile
        lastRemaining = remaining;
        if (progress) progress(total - remaining, total);
        // A busy or locked step is retried after a 20 ms pause instead of failing.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // The target's own error explains most failures; otherwise the step's code is used.
        const int code = sqlite3_errcode(dst) != SQLITE_OK ? sqlite3_errcode(dst) : rc;
        return fail(errc::EngineError, engineText(code));
    }
    close();
    return {};
}

// ---------------------------------------------------------------------------------------------
// Salvage

Result<Salvage> salvage(const std::string& damagedPath, const FileLayout& layout,
                        const std::string& into) {
    // Copies every record that still reads from a damaged file into a file opened or created at
    // into, keeping positions and versions. It also estimates how many records could not be read.
    // The whole copy is one transaction on the target, committed at the end.
    sqlite3* src = nullptr;
    auto closeSource = [&] { sqlite3_close_v2(src); };
    if (int rc = sqlite3_open_v2(damagedPath.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
        rc != SQLITE_OK) {
        // The engine may hand back a handle even when the open fails, so it is closed either way.
        closeSource();
        return storeError(errc::AccessDenied, engineText(rc));
    }
    // The key's result is not checked here; a key that does not open the file makes each table's
    // query fail to prepare below.
    if (layout.encrypted) exec(src, rawKeyPragma());
    auto target = Database::open(into, layout, Database::Create::IfMissing);
    if (!target) {
        closeSource();
        return target.error();
    }
    Database& db = **target;
    Salvage result;
    bool unknown = false;
    if (Status s = db.begin(); !s) {
        closeSource();
        return s.error();
    }
    constexpr int kRows = 256;
    for (const Table& t : layout.tables) {
        // Rows are read in position order, a batch after a position at a time. A damaged page
        // fails the read that reaches it; the next readable position is then found by seeking
        // ever further past the last good one, and narrowed down to the first that reads.
        const std::string read = "SELECT " + selectList(t) + " FROM " + quote(t.name) +
                                 " WHERE \"_position\" > ? ORDER BY \"_position\" LIMIT " +
                                 std::to_string(kRows);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(src, read.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            unknown = true; // the table's description cannot be read
            continue;
        }
        enum class Probe { Row, End, Fails };
        // Tries one read after a position and reports whether it found a row, found none or
        // failed; the row itself is not used.
        auto probe = [&](int64_t after) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, after);
            int rc = sqlite3_step(st);
            return rc == SQLITE_ROW ? Probe::Row : rc == SQLITE_DONE ? Probe::End : Probe::Fails;
        };
        const std::vector<int> folded = foldedColumns(t);
        // Unlike add(), the copy names position and version, so records keep both in the new file.
        std::string columns = "\"_position\", \"_version\"", marks = "?, ?";
        for (const Field& f : t.fields) {
            columns += ", " + quote(f.column());
            marks += ", ?";
        }
        for (int i : folded) {
            columns += ", " + quote(foldedName(t.fields[i]));
            marks += ", ?";
        }
        sqlite3_stmt* ins = db.statement("INSERT INTO " + quote(t.name) + " (" + columns +
                                         ") VALUES (" + marks + ")");
        // Reading after 0 starts at the first position the engine assigns, since rowids begin at
        // 1.
        int64_t after = 0, saved = 0;
        for (;;) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, after);
            int rc, rows = 0;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                ++rows;
                after = sqlite3_column_int64(st, 0);
                sqlite3_reset(ins);
                sqlite3_bind_int64(ins, 1, after);
                sqlite3_bind_int64(ins, 2, sqlite3_column_int64(st, 1));
                int n = 2;
                for (size_t i = 0; i < t.fields.size(); ++i)
                    bindValue(ins, ++n, columnValue(st, static_cast<int>(i) + 2, t.fields[i]));
                for (int i : folded) {
                    Value v = columnValue(st, i + 2, t.fields[i]);
                    bindValue(ins, ++n, Value(cp1252::upper(std::get<std::string>(v))));
                }
                // A row the target refuses is skipped and not counted as saved.
                if (sqlite3_step(ins) == SQLITE_DONE) ++saved;
            }
            if (rc == SQLITE_DONE) {
                // A batch that ended cleanly with fewer than kRows rows was the last; a full one
                // is followed by a read after its last position.
                if (rows < kRows) break;
                continue;
            }
            // Past a damaged page: double the step until a read succeeds, then narrow down.
            int64_t failing = after, step = 1;
            Probe p = Probe::Fails;
            // The bound keeps after + step within int64.
            while (after <= std::numeric_limits<int64_t>::max() / 2 - step &&
                   (p = probe(after + step)) == Probe::Fails) {
                failing = after + step;
                step *= 2;
            }
            // A probe that finds no more rows, or running out of range, ends the table.
            if (p != Probe::Row) break;
            int64_t reads = after + step;
            while (reads - failing > 1) {
                int64_t mid = failing + (reads - failing) / 2;
                if (probe(mid) == Probe::Fails)
                    failing = mid;
                else
                    reads = mid;
            }
            // Reading resumes after this point; rows between the last good position and it are
            // given up.
            after = reads;
        }
        sqlite3_finalize(st);
        result.saved += saved;
        // The number of records the file held: counted on the table itself, or, where its pages
        // are damaged, along each key, which may still be whole (a key that leaves blank records
        // out gives only a least number).
        auto counted = [&](const std::string& sql) -> std::optional<int64_t> {
            sqlite3_stmt* count = nullptr;
            std::optional<int64_t> n;
            if (sqlite3_prepare_v2(src, sql.c_str(), -1, &count, nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW)
                n = sqlite3_column_int64(count, 0);
            sqlite3_finalize(count);
            return n;
        };
        // The plain count reads the table itself and fails on a damaged page.
        std::optional<int64_t> held = counted("SELECT count(*) FROM " + quote(t.name));
        bool least = false;
        for (const Key& key : t.keys) {
            // A count that is exact needs no key; one that is only a least number keeps trying the
            // remaining keys.
            if (held && !least) break;
            auto n =
                counted("SELECT count(*) FROM " + quote(t.name) + " INDEXED BY " + quote(key.name) +
                        (key.excludeBlank ? " WHERE " + blankTest(t, key) : ""));
            // A key's count is taken when nothing was counted yet, when the key covers every
            // record, or when it beats the current count. E.g. the table count fails, a key
            // excluding blanks gives 40 (a least number), then a full key gives 42 and replaces it
            // as exact.
            if (n && (!held || !key.excludeBlank || *n > *held)) {
                held = n;
                least = key.excludeBlank;
            }
        }
        result.atLeast = result.atLeast || least;
        // Records counted but not saved add up across tables; more saved than counted adds
        // nothing.
        if (held)
            result.unreadable = result.unreadable.value_or(0) + std::max<int64_t>(0, *held - saved);
        else
            unknown = true;
    }
    closeSource();
    // If any table could neither be read nor counted, no total of unreadable records is given.
    if (unknown) result.unreadable.reset();
    // The salvaged records stay only if this commit succeeds.
    if (Status s = db.commit(); !s) return s.error();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Cursor

struct Cursor::Impl {
    // Where the anchor stands: at or after a prefix, at or before one, or on a record, given by
    // its key values and position.
    enum class Place { AtOrAfter, AtOrBefore, On };

    Database& db;
    const Table& table;
    const Key& key;
    // The table's field indexes of the key's components, in key order.
    std::vector<int> fields;
    std::string blank; // the partial index's condition, repeated so the index is usable
    Place place = Place::AtOrAfter;
    std::vector<Value> anchor; // prefix values, or key values + position when On
    // Records fetched ahead in bufferDirection; next indexes the first not yet returned.
    std::vector<Record> buffer;
    size_t next = 0;
    Direction bufferDirection = Direction::Forward;
    bool bufferComplete = false; // the last fetch reached the end
    // The current batch size; it grows while reads keep one direction and goes back to firstBatch
    // on a turn or a seek.
    int batch = kBatch;
    int firstBatch = kBatch;

    Impl(Database& d, const Table& t, const Key& k)
        : db(d), table(t), key(k), fields(t.keyFields(k)),
          blank(k.excludeBlank ? blankTest(t, k) : "") {}

    // The first n key columns, folded where the key ignores case, plus the position when standing
    // on a record, for the row-value comparison.
    std::string columns(size_t n, bool withPosition) const {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += (i ? ", " : "") + quote(keyColumnName(table, key, fields[i]));
        if (withPosition) s += std::string(n ? ", " : "") + "\"_position\"";
        return s;
    }

    // Sorted by every key component and then by position, all in one direction, so records with
    // equal keys still come in a fixed order.
    std::string order(Direction d) const {
        const char* dir = d == Direction::Forward ? "" : " DESC";
        std::string s;
        for (size_t i = 0; i < fields.size(); ++i)
            s += quote(keyColumnName(table, key, fields[i])) + dir + ", ";
        return s + "\"_position\"" + dir;
    }

    // The query for a read in direction d from a place given by `anchored` values (a prefix of
    // the key, or the key and the position when standing on a record).
    std::string query(Direction d, Place p, size_t anchored) const {
        // Standing on a record, the anchor holds every key value and then the position, so one
        // fewer key column than anchored values is listed before the position.
        bool withPosition = p == Place::On;
        size_t n = withPosition ? anchored - 1 : anchored;
        std::string op;
        // From a record, a read passes it in either direction. AtOrAfter includes the prefix going
        // forward and excludes it going back, and AtOrBefore does the reverse, so turning around
        // at a seek never returns one record twice.
        if (p == Place::On) op = d == Direction::Forward ? ">" : "<";
        else if (p == Place::AtOrAfter) op = d == Direction::Forward ? ">=" : "<";
        else op = d == Direction::Forward ? ">" : "<=";
        std::string where;
        // E.g. standing on SILVA at position 17 and reading forward gives ("~NOME", "_position") >
        // ('SILVA', 17): later SILVAs by position, then the names after.
        if (anchored > 0) {
            std::string marks;
            for (size_t i = 0; i < anchored; ++i) marks += i ? ", ?" : "?";
            where = "(" + columns(n, withPosition) + ") " + op + " (" + marks + ")";
        }
        // The blank condition is repeated word for word so the engine can use the partial index.
        if (!blank.empty()) where += (where.empty() ? "" : " AND ") + blank;
        return "SELECT " + selectList(table) + " FROM " + quote(table.name) +
               (where.empty() ? "" : " WHERE " + where) + " ORDER BY " + order(d) + " LIMIT ?";
    }

    // Reads up to limit rows from the current anchor, binding the anchor's values and then the
    // limit.
    Result<std::vector<Record>> fetch(Direction d, int limit) {
        std::string sql = query(d, place, anchor.size());
        sqlite3_stmt* st = db.statement(sql);
        if (!st) return db.engineError(sqlite3_errcode(db.db_));
        int p = 1;
        for (const Value& v : anchor) bindValue(st, p++, v);
        sqlite3_bind_int(st, p, limit);
        std::vector<Record> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows.push_back(Database::readStored(st, table));
        sqlite3_reset(st); // releases the read lock: no lock is held between calls
        if (rc != SQLITE_DONE) return db.engineError(rc);
        return rows;
    }

    // Anchors the cursor on a record by its key values as the index holds them and its position,
    // so the next read in either direction starts just past it.
    void standOn(const Record& r) {
        place = Place::On;
        anchor.clear();
        for (int i : fields) anchor.push_back(keyValue(table, key, i, r[i]));
        anchor.push_back(Value(r.position));
    }

    // Values beyond the key's components are ignored. Each value is fitted to its field when it
    // can be, so a seek matches stored values, and one that does not fit is used as given. The
    // buffer is dropped so the next step reads from the new place.
    void reposition(Place p, const std::vector<Value>& prefix) {
        place = p;
        anchor.clear();
        for (size_t i = 0; i < prefix.size() && i < fields.size(); ++i) {
            auto fitted = fitValue(table.fields[fields[i]], prefix[i]);
            anchor.push_back(keyValue(table, key, fields[i], fitted ? *fitted : prefix[i]));
        }
        buffer.clear();
        next = 0;
    }

    // Returns the next buffered record in direction d, fetching when the buffer is used up or the
    // direction turned. Each returned record becomes the anchor, so a turn reads from the last
    // record returned and not from the end of the buffer.
    Result<std::optional<Record>> step(Direction d) {
        if (next >= buffer.size() || bufferDirection != d) {
            // A used-up batch that was short already reached the end, so no query runs to find
            // nothing again.
            if (bufferDirection == d && next >= buffer.size() && bufferComplete && !buffer.empty())
                return std::optional<Record>{};
            // The batch doubles only when continuing the same way, e.g. reading forward after a
            // seek fetches 64, then 128, 256, 512, and 1024 from then on.
            batch = bufferDirection == d && !buffer.empty() ? std::min(batch * 2, kLargestBatch)
                                                             : firstBatch;
            auto rows = fetch(d, batch);
            if (!rows) return rows.error();
            buffer = std::move(*rows);
            next = 0;
            bufferDirection = d;
            // A batch shorter than asked for means no more rows lie that way.
            bufferComplete = buffer.size() < static_cast<size_t>(batch);
            if (buffer.empty()) return std::optional<Record>{};
        }
        Record r = std::move(buffer[next++]);
        standOn(r);
        return std::optional<Record>(std::move(r));
    }
};

Cursor::Cursor(Database& db, const Table& table, const Key& key)
    : impl_(std::make_unique<Impl>(db, table, key)) {}
Cursor::~Cursor() = default;

// A request below 1 becomes 1, and one above 1024 becomes 1024.
void Cursor::setFirstBatch(int rows) { impl_->firstBatch = std::clamp(rows, 1, kLargestBatch); }

void Cursor::seekAtOrAfter(const std::vector<Value>& prefix) {
    impl_->reposition(Impl::Place::AtOrAfter, prefix);
}

void Cursor::seekAtOrBefore(const std::vector<Value>& prefix) {
    impl_->reposition(Impl::Place::AtOrBefore, prefix);
}

// Stands on a record without reading it; the next move in either direction starts just past it.
void Cursor::seekTo(const Record& r) {
    impl_->buffer.clear();
    impl_->next = 0;
    impl_->standOn(r);
}

Result<std::optional<Record>> Cursor::next() { return impl_->step(Direction::Forward); }
Result<std::optional<Record>> Cursor::previous() { return impl_->step(Direction::Backward); }

// Query plans of every query the cursor can issue, for each direction and place and each number of
// bound values. Each plan line starts with that number n, and a query that fails to prepare gives
// an "ERRO:" line. Column 3 of a plan row is its detail text.
std::vector<std::string> Cursor::explain() {
    std::vector<std::string> lines;
    const Impl& m = *impl_;
    for (Direction d : {Direction::Forward, Direction::Backward}) {
        for (auto p : {Impl::Place::AtOrAfter, Impl::Place::AtOrBefore, Impl::Place::On}) {
            // Standing on a record always binds every key value plus the position, while a prefix
            // binds from none to all components.
            size_t from = p == Impl::Place::On ? m.fields.size() + 1 : 0;
            size_t to = p == Impl::Place::On ? m.fields.size() + 1 : m.fields.size();
            for (size_t n = from; n <= to; ++n) {
                std::string sql = "EXPLAIN QUERY PLAN " + m.query(d, p, n);
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(m.db.db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                    lines.push_back("ERRO: " + std::string(sqlite3_errmsg(m.db.db_)));
                    continue;
                }
                while (sqlite3_step(st) == SQLITE_ROW)
                    lines.push_back(std::to_string(n) + ": " +
                                    reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
                sqlite3_finalize(st);
            }
        }
    }
    return lines;
}

// Reads n records straight into the result without the buffer and stands on the last, so the next
// page continues after it; an empty page leaves the anchor where it was.
Result<std::vector<Record>> Cursor::page(int n, Direction d) {
    impl_->buffer.clear();
    impl_->next = 0;
    auto rows = impl_->fetch(d, n);
    if (rows && !rows->empty()) impl_->standOn(rows->back());
    return rows;
}

// State shared by the counting thread and its owner, guarded by mutex and held by a shared
// pointer, so it lasts until both sides let go.
struct CountBeside::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    sqlite3* counting = nullptr; // the connection while its count runs
    // The owner sets stop; the thread sets done once its connection is closed and the count is
    // stored.
    bool stop = false, done = false;
    std::optional<int64_t> count;
};

// Counts a table on a thread with a connection of its own, opened with the layout check only. The
// table and the file's layout are taken by reference and must outlive this object, whose
// destructor joins the thread.
CountBeside::CountBeside(const Database& file, const Table& table)
    : shared_(std::make_shared<Shared>()) {
    thread_ = std::thread([shared = shared_, path = file.path(), &layout = file.layout(), &table] {
        auto finish = [&](std::optional<int64_t> count) {
            std::lock_guard lock(shared->mutex);
            shared->count = count;
            shared->done = true;
            shared->ended.notify_all();
        };
        // An empty path is the engine's private temporary database, which a second connection
        // cannot reach, so there is no count.
        auto opened = path.empty() ? Result<std::unique_ptr<Database>>(nullptr)
                                   : Database::open(path, layout, Database::Create::Never,
                                                    Database::Verify::Layout);
        if (!opened || !*opened) return finish(std::nullopt);
        bool stopped;
        {
            std::lock_guard lock(shared->mutex);
            stopped = shared->stop;
            // Publishing the handle under the lock lets the destructor interrupt the count; a stop
            // that came first means the count never starts.
            if (!stopped) shared->counting = (*opened)->handle();
        }
        if (stopped) return finish(std::nullopt);
        auto n = (*opened)->count(table);
        {
            std::lock_guard lock(shared->mutex);
            shared->counting = nullptr;
        }
        opened = Result<std::unique_ptr<Database>>(nullptr); // closed before the end is told
        finish(n ? std::optional<int64_t>(*n) : std::nullopt);
    });
}

CountBeside::~CountBeside() {
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stop = true;
        // An interrupt only reaches a statement already running, so it is repeated until the
        // thread has ended.
        while (!shared_->done) {
            if (shared_->counting) sqlite3_interrupt(shared_->counting);
            // The 1 ms wait lets the loop send the interrupt again each millisecond until the
            // thread reports done.
            shared_->ended.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    thread_.join();
}

// Empty while the count runs, and when it failed or was stopped.
std::optional<int64_t> CountBeside::result() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->count;
}

// Blocks until the thread has finished; empty when the count failed or was interrupted.
std::optional<int64_t> CountBeside::wait() {
    std::unique_lock lock(shared_->mutex);
    shared_->ended.wait(lock, [&] { return shared_->done; });
    return shared_->count;
}

} // namespace saldora::store
