// Where the copier finds its folders: the same INI files and bytes saldora reads and writes.
#include "copier/copier_settings.h"
#include "data/ini.h"
#include "data/settings_keys.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace saldora;
using saldora::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(CopierSettings, FoldersWithAccentsReadAndWrittenAsTheProgramDoes) {
    TempFolder program;
    const std::string dataFolder = program.path() + "/Contábil";
    const std::string destination = program.path() + "/Cópias";
    fs::create_directory(dataFolder);
    // The data folder as saldora writes it at its end.
    ASSERT_TRUE(ini::write(program.file("KVELT.INI"), settings::kvelt::defaultPath, dataFolder));

    ASSERT_TRUE(copier::rememberDestination(program.path(), destination));
    const std::string duplixIni = bytesOf(program.file("DUPLIX.INI"));
    EXPECT_NE(duplixIni.find("C\xF3pias"), std::string::npos) << duplixIni; // cp1252, as saldora

    const auto s = copier::readCopierSettings(program.path());
    EXPECT_EQ(s.dataFolder, fs::weakly_canonical(dataFolder).string());
    EXPECT_EQ(s.destination, destination);

    // A name cp1252 cannot hold is refused, and the one remembered stays.
    EXPECT_FALSE(copier::rememberDestination(program.path(), program.path() + "/Cópias ✓"));
    EXPECT_EQ(copier::readCopierSettings(program.path()).destination, destination);
}
