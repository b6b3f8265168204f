/*
 * Builds, checks and prunes backup archives of a data folder. makeBackup snapshots each backed-up
 * file into a work folder, counts its records and hashes it. It then writes the copies and the
 * manifest into a zip under a work name holding host and process id, reads the zip back against
 * the manifest, flushes it and links it under the first free dated name. verifyArchive extracts
 * each entry, compares its SHA-256, runs the store's check and recounts records. archivesOf and
 * keepNewest list and trim a system's archives by modification time.
 */
#include "copier/backup_archive.h"

#include "data/date_time.h"
#include "data/file_names.h"
#include "data/files.h"
#include "data/program_version.h"
#include "data/restore_mark.h"
#include "security/security_files.h"

#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace saldora::copier {
namespace fs = std::filesystem;
namespace {

Error failure(const std::string& text) {
    return Error{0, text};
}

// "SALDORA_09_01_2017.zip" or "SALDORA_09_01_2017_2.zip" for the system: no other system's.
bool isArchiveOf(const std::string& name, const std::string& system) {
    // Example: for system "SALDORA", "SALDORA_09_01_2017_2.zip" leaves rest "09_01_2017_2" (from
    // index 8, length 24-7-5=12). "SALDORA_X_09_01_2017.zip" fails because its rest starts "X_",
    // not two digits.
    if (!name.starts_with(system + "_") || !name.ends_with(".zip")) return false;
    const std::string rest = name.substr(system.size() + 1, name.size() - system.size() - 5);
    auto digits = [&](size_t from, size_t n) {
        if (from + n > rest.size()) return false;
        for (size_t i = from; i < from + n; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        return true;
    };
    if (rest.size() < 10 || !digits(0, 2) || rest[2] != '_' || !digits(3, 2) || rest[5] != '_' ||
        !digits(6, 4))
        return false;
    // Exactly "dd_mm_yyyy" is the first archive of a day; anything longer must be "_" followed by
    // one or more digits and nothing else.
    if (rest.size() == 10) return true;
    return rest[10] == '_' && rest.size() > 11 && digits(11, rest.size() - 11);
}

// Work files of a backup left by a process of this station that no longer runs.
void removeLeftovers(const fs::path& destination, const std::string& host) {
    std::error_code ec;
    // A destination that cannot be listed leaves ec set and the loop empty, so nothing is removed.
    for (const auto& entry : fs::directory_iterator(destination, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t at = name.find(".parcial");
        if (at == std::string::npos) continue;
        // "<stem>.<host>.<pid>.parcial[.d]"
        const size_t pidDot = name.rfind('.', at - 1);
        if (pidDot == std::string::npos) continue;
        const size_t hostDot = name.rfind('.', pidDot - 1);
        if (hostDot == std::string::npos || name.substr(hostDot + 1, pidDot - hostDot - 1) != host)
            continue;
        const pid_t pid =
            static_cast<pid_t>(std::atoi(name.substr(pidDot + 1, at - pidDot - 1).c_str()));
        // kill with signal 0 only probes. Success, or any error other than ESRCH (such as EPERM
        // for another user's process), means the pid is alive and its files stay. A pid that does
        // not parse to a positive number is treated as gone.
        if (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH)) continue; // still at work
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

std::string hex(const unsigned char* bytes, size_t n) {
    // sodium_bin2hex writes a terminating NUL, so the buffer holds 2n+1 characters and the NUL is
    // popped afterwards. A 32-byte digest gives 64 hex digits, the length Manifest::parse demands.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

std::string hostName() {
    // The zeroed buffer and a length one short keep a terminator even if the name is truncated; on
    // failure "?" is used in the work name and the manifest.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "?";
    return name;
}

std::string fileNameOf(const store::FileLayout& layout) {
    return store::withDefaultExtension(layout.physicalName);
}

bool sameName(std::string_view a, std::string_view b) {
    // Case-insensitive, byte by byte, and the four-iterator std::equal also requires equal
    // lengths, so "cadmov1.sld" matches "CADMOV1.sld" in layoutOf.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

const store::FileLayout* layoutOf(const std::string& fileName) {
    for (const auto* l : backedUpLayouts())
        if (sameName(fileNameOf(*l), fileName)) return l;
    return nullptr;
}

// Data made safe on disk before the next step relies on it.
bool syncPath(const std::string& path) {
    // Opened read-only, which is enough for fsync on Linux and also lets makeBackup flush the
    // destination directory after a new name is linked into it.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

struct ZipCloser {
    void operator()(zip_t* z) const {
        // Discards rather than closes, so an archive abandoned on an error path is never written
        // out.
        if (z) zip_discard(z);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// The archive library's failures in the user's language.
std::string zipProblem(const zip_error_t* error) {
    // For I/O kinds the system errno travels inside libzip's error. ENOSPC gets its own wording
    // and other numbers their strerror text; kinds not listed fall back to libzip's own message.
    const int system = zip_error_code_system(error);
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_CRC:
        return "a soma de verificação (CRC) não confere";
    case ZIP_ER_NOZIP:
        return "não é um arquivo zip";
    case ZIP_ER_INCONS:
        return "o arquivo zip está inconsistente";
    case ZIP_ER_NOENT:
        return "o arquivo não existe";
    case ZIP_ER_EXISTS:
        return "o arquivo já existe";
    case ZIP_ER_OPEN:
        return "não foi possível abrir o arquivo";
    case ZIP_ER_MEMORY:
        return "memória insuficiente";
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_TMPOPEN:
        if (system == ENOSPC) return "o disco está cheio";
        return system ? std::string("erro de leitura ou gravação: ") + std::strerror(system)
                      : "erro de leitura ou gravação";
    default:
        return zip_error_strerror(const_cast<zip_error_t*>(error));
    }
}

std::string zipErrorText(int code) {
    zip_error_t error;
    // zip_open reports failure only as an integer code, so the code is wrapped in a zip_error_t to
    // share zipProblem's wording.
    zip_error_init_with_code(&error, code);
    std::string text = zipProblem(&error);
    zip_error_fini(&error);
    return text;
}

Result<ZipHandle> openForReading(const std::string& archive) {
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks when opening, so a mangled archive
    // fails here rather than midway through reading.
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        return failure("O arquivo " + archive +
                       " não é um backup que possa ser lido: " + zipErrorText(code) + ".");
    return ZipHandle(z);
}

// Reads one entry of the archive, handing each piece to `sink`; fails on a damaged entry.
Status readEntry(zip_t* z, const std::string& name,
                 const std::function<bool(const char*, size_t)>& sink) {
    zip_file_t* f = zip_fopen(z, name.c_str(), 0);
    if (!f) return failure("O backup não contém o arquivo " + name + ".");
    // Reads in 1 MiB pieces. sink may be called many times per entry and must consume each piece
    // before returning, since the buffer is reused.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer.data(), buffer.size());
        // Negative means a read or CRC failure inside libzip; zero is the end of the entry.
        if (n < 0) {
            const std::string why = zipProblem(zip_file_get_error(f));
            zip_fclose(f);
            return failure("O arquivo " + name + " do backup está danificado: " + why + ".");
        }
        if (n == 0) break;
        // A sink returning false (in verifyArchive, a failing output stream) stops reading and is
        // reported as a write failure, distinct from a damaged entry.
        if (!sink(buffer.data(), static_cast<size_t>(n))) {
            zip_fclose(f);
            return failure("Não foi possível gravar o arquivo " + name + " retirado do backup.");
        }
    }
    zip_fclose(f);
    return {};
}

Result<Manifest> readManifest(zip_t* z) {
    std::string text;
    if (Status s = readEntry(z, ManifestName,
                             [&](const char* p, size_t n) {
                                 text.append(p, n);
                                 return true;
                             });
        !s)
        return s.error();
    // The whole manifest entry is gathered into one string first. A manifest missing from the
    // archive fails in readEntry; a malformed one fails in Manifest::parse.
    return Manifest::parse(text);
}

// The archive's files read back against the manifest, without taking them out.
Status readBack(const std::string& archive, const Manifest& manifest) {
    // Opens the freshly written archive anew, so what is checked is the file on disk. Only the
    // data entries are hashed; the manifest entry is not.
    auto z = openForReading(archive);
    if (!z) return z.error();
    for (const ArchivedFile& file : manifest.files) {
        crypto_hash_sha256_state state;
        crypto_hash_sha256_init(&state);
        if (Status s = readEntry(z->get(), file.name,
                                 [&](const char* p, size_t n) {
                                     crypto_hash_sha256_update(
                                         &state, reinterpret_cast<const unsigned char*>(p), n);
                                     return true;
                                 });
            !s)
            return s;
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256_final(&state, digest);
        // Hex text is compared, the same form fileSha256 recorded for each copy before zipping.
        if (hex(digest, sizeof digest) != file.sha256)
            return failure("O arquivo " + file.name +
                           " do backup não confere com o que foi copiado.");
    }
    return {};
}

// The record count of a file, opened with every key checked.
Result<int64_t> recordsOf(const std::string& path, const store::FileLayout& layout) {
    auto db = store::Database::open(path, layout);
    if (!db) return db.error();
    int64_t records = 0;
    for (const store::Table& t : layout.tables) {
        // Sums the counts of all the layout's tables; the first failing count aborts the total.
        auto n = (*db)->count(t);
        if (!n) return n.error();
        records += *n;
    }
    return records;
}

} // namespace

// What the system said, in the user's language.
std::string systemProblem(int code) {
    // Only the errno values listed get words; any other is shown by number, e.g. code 99 gives
    // "erro do sistema (99)".
    switch (code) {
    case ENOSPC:
        return "o disco está cheio";
    case EACCES:
    case EPERM:
        return "acesso negado";
    case EROFS:
        return "o disco só permite leitura";
    case ENOENT:
        return "o arquivo ou a pasta não existe";
    case EIO:
        return "erro de leitura ou gravação no disco";
    case EXDEV:
        return "as pastas estão em discos diferentes";
    default:
        return "erro do sistema (" + std::to_string(code) + ")";
    }
}
std::string systemProblem(const std::error_code& ec) {
    return systemProblem(ec.value());
}

std::string Manifest::text() const {
    std::ostringstream out;
    // One CRLF-ended "Key: value" line per field, then one "Arquivo: name;bytes;records;sha256"
    // line per file. The version gets the "Saldora " prefix, which parse strips again.
    out << "Programa: Saldora " << version << "\r\n"
        << "Sistema: " << system << "\r\n"
        << "Estacao: " << station << "\r\n"
        << "Data: " << createdAt << "\r\n";
    for (const ArchivedFile& f : files)
        out << "Arquivo: " << f.name << ";" << f.bytes << ";" << f.records << ";" << f.sha256
            << "\r\n";
    return out.str();
}

Result<Manifest> Manifest::parse(std::string_view text) {
    Manifest m;
    std::istringstream in{std::string(text)};
    std::string line;
    auto bad = [] { return failure("O manifesto do backup está danificado."); };
    // Lines may end in CR or not, blank lines are skipped, and keys other than the five known ones
    // are ignored. A non-blank line without ": " rejects the whole manifest.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) return bad();
        const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
        if (key == "Programa")
            m.version = value.starts_with("Saldora ") ? value.substr(8) : value;
        else if (key == "Sistema")
            m.system = value;
        else if (key == "Estacao")
            m.station = value;
        else if (key == "Data")
            m.createdAt = value;
        else if (key == "Arquivo") {
            std::istringstream fields(value);
            ArchivedFile f;
            std::string bytes, records;
            // Example: "CADMOV1.sld;40960;123;" followed by 64 hex digits splits on the first
            // three semicolons. The hash must be exactly 64 characters and the name may not
            // contain '/', so an entry cannot point into a subfolder when verifyArchive writes it
            // out.
            if (!std::getline(fields, f.name, ';') || !std::getline(fields, bytes, ';') ||
                !std::getline(fields, records, ';') || !std::getline(fields, f.sha256) ||
                f.sha256.size() != 64 || f.name.find('/') != std::string::npos)
                return bad();
            // stoull and stoll throw on text that is not a number or is out of range, and either
            // case becomes the same damaged-manifest error; a leading number followed by other
            // characters still parses.
            try {
                f.bytes = std::stoull(bytes);
                f.records = std::stoll(records);
            } catch (...) {
                return bad();
            }
            m.files.push_back(std::move(f));
        }
    }
    // A manifest needs one or more files and a creation time; version, system and station may be
    // absent.
    if (m.files.empty() || m.createdAt.empty()) return bad();
    return m;
}

std::vector<const store::FileLayout*> backedUpLayouts() {
    namespace l = files::layouts;
    // The order sets the order of copying, of the archive's entries and of the progress shares;
    // with these seven layouts each gets 12 points of the first 90 percent.
    return {&l::cadfil1(),
            &l::tabmov1(),
            &l::cadmov1(),
            &l::usuario(),
            &l::messages(),
            &l::mesContr(),
            &security::files::layouts::seguranca()};
}

std::string archiveName(const std::string& destination, const std::string& system, int day) {
    // A day that toYmd cannot convert yields 01/01/1801 in the name instead of a failure.
    const auto ymd = date::toYmd(day).value_or(date::Ymd{1801, 1, 1});
    char stem[160];
    std::snprintf(stem, sizeof stem, "%s_%02d_%02d_%04d", system.c_str(), ymd.day, ymd.month,
                  ymd.year);
    std::string name = std::string(stem) + ".zip";
    // Example: with "SALDORA_09_01_2017.zip" and "SALDORA_09_01_2017_2.zip" present, the loop
    // returns "SALDORA_09_01_2017_3.zip". The check is only a probe, which is why makeBackup
    // publishes with link.
    for (int n = 2; fs::exists(fs::path(destination) / name); ++n)
        name = std::string(stem) + "_" + std::to_string(n) + ".zip";
    return (fs::path(destination) / name).string();
}

Result<std::string> fileSha256(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("Não foi possível ler " + path + ".");
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> buffer(1 << 20);
    // The final short read sets eof and fail but still leaves gcount bytes, which are hashed
    // before the loop ends. bad() then separates a read error from simply reaching the end.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    if (in.bad()) return failure("Não foi possível ler " + path + ".");
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    return hex(digest, sizeof digest);
}

Result<std::string> makeBackup(const BackupRequest& request) {
    // libsodium must be initialised before its hash functions are used; later calls report it is
    // already done.
    if (sodium_init() < 0) return failure("A biblioteca de criptografia não pôde ser iniciada.");
    std::error_code ec;
    if (!fs::is_directory(request.dataFolder, ec))
        return failure("A pasta de dados não foi encontrada: " + request.dataFolder);
    // A folder in the middle of a restore holds no book to copy.
    if (auto refusal = restore_mark::restoreRefusal(request.dataFolder))
        return failure("O backup não foi feito. " + *refusal);
    if (!fs::is_directory(request.destination, ec))
        return failure("A pasta de destino do backup não foi encontrada: " + request.destination);

    const int day = request.day ? request.day : date::today();
    // Work files of this run only: another backup into the same destination has its own.
    const std::string host = hostName();
    // Leftovers are swept before this run's names are built, so an earlier run of this station
    // that died does not keep filling the destination.
    removeLeftovers(request.destination, host);
    // Example: "SALDORA_09_01_2017.host.4321.parcial" names the zip, and the same name with ".d"
    // names the folder of copies; removeLeftovers parses exactly this shape.
    const std::string work =
        fs::path(archiveName(request.destination, request.system, day)).stem().string() + "." +
        host + "." + std::to_string(::getpid()) + ".parcial";
    const std::string partial = (fs::path(request.destination) / work).string();
    const fs::path copies = fs::path(request.destination) / (work + ".d");
    auto cleanUp = [&] {
        std::error_code ignored;
        fs::remove(partial, ignored);
        fs::remove_all(copies, ignored);
    };
    // Clears anything still carrying this pid. create_directories returns false for a folder that
    // already exists, and that would fail the backup below.
    cleanUp();
    if (!fs::create_directories(copies, ec))
        return failure("Não foi possível criar a pasta " + copies.string() + ": " +
                       systemProblem(ec) + ".");

    Manifest manifest;
    manifest.version = version::paddedText();
    manifest.system = request.system;
    manifest.station = hostName();
    manifest.createdAt = clock_time::localNowText("%d/%m/%Y %H:%M:%S");

    // Each file copied as one consistent state while the stations go on posting.
    const auto layouts = backedUpLayouts();
    for (size_t i = 0; i < layouts.size(); ++i) {
        const store::FileLayout& layout = *layouts[i];
        const std::string source = file_names::resolveIn(request.dataFolder, fileNameOf(layout));
        // A file absent from the data folder is skipped, not an error; only an archive with no
        // files at all is refused below.
        if (!fs::exists(source, ec)) continue;
        const std::string name = fs::path(source).filename().string();
        const std::string copy = (copies / name).string();
        // Copying fills 0 to 90 percent. With 7 layouts span is 12, so file i=3 starts at 38 and
        // reports 44 halfway through. A snapshot reporting no total jumps straight to the end of
        // its span.
        const int base = static_cast<int>(i * 90 / layouts.size());
        const int span = static_cast<int>(90 / layouts.size());
        Status taken = store::snapshot(source, copy, layout, [&](int copied, int total) {
            if (request.progress)
                request.progress(name, base + (total > 0 ? span * copied / total : span));
        });
        if (!taken) {
            cleanUp();
            return failure("Não foi possível copiar " + name + ": " + taken.error().text);
        }
        // Counted and hashed from the copy, not the live source, so the manifest describes exactly
        // what goes into the archive while stations keep posting.
        auto records = recordsOf(copy, layout);
        auto sha = fileSha256(copy);
        if (!records || !sha) {
            cleanUp();
            return failure("A cópia de " + name + " não pôde ser conferida: " +
                           (!records ? records.error().text : sha.error().text));
        }
        manifest.files.push_back(
            {name, static_cast<uint64_t>(fs::file_size(copy, ec)), *records, *sha});
    }
    if (manifest.files.empty()) {
        cleanUp();
        return failure("A pasta " + request.dataFolder + " não tem arquivos de dados.");
    }

    // One archive; encrypted pages do not compress, so they are stored as they are.
    if (request.progress) request.progress("", 92);
    int code = 0;
    // ZIP_TRUNCATE discards whatever is at the work path; nothing is written until zip_close.
    zip_t* z = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        cleanUp();
        return failure("Não foi possível criar " + partial + ": " + zipErrorText(code) + ".");
    }
    const std::string manifestText = manifest.text();
    // On success the archive owns the source; when zip_file_add fails it does not, so the source
    // is freed here. Every entry is stored without compression.
    auto add = [&](const std::string& name, zip_source_t* source) {
        if (!source) return false;
        const zip_int64_t index = zip_file_add(z, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        return zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    };
    // libzip reads the manifest buffer in place (freep 0), so manifestText must live until
    // zip_close. The && chain stops creating sources after the first failure.
    bool added =
        add(ManifestName, zip_source_buffer(z, manifestText.data(), manifestText.size(), 0));
    for (const ArchivedFile& f : manifest.files)
        added = added && add(f.name, zip_source_file(z, (copies / f.name).c_str(), 0, -1));
    // zip_close reads every source and writes the archive. If it fails, z is still open and is
    // discarded; a failed add reaches the same path without closing.
    if (!added || zip_close(z) != 0) {
        const std::string why = zipProblem(zip_get_error(z));
        zip_discard(z);
        cleanUp();
        return failure("Não foi possível gravar o backup " + partial + ": " + why + ".");
    }

    // Read back whole before it takes its name.
    if (request.progress) request.progress("", 96);
    // The read-back runs before the sync and the naming, so a final name only appears for an
    // archive whose entries all hashed correctly.
    if (Status back = readBack(partial, manifest); !back) {
        cleanUp();
        return back.error();
    }
    if (!syncPath(partial)) {
        cleanUp();
        return failure("Não foi possível gravar o backup " + partial + " no disco.");
    }
    // Published under the first free name: a backup made meanwhile by another process keeps its
    // own. A hard link never replaces a file; where the disk has none, a rename checked just
    // before.
    std::string final;
    // Example: link to "SALDORA_09_01_2017_2.zip" fails with EEXIST because another process
    // published it meanwhile. archiveName then returns "_3" and the loop tries again, up to 100
    // attempts. After a successful link the work name is unlinked.
    for (int attempt = 0;; ++attempt) {
        final = archiveName(request.destination, request.system, day);
        if (::link(partial.c_str(), final.c_str()) == 0) {
            fs::remove(partial, ec);
            break;
        }
        const int error = errno;
        if (error == EEXIST && attempt < 100) continue;
        // On filesystems without hard links, rename is used instead. Rename would overwrite an
        // existing file, so an existing final name is skipped first.
        if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV) {
            if (fs::exists(final, ec) && attempt < 100) continue;
            fs::rename(partial, final, ec);
            if (!ec) break;
        }
        cleanUp();
        // Reports the rename's error when there is one, otherwise the link's errno.
        return failure("Não foi possível dar o nome " + final +
                       " ao backup: " + systemProblem(ec ? ec.value() : error) + ".");
    }
    // Flushes the directory so the new name itself reaches the disk; the result is not checked
    // because the archive is already complete under that name.
    syncPath(request.destination);
    std::error_code ignored;
    // The snapshots go only now; every earlier failure removed them through cleanUp instead.
    fs::remove_all(copies, ignored);
    if (request.progress) request.progress("", 100);
    return final;
}

Result<Manifest> verifyArchive(const std::string& archive, const std::string& workFolder) {
    if (sodium_init() < 0) return failure("A biblioteca de criptografia não pôde ser iniciada.");
    auto z = openForReading(archive);
    if (!z) return z.error();
    auto manifest = readManifest(z->get());
    if (!manifest) return manifest.error();

    std::error_code ec;
    fs::path folder = workFolder;
    bool temporary = false;
    if (folder.empty()) {
        // With no work folder given, a fresh folder from mkdtemp is used, and the Remove guard
        // deletes it on every return. A caller's folder keeps the extracted files.
        std::string pattern = (fs::temp_directory_path() / "duplix-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return failure("Não foi possível criar uma pasta temporária.");
        folder = pattern;
        temporary = true;
    }
    struct Remove {
        fs::path path;
        bool on;
        ~Remove() {
            std::error_code ignored;
            if (on) fs::remove_all(path, ignored);
        }
    } remove{folder, temporary};

    for (const ArchivedFile& file : manifest->files) {
        // Names match layouts case-insensitively; a name that no layout matches is rejected before
        // anything is written for it.
        const store::FileLayout* layout = layoutOf(file.name);
        if (!layout) return failure("O backup contém um arquivo desconhecido: " + file.name + ".");
        const std::string path = (folder / file.name).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        crypto_hash_sha256_state state;
        crypto_hash_sha256_init(&state);
        // Hashing and writing happen in one pass; a failing stream makes the sink return false,
        // which ends the read.
        Status read = readEntry(z->get(), file.name, [&](const char* p, size_t n) {
            crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(p), n);
            out.write(p, static_cast<std::streamsize>(n));
            return static_cast<bool>(out);
        });
        // Closed before checking, so buffered bytes are flushed and a late write error shows in
        // the stream state.
        out.close();
        if (!read) return read.error();
        if (!out || !syncPath(path)) return failure("Não foi possível gravar " + path + ".");
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256_final(&state, digest);
        // The hash is checked before the store opens the file, so a copy that does not match never
        // reaches the engine.
        if (hex(digest, sizeof digest) != file.sha256)
            return failure("O arquivo " + file.name +
                           " do backup está danificado (a soma SHA-256 "
                           "não confere).");
        auto db = store::Database::open(path, *layout);
        if (!db)
            return failure("O arquivo " + file.name + " do backup não abre: " + db.error().text);
        auto faults = (*db)->check();
        if (!faults)
            return failure("O arquivo " + file.name + " do backup: " + faults.error().text);
        if (!faults->empty())
            return failure("O arquivo " + file.name +
                           " do backup está danificado: " + faults->front());
        // The handle is released before recordsOf opens the same file a second time.
        db->reset();
        auto records = recordsOf(path, *layout);
        // The count is compared with the manifest's, which makeBackup took from the same copy.
        if (!records || *records != file.records)
            return failure("O arquivo " + file.name +
                           " do backup não tem os registros que o "
                           "manifesto diz.");
    }
    return manifest;
}

Result<Manifest> readArchiveManifest(const std::string& archive) {
    // Only the manifest entry is read; the data entries are neither hashed nor checked.
    auto z = openForReading(archive);
    if (!z) return z.error();
    return readManifest(z->get());
}

std::vector<std::string> archivesOf(const std::string& destination, const std::string& system) {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(destination, ec)) {
        const std::string name = entry.path().filename().string();
        // Non-regular entries and names isArchiveOf rejects, including other systems' archives,
        // are skipped.
        if (!entry.is_regular_file(ec) || !isArchiveOf(name, system)) continue;
        found.emplace_back(entry.last_write_time(ec), entry.path().string());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Newest modification time first. Ties fall to the path, descending, so
        // "SALDORA_09_01_2017_2.zip" precedes "SALDORA_09_01_2017.zip" because '_' sorts after
        // '.'.
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

Result<int> keepNewest(const std::string& destination, const std::string& system, int keep) {
    const auto archives = archivesOf(destination, system);
    int removed = 0;
    // A negative keep counts as 0 and removes every archive; keep 3 with 5 archives removes the
    // two oldest. The first failed removal stops the loop, and archives already removed stay
    // removed.
    for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < archives.size(); ++i) {
        std::error_code ec;
        if (!fs::remove(archives[i], ec))
            return failure("Não foi possível apagar " + archives[i] + ": " + systemProblem(ec) +
                           ".");
        ++removed;
    }
    return removed;
}

} // namespace saldora::copier
