#pragma once
// How the launcher starts what its buttons name. A command text names a file of the current
// folder, with one trailing blank ("SALDORA.EXE "): a name ending in ".exe" (any letter case) is
// started as a program of that name, without waiting (on this system the executable has no
// ".exe"; the name is matched without regard to case); any other file is opened with the
// desktop's application for its type (web pages go to the user's browser through
// platform::openWebPage). Nothing is ever reported: a missing file or program simply starts
// nothing.
#include <string>
#include <string_view>

namespace saldora::launcher {

// The command texts of the buttons.
inline constexpr std::string_view kProgram = "SALDORA.EXE ";
inline constexpr std::string_view kTutorial = "KVELT_TUTORIAL.CHM ";
inline constexpr std::string_view kOpinion = "Opiniao.txt ";
inline constexpr std::string_view kInformation = "Info.txt ";

// Whether the command starts a program (its name ends in ".exe") rather than opening a document.
bool startsProgram(std::string_view command);

// Starts the command's file found in `folder`; false when nothing was started.
bool startFile(const std::string& folder, std::string_view command);

} // namespace saldora::launcher
