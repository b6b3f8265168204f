/*
 * Reads the copier's settings from ini files in the program folder and writes the chosen
 * destination back. The system name and destination come from settings::duplix::fileName. The data
 * folder comes from the file named by settings::kvelt::file, looked up by its file name alone in
 * the program folder.
 */
#include "copier/copier_settings.h"

#include "data/file_names.h"
#include "data/ini.h"
#include "data/settings_keys.h"
#include "data/text.h"

#include <filesystem>

namespace saldora::copier {
namespace fs = std::filesystem;

namespace {
std::string inProgramFolder(const std::string& programFolder, std::string_view name) {
    return file_names::resolveIn(programFolder, name);
}
} // namespace

CopierSettings readCopierSettings(const std::string& programFolder) {
    CopierSettings s;
    s.programFolder = programFolder;
    const std::string duplix = inProgramFolder(programFolder, settings::duplix::fileName);
    s.system = ini::read(duplix, settings::duplix::systemName);
    if (fixed::isBlank(s.system)) s.system = std::string(settings::duplix::systemNameValue);
    s.destination = ini::read(duplix, settings::duplix::destination);

    const std::string kvelt =
        inProgramFolder(programFolder, fs::path(settings::kvelt::file).filename().string());
    // Blank means the program folder itself. A relative path is taken from the program folder, so
    // "dados" under "/opt/app" becomes "/opt/app/dados". weakly_canonical resolves "." and ".."
    // even when the folder does not exist yet.
    std::string folder = ini::read(kvelt, settings::kvelt::defaultPath);
    folder = file_names::nativeSeparators(folder);
    if (fixed::isBlank(folder))
        folder = programFolder;
    else if (fs::path(folder).is_relative())
        folder = (fs::path(programFolder) / folder).string();
    s.dataFolder = fs::weakly_canonical(folder).string();
    return s;
}

bool rememberDestination(const std::string& programFolder, const std::string& destination) {
    // ini converts to the file's cp1252 itself, and refuses a name cp1252 cannot hold.
    return ini::write(inProgramFolder(programFolder, settings::duplix::fileName),
                      settings::duplix::destination, destination)
        .ok();
}

} // namespace saldora::copier
