#pragma once
// Putting a backup back into a data folder. Only an archive that verifies is restored, and only
// while nobody works on the folder. The folder's files are first moved aside into a dated folder
// beside it (never deleted); the archive's files then take their place and are checked again.
// Any failure puts the moved-aside files back; a restore cut short (the process killed) is put
// back by `finishInterruptedRestores` at the copier's next start, so the folder holds either the
// old files or the archive's, never some of each.
#include "copier/backup_archive.h"

#include <string>
#include <vector>

namespace saldora::copier {

// Who is connected to the data folder now, as the program's sessions say ("ZUK (estação vm)").
Result<std::vector<std::string>> connectedTo(const std::string& dataFolder);

struct Restored {
    Manifest manifest;
    std::string aside; // the folder holding the files that were replaced
};

Result<Restored> restoreArchive(const std::string& archive, const std::string& dataFolder);

// Puts back the files of every restore of this data folder that did not end; returns how many.
Result<int> finishInterruptedRestores(const std::string& dataFolder);

} // namespace saldora::copier
