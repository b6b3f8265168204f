#include "copier/restore.h"

#include "data/date_time.h"
#include "data/file_names.h"
#include "data/restore_mark.h"
#include "platform/single_instance.h"
#include "security/security.h"
#include "security/security_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace saldora::copier {
namespace fs = std::filesystem;
namespace {

const std::string kMarker(restore_mark::kFileName);
const std::string kRunning(restore_mark::kRunning), kDone(restore_mark::kDone),
    kUndone(restore_mark::kUndone);
using restore_mark::asidePrefix;
using restore_mark::folderPath;

Error failure(const std::string& text) {
    return Error{0, text};
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The marker of a restore, written before any file moves: its state on the first line, then
// each file moved aside ("aside NAME") and each file of the archive with its SHA-256 ("placed
// NAME HASH"), so that an undo can tell the archive's files from files used since.
struct Marker {
    std::string state;
    std::vector<std::string> aside;
    std::map<std::string, std::string> placed;
};

bool writeMarker(const fs::path& folder, const Marker& marker) {
    const fs::path path = folder / kMarker, next = folder / (kMarker + ".novo");
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << marker.state << "\n";
        for (const auto& n : marker.aside)
            out << "aside " << n << "\n";
        for (const auto& [n, sha] : marker.placed)
            out << "placed " << n << " " << sha << "\n";
        if (!out) return false;
    }
    const int fd = ::open(next.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    std::error_code ec;
    fs::rename(next, path, ec);
    syncFolder(folder);
    return !ec;
}

Marker readMarker(const fs::path& folder) {
    std::ifstream in(folder / kMarker);
    Marker m;
    std::getline(in, m.state);
    std::string kind, name, sha;
    while (in >> kind >> name) {
        if (kind == "aside")
            m.aside.push_back(name);
        else if (kind == "placed" && in >> sha)
            m.placed[name] = sha;
    }
    return m;
}

bool inList(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return strcasecmp(n.c_str(), name.c_str()) == 0;
    });
}

// The data folder's files of the kinds a backup holds, as they are spelled there.
std::vector<std::string> dataFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto* layout : backedUpLayouts()) {
        const fs::path path = file_names::resolveIn(
            folder.string(), store::withDefaultExtension(layout->physicalName));
        if (fs::exists(path, ec)) names.push_back(path.filename().string());
    }
    return names;
}

// For the tests that kill a restore at each of its steps: with SALDORA_TESTE_PAUSA_RESTAURACAO
// naming the step, the restore says so on its output and stops there for good.
void pauseForTests(std::string_view step) {
    static const char* wanted = std::getenv("SALDORA_TESTE_PAUSA_RESTAURACAO");
    if (wanted == nullptr || step != wanted) return;
    std::cout << "pausa " << step << std::endl;
    for (;;)
        ::pause();
}

// Moves every named file of `from` into `to`, replacing what `to` holds under that name;
// `step` names the moment after the first file moved, for pauseForTests.
bool moveAll(const std::vector<std::string>& names, const fs::path& from, const fs::path& to,
             std::string_view step = {}) {
    bool ok = true;
    bool first = true;
    for (const auto& n : names) {
        std::error_code ec;
        if (!fs::exists(from / n, ec)) continue;
        fs::rename(from / n, to / n, ec);
        ok = ok && !ec;
        if (first && !step.empty()) {
            syncFolder(to);
            pauseForTests(step);
        }
        first = false;
    }
    syncFolder(to);
    return ok;
}

// Undoes a restore at any point. A file the folder holds that came from the archive (one moved
// aside already, or one the folder did not have) goes into "do_backup" in the aside folder, never
// deleted; every moved-aside file goes back; one not moved aside yet has never left.
bool undo(const fs::path& dataFolder, const fs::path& aside, Marker marker) {
    const fs::path fromArchive = aside / "do_backup";
    std::error_code ec;
    fs::create_directories(fromArchive, ec);
    std::vector<std::string> takenOut;
    for (const auto& name : dataFilesIn(dataFolder))
        if (!inList(marker.aside, name) || fs::exists(aside / name, ec)) takenOut.push_back(name);
    const bool out = moveAll(takenOut, dataFolder, fromArchive);
    const bool back = moveAll(marker.aside, aside, dataFolder);
    marker.state = kUndone;
    return out && back && writeMarker(aside, marker);
}

