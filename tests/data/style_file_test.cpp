// The window themes' ".Sty" files: what a good file gives, and the line that stops a bad one.
#include "data/style_file.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace saldora;
using saldora::testing::WorkFolder;
using style_file::Role;

// The file is written as ESTILOS/Mar.Sty with CRLF endings and mixed-case section and key names
// ([tema], nome, [CORES], janela). The test expects all of them to be accepted.
TEST(StyleFile, AGoodFileGivesNameFontColoursWallpaperAndTheWholeStyleSheet) {
    WorkFolder cwd;
    std::filesystem::create_directories(cwd.path() / "ESTILOS");
    // The sheet holds a bracketed line and a line starting with ';'. After [FolhaDeEstilo] both
    // must stay text, not a new section or a comment.
    const std::string sheet = "QPushButton[flat=\"true\"] { border: 0; }\r\n"
                              "[Cores]\r\n; not a comment here\r\n";
    WorkFolder::put(cwd.path() / "ESTILOS" / "Mar.Sty",
                    "; a comment\r\n[tema]\r\n  nome = Mar Azul \r\nFonte=DejaVu Sans\r\n"
                    "TamanhoFonte=11\r\nPapelParede=fundo.jpg\r\n\r\n[CORES]\r\n"
                    "janela=#E4eef8\r\nDestaque = #1F6FB2\r\n[FolhaDeEstilo]\r\n" +
                        sheet);
    // It loads "estilos/mar.sty" although the file was written as "ESTILOS/Mar.Sty", so success
    // here means folder and file names are matched without regard to case.
    auto theme = style_file::load((cwd.path() / "estilos" / "mar.sty").string());
    ASSERT_TRUE(theme.ok()) << theme.error().text;
    // "  nome = Mar Azul " gives "Mar Azul": blanks around keys and values are dropped.
    EXPECT_EQ(theme->name, "Mar Azul");
    EXPECT_EQ(theme->fontFamily, "DejaVu Sans");
    EXPECT_EQ(theme->fontSize, 11);
    // Colours come back as 0xRRGGBB numbers whatever the case of the hex digits: "#E4eef8" gives
    // 0xE4EEF8.
    EXPECT_EQ(theme->colour(Role::Window), 0xE4EEF8u);
    EXPECT_EQ(theme->colour(Role::Highlight), 0x1F6FB2u);
    // A role the file leaves out gives no value at all, not a default colour.
    EXPECT_FALSE(theme->colour(Role::Base).has_value());
    // Everything after [FolhaDeEstilo] is the sheet, brackets and semicolons included.
    EXPECT_EQ(theme->styleSheet, sheet);
    // The picture is found beside the file.
    EXPECT_EQ(theme->wallpaper, (cwd.path() / "ESTILOS" / "fundo.jpg").string());
}

// Each case goes straight to parse as text, with no file involved.
TEST(StyleFile, ABadFileIsRefusedNamingItsLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"empty", "", "O arquivo não dá o nome do tema ([Tema] Nome=...)."},
        {"no name", "[Tema]\nFonte=Arial\n", "O arquivo não dá o nome do tema ([Tema] Nome=...)."},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "Linha 1: esperava"},
        {"a key outside any section", "Nome=X\n", "Linha 1: esperava"},
        {"unknown section", "[Tema]\nNome=X\n[Janelas]\n", "Linha 3: seção desconhecida"},
        {"unclosed section", "[Tema\n", "Linha 1: seção sem"},
        {"unknown key", "[Tema]\nNome=X\nCor=azul\n", "Linha 3: chave desconhecida \"Cor\""},
        {"unknown colour", "[Tema]\nNome=X\n[Cores]\nFundo=#FFFFFF\n",
         "Linha 4: cor desconhecida \"Fundo\""},
        {"colour by name", "[Tema]\nNome=X\n[Cores]\nJanela=white\n", "Linha 4: a cor Janela"},
        {"short colour", "[Tema]\nNome=X\n[Cores]\nJanela=#FFF\n", "Linha 4: a cor Janela"},
        {"size out of range", "[Tema]\nNome=X\nTamanhoFonte=200\n", "Linha 3: TamanhoFonte"},
        {"size not a number", "[Tema]\nNome=X\nTamanhoFonte=-9\n", "Linha 3: TamanhoFonte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto theme = style_file::parse(c.text);
        ASSERT_FALSE(theme.ok());
        // rfind with position 0 only matches at index 0, so this holds exactly when the message
        // begins with c.error. The rest of the message, such as what the line should have said, is
        // free to vary.
        EXPECT_EQ(theme.error().text.rfind(c.error, 0), 0u) << theme.error().text;
    }
}

// A missing file and a folder given as the path are both refused. The message must quote the path
// as given.
TEST(StyleFile, AMissingFileOrAFolderIsAnError) {
    WorkFolder cwd;
    for (const std::string& path : {(cwd.path() / "sumiu.Sty").string(), cwd.path().string()}) {
        auto theme = style_file::load(path);
        ASSERT_FALSE(theme.ok());
        EXPECT_NE(theme.error().text.find(path), std::string::npos);
    }
}
