// The launcher's start rules with real processes: a stand-in program and a stand-in desktop
// opener in a temporary folder, each leaving a note of how it was started.
#include "launcher/start_rules.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using namespace saldora;
using saldora::testing::WorkFolder;
namespace fs = std::filesystem;

namespace {

// A shell script that writes its arguments and its working folder into `note`.
void standIn(const fs::path& file, const fs::path& note) {
    WorkFolder::put(file, "#!/bin/sh\necho \"$PWD|$*\" > '" + note.string() + ".tmp' && mv '" +
                              note.string() + ".tmp' '" + note.string() + "'\n");
    fs::permissions(file, fs::perms::owner_all);
}

// The note, once the started process has written it; empty when nothing came in time.
std::string awaitNote(const fs::path& note, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(note)) return WorkFolder::contents(note);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// The desktop's opener, for the length of a test: a stand-in "xdg-open" first on the PATH.
struct DesktopOpener {
    std::string previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    explicit DesktopOpener(const fs::path& bin, const fs::path& note) {
        fs::create_directory(bin);
        standIn(bin / "xdg-open", note);
        setenv("PATH", (bin.string() + ":" + previousPath).c_str(), 1);
    }
    ~DesktopOpener() { setenv("PATH", previousPath.c_str(), 1); }
};

} // namespace

TEST(LauncherStartRules, ANameEndingInExeIsAProgramAnyOtherADocument) {
    EXPECT_TRUE(launcher::startsProgram("SALDORA.EXE "));
    EXPECT_TRUE(launcher::startsProgram("saldora.Exe"));
    EXPECT_FALSE(launcher::startsProgram("KVELT_TUTORIAL.CHM "));
    EXPECT_FALSE(launcher::startsProgram("Info.txt "));
    EXPECT_FALSE(launcher::startsProgram(".exe "));
    EXPECT_FALSE(launcher::startsProgram("saldora"));
}

TEST(LauncherStartRules, ProgramsAreFoundByNameWithoutRegardToCaseAndExeOptional) {
    struct Case {
        const char* onDisk;
        const char* command;
    };
    for (const Case& c : {Case{"saldora", "SALDORA.EXE "}, Case{"SaLdOrA", "SALDORA.EXE "},
                          Case{"SALDORA.exe", "saldora.EXE "}}) {
        SCOPED_TRACE(c.onDisk);
        WorkFolder folder;
        const fs::path program = folder.path() / "programa";
        fs::create_directory(program);
        standIn(program / c.onDisk, folder.path() / "started");
        ASSERT_TRUE(launcher::startFile(program.string(), c.command));
        // Started in its own folder, with no arguments.
        EXPECT_EQ(awaitNote(folder.path() / "started", std::chrono::seconds(10)),
                  program.string() + "|\n");
    }
}

TEST(LauncherStartRules, DocumentsGoToTheDesktopsApplicationForThem) {
    WorkFolder folder;
    DesktopOpener opener(folder.path() / "bin", folder.path() / "opened");
    WorkFolder::put(folder.path() / "INFO.TXT", "Informações\r\n");
    ASSERT_TRUE(launcher::startFile(folder.path().string(), launcher::kInformation));
    const std::string note = awaitNote(folder.path() / "opened", std::chrono::seconds(10));
    EXPECT_NE(note.find("|file://" + (folder.path() / "INFO.TXT").string()), std::string::npos)
        << note;
}

TEST(LauncherStartRules, AMissingFileStartsNothing) {
    WorkFolder folder;
    DesktopOpener opener(folder.path() / "bin", folder.path() / "opened");
    // A file that is there but is no program is not started either.
    WorkFolder::put(folder.path() / "saldora", "not a program");
    for (std::string_view command :
         {launcher::kTutorial, launcher::kOpinion, launcher::kInformation, launcher::kProgram})
        EXPECT_FALSE(launcher::startFile(folder.path().string(), command)) << command;
    EXPECT_EQ(awaitNote(folder.path() / "opened", std::chrono::milliseconds(500)), "");
}