// Whether the folder is as an interrupted restore left it: each file that came from the archive
// still holds what the archive held, and no other file has appeared since.
bool untouchedSince(const fs::path& dataFolder, const fs::path& aside, const Marker& marker) {
    std::error_code ec;
    for (const auto& name : dataFilesIn(dataFolder)) {
        const bool original = inList(marker.aside, name) && !fs::exists(aside / name, ec);
        if (original) continue;
        auto placed = std::find_if(marker.placed.begin(), marker.placed.end(), [&](const auto& p) {
            return strcasecmp(p.first.c_str(), name.c_str()) == 0;
        });
        if (placed == marker.placed.end()) return false;
        auto sha = fileSha256((dataFolder / name).string());
        if (!sha || *sha != placed->second) return false;
    }
    return true;
}

} // namespace

Result<std::vector<std::string>> connectedTo(const std::string& dataFolder) {
    const std::string sessions = file_names::resolveIn(
        dataFolder,
        store::withDefaultExtension(security::files::layouts::segsessao().physicalName));
    std::error_code ec;
    if (!fs::exists(sessions, ec)) return std::vector<std::string>{};
    security::Security access;
    access.setDataFolder(dataFolder);
    auto connections = access.connections();
    if (!connections) return connections.error();
    std::vector<std::string> who;
    for (const auto& c : *connections)
        who.push_back((c.login.empty() ? std::string("?") : c.login) + " (estação " + c.station +
                      ")");
    return who;
}

namespace {
// Why the folder cannot be restored now because of who is connected to it, if so.
std::optional<std::string> connectedRefusal(const fs::path& folder) {
    auto who = connectedTo(folder.string());
    if (!who) return "Não foi possível saber quem está conectado: " + who.error().text;
    if (who->empty()) return std::nullopt;
    std::string names;
    for (const auto& w : *who)
        names += (names.empty() ? "" : ", ") + w;
    return "O backup não pode ser restaurado enquanto há estações conectadas à pasta de dados: " +
           names + ". Peça que saiam do sistema e tente de novo.";
}
} // namespace

