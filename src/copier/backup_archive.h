#pragma once
// The copier's work as plain code: a backup of a data folder is one zip archive holding a
// consistent snapshot of each data file (encrypted exactly as the program keeps it) and a
// manifest naming each file with its size, record count and SHA-256. An archive is written under
// a temporary name and takes its own only once it has been read back whole, so an archive under
// a final name is always complete.
#include "data/result.h"
#include "data/store.h"

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace saldora::copier {

struct ArchivedFile {
    std::string name; // as in the data folder: "CADMOV1.sld"
    uint64_t bytes = 0;
    int64_t records = 0;
    std::string sha256; // in hexadecimal
};

struct Manifest {
    std::string version, system, station, createdAt; // createdAt: "dd/mm/aaaa hh:mm:ss"
    std::vector<ArchivedFile> files;

    std::string text() const;
    static Result<Manifest> parse(std::string_view text);
};

inline constexpr const char* ManifestName = "MANIFESTO.TXT";

// The record files a backup takes from a data folder: the data files and the security file
// (the sessions are left out: they say who is connected now, not what the books hold).
std::vector<const store::FileLayout*> backedUpLayouts();

// "SALDORA_09_01_2017.zip" for the day, or with "_2", "_3"… when the destination already holds
// an archive of that name: an earlier backup of the day is never overwritten.
std::string archiveName(const std::string& destination, const std::string& system, int day);

// What a backup is going through: the file and how far, in percent of the whole backup.
using Progress = std::function<void(const std::string& file, int percent)>;

struct BackupRequest {
    std::string dataFolder, destination;
    std::string system = "SALDORA"; // names the archives
    int day = 0;                    // the date in the archive's name; 0 is today
    Progress progress;
};

// Makes the archive and returns its path. On failure nothing is left under a final name.
Result<std::string> makeBackup(const BackupRequest& request);

// Opens an archive, checks every file against the manifest's SHA-256 and runs the engine's
// integrity check and the key check on each; `workFolder` receives the files taken out (a
// temporary folder of its own when empty, removed afterwards).
Result<Manifest> verifyArchive(const std::string& archive, const std::string& workFolder = {});

// The manifest of an archive, read without checking its files (for a list of archives).
Result<Manifest> readArchiveManifest(const std::string& archive);

// The archives of `system` in the destination, newest first.
std::vector<std::string> archivesOf(const std::string& destination, const std::string& system);
// Keeps the newest `keep` archives of the system, removes the others; returns how many went.
Result<int> keepNewest(const std::string& destination, const std::string& system, int keep);

// A system error number, or error code, told in Portuguese ("o disco está cheio").
std::string systemProblem(int code);
std::string systemProblem(const std::error_code& ec);

// SHA-256 of a file, in hexadecimal.
Result<std::string> fileSha256(const std::string& path);

} // namespace saldora::copier
