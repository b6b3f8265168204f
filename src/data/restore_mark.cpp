/*
 * Decides whether a data folder is in the middle of a restore. It turns the folder into an
 * absolute, normalised path and lists the sibling folders whose names start with the folder's name
 * and the aside suffix. It then reads the first line of each one's mark file, and the first that
 * still reads as running is the unfinished restore. The refusal text is built from that folder.
 */
#include "data/restore_mark.h"

#include <fstream>

namespace saldora::restore_mark {
namespace fs = std::filesystem;

fs::path folderPath(const std::string& dataFolder) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(dataFolder, ec), ec);
    // When the absolute path cannot be resolved, the given path is only normalised lexically, so
    // it may stay relative.
    if (ec) p = fs::path(dataFolder).lexically_normal();
    // A trailing separator leaves no filename, so "/x/DADOS/" is cut back to "/x/DADOS"; a root
    // path stays as it is.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

std::string asidePrefix(const fs::path& dataFolder) {
    return dataFolder.filename().string() + "_antes_da_restauracao_";
}

std::optional<std::string> unfinishedRestore(const std::string& dataFolder) {
    const fs::path folder = folderPath(dataFolder);
    const std::string prefix = asidePrefix(folder);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.parent_path(), ec)) {
        if (!entry.path().filename().string().starts_with(prefix) || !entry.is_directory(ec))
            continue;
        std::ifstream marker(entry.path() / kFileName);
        std::string state;
        // A missing or empty mark file fails getline, and the folder is passed over, as is one
        // whose mark says done or undone.
        if (std::getline(marker, state) && state == kRunning) return entry.path().string();
    }
    return std::nullopt;
}

std::optional<std::string> restoreRefusal(const std::string& dataFolder) {
    auto aside = unfinishedRestore(dataFolder);
    if (!aside) return std::nullopt;
    return "Uma restauração de backup está em andamento nesta pasta de dados (" +
           folderPath(dataFolder).string() +
           "), ou foi interrompida antes do fim: a pasta pode conter arquivos anteriores e "
           "arquivos do backup misturados. Aguarde o fim da restauração ou execute o duplix "
           "para concluí-la. Os arquivos anteriores estão em " +
           *aside + ".";
}

} // namespace saldora::restore_mark