Result<Restored> restoreArchive(const std::string& archive, const std::string& dataFolder) {
    const fs::path folder = folderPath(dataFolder);
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return failure("A pasta de dados não foi encontrada: " + dataFolder);
    if (auto pending = finishInterruptedRestores(folder.string()); !pending) return pending.error();

    // The program cannot start on this station while the restore runs; one already running here
    // (even at its login, before any session) refuses the restore.
    if (!platform::acquireSingleInstance(platform::kProgramInstance))
        return failure("O sistema está aberto nesta estação (talvez minimizado): feche-o antes de "
                       "restaurar o backup.");
    struct Release {
        ~Release() { platform::releaseSingleInstance(platform::kProgramInstance); }
    } release;

    if (auto busy = connectedRefusal(folder)) return failure(*busy);

    // The archive taken out and checked beside the folder, on the same disk.
    const fs::path work =
        folder.parent_path() / ("." + folder.filename().string() + ".restaurando");
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec)
        return failure("Não foi possível criar a pasta " + work.string() + ": " +
                       systemProblem(ec) + ".");
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeWork{work};
    auto manifest = verifyArchive(archive, work.string());
    if (!manifest) return failure("O backup não foi restaurado: " + manifest.error().text);

    // A transaction a crashed station left half done is rolled back into its own file first: a
    // file must never meet another file's journal.
    for (const auto* layout : backedUpLayouts()) {
        const std::string path = file_names::resolveIn(
            folder.string(), store::withDefaultExtension(layout->physicalName));
        if (!fs::exists(path + "-journal", ec)) continue;
        if (auto db = store::Database::open(path, *layout, store::Database::Create::Never,
                                            store::Database::Verify::Layout);
            db)
            db->reset();
        if (fs::exists(path + "-journal", ec))
            return failure("O arquivo " + fs::path(path).filename().string() +
                           " tem uma gravação pendente que não pôde ser concluída; nada foi "
                           "restaurado.");
    }

    // The folder's files moved aside, the move written down first.
    const std::string named = asidePrefix(folder) + clock_time::localNowText("%Y%m%d-%H%M%S");
    fs::path aside = folder.parent_path() / named;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = folder.parent_path() / (named + "_" + std::to_string(n));
    if (!fs::create_directory(aside, ec))
        return failure("Não foi possível criar a pasta " + aside.string() + ": " +
                       systemProblem(ec) + ".");
    syncFolder(folder.parent_path());
    Marker marker{kRunning, dataFilesIn(folder), {}};
    std::vector<std::string> placed;
    for (const auto& f : manifest->files) {
        placed.push_back(f.name);
        marker.placed[f.name] = f.sha256;
    }
    const std::vector<std::string>& movedAside = marker.aside;
    if (!writeMarker(aside, marker))
        return failure("Não foi possível gravar em " + aside.string() + ".");
    // From the mark on, a station starting elsewhere refuses the folder; one that logged in
    // since the first look still stops the restore, nothing moved yet.
    if (auto busy = connectedRefusal(folder)) {
        marker.state = kUndone; // nothing moved: the mark alone is taken back
        (void)writeMarker(aside, marker);
        return failure(*busy);
    }
    pauseForTests("marcada");
    if (!moveAll(movedAside, folder, aside, "guardando")) {
        undo(folder, aside, marker);
        return failure("Os arquivos da pasta de dados não puderam ser guardados em " +
                       aside.string() + "; nada foi restaurado.");
    }

    // The archive's files in their place, checked once more where they will be used.
    pauseForTests("guardados");
    bool ok = moveAll(placed, work, folder, "colocando");
    pauseForTests("colocados");
    std::string problem = ok ? "" : "os arquivos do backup não puderam ser colocados na pasta";
    for (size_t i = 0; ok && i < manifest->files.size(); ++i) {
        const ArchivedFile& f = manifest->files[i];
        const store::FileLayout* layout = nullptr;
        for (const auto* l : backedUpLayouts())
            if (store::withDefaultExtension(l->physicalName).size() == f.name.size() &&
                strcasecmp(store::withDefaultExtension(l->physicalName).c_str(), f.name.c_str()) ==
                    0)
                layout = l;
        auto sha = fileSha256((folder / f.name).string());
        auto db = layout
                      ? store::Database::open((folder / f.name).string(), *layout)
                      : Result<std::unique_ptr<store::Database>>(failure("arquivo desconhecido"));
        if (!sha || *sha != f.sha256 || !db) {
            ok = false;
            problem = f.name + (db ? " não confere com o backup" : ": " + db.error().text);
        }
    }
    if (!ok) {
        const bool back = undo(folder, aside, marker);
        return failure("O backup não foi restaurado: " + problem + ". " +
                       (back ? "Os arquivos anteriores foram recolocados."
                             : "Os arquivos anteriores estão em " + aside.string() + "."));
    }
    pauseForTests("conferidos");
    marker.state = kDone;
    if (!writeMarker(aside, marker))
        return failure("O backup foi restaurado, mas não foi possível anotar isso em " +
                       aside.string() + ".");
    return Restored{std::move(*manifest), aside.string()};
}

Result<int> finishInterruptedRestores(const std::string& dataFolder) {
    const fs::path folder = folderPath(dataFolder);
    const std::string prefix = asidePrefix(folder);
    int finished = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.parent_path(), ec)) {
        if (!entry.is_directory(ec) || !entry.path().filename().string().starts_with(prefix))
            continue;
        Marker marker = readMarker(entry.path());
        if (marker.state != kRunning) continue;
        auto who = connectedTo(folder.string());
        if (!who || !who->empty() || !untouchedSince(folder, entry.path(), marker))
            return failure("Uma restauração interrompida não foi desfeita porque a pasta de dados "
                           "foi usada depois dela (ou há estações conectadas): confira a pasta. "
                           "Os arquivos anteriores à restauração estão em " +
                           entry.path().string() + ".");
        if (!undo(folder, entry.path(), marker))
            return failure("A restauração interrompida não pôde ser desfeita: os arquivos "
                           "anteriores estão em " +
                           entry.path().string() + ".");
        ++finished;
    }
    return finished;
}

} // namespace saldora::copier
