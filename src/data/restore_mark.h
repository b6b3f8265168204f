#pragma once
// The mark a restore of a backup leaves while it replaces a data folder's files. The restore
// moves the folder's files aside into a dated folder beside it ("DADOS_antes_da_restauracao_…")
// and writes RESTAURACAO.TXT there before any file moves; its first line says "em andamento"
// until the restore ends or is undone. While one says so, the folder may hold some former files
// and some of the backup's: nothing may open it to work, only the copier, which finishes it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace saldora::restore_mark {

inline constexpr std::string_view kFileName = "RESTAURACAO.TXT";
inline constexpr std::string_view kRunning = "em andamento";
inline constexpr std::string_view kDone = "concluida";
inline constexpr std::string_view kUndone = "desfeita";

// The data folder as the restore names it: absolute, without links or a trailing separator.
std::filesystem::path folderPath(const std::string& dataFolder);
// The start of the names of the folder's aside folders.
std::string asidePrefix(const std::filesystem::path& dataFolder);

// The aside folder of a restore of this data folder that has not ended (running now, or cut
// short and not yet finished), if any.
std::optional<std::string> unfinishedRestore(const std::string& dataFolder);

// Why the folder cannot be opened to work in, when a restore of it has not ended.
std::optional<std::string> restoreRefusal(const std::string& dataFolder);

} // namespace saldora::restore_mark
