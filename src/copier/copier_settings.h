#pragma once
// Where the copier finds what it copies: the system's name from DUPLIX.INI (written by saldora
// before it starts the copier) and the data folder saldora uses, from KVELT.INI, both in the
// program folder; a relative data folder is taken from the program folder, as saldora does.
#include <string>

namespace saldora::copier {

struct CopierSettings {
    std::string programFolder, dataFolder, system, destination;
};

CopierSettings readCopierSettings(const std::string& programFolder);
// Remembers the folder the last backup went to.
bool rememberDestination(const std::string& programFolder, const std::string& destination);

} // namespace saldora::copier
