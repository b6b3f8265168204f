#pragma once
// Whether the program can keep its files in a folder: a folder where files cannot be created, or
// whose disk has no room for the first pages of new files, is told once, before anything is
// written there.
#include <optional>
#include <string>

namespace saldora {

// Writes a small file into the folder, syncs it and removes it. Empty when that worked;
// otherwise the reason ("Acesso negado (13)").
std::optional<std::string> folderWriteRefusal(const std::string& folder);

} // namespace saldora
