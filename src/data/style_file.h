#pragma once
// Window themes: a ".Sty" file is a UTF-8 text in sections, like an INI file, read whole:
//
//   [Tema]            Nome=<the theme's name> (required); Fonte=<family>; TamanhoFonte=<points,
//                     6 to 48>; PapelParede=<a picture, relative to the file's folder>
//   [Cores]           a colour "#RRGGBB" for any of the roles of kColourRoles
//   [FolhaDeEstilo]   the last section: every line after it is a style sheet for the windows
//
// Lines starting with ";" or "#" outside the style sheet are comments; names of sections and keys
// compare without regard to case. Anything else (an unknown section or key, a line without "=",
// a colour or size that cannot be read) makes the file unreadable, with the line that stops it:
// a theme half read would dress the windows in a look nobody chose.
#include "data/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saldora::style_file {

// The colour roles a theme may set, in the order of kColourRoles.
enum class Role : uint8_t {
    Window,
    WindowText,
    Base,
    AlternateBase,
    Text,
    Button,
    ButtonText,
    Highlight,
    HighlightedText,
    ToolTipBase,
    ToolTipText,
    Disabled, // the text of disabled controls
    Count
};
inline constexpr std::array<std::string_view, static_cast<size_t>(Role::Count)> kColourRoles = {
    "Janela",     "TextoJanela", "Base",          "BaseAlternada", "Texto",     "Botao",
    "TextoBotao", "Destaque",    "TextoDestaque", "Dica",          "TextoDica", "Desativado"};

struct Theme {
    std::string name;
    std::string fontFamily; // empty: the windows' own
    int fontSize = 0;       // 0: the windows' own
    std::string wallpaper;  // as written in the file; empty for none
    // 0xRRGGBB per role; unset roles keep the platform's colour.
    std::array<std::optional<uint32_t>, static_cast<size_t>(Role::Count)> colours{};
    std::string styleSheet;

    std::optional<uint32_t> colour(Role r) const { return colours[static_cast<size_t>(r)]; }
};

// The theme a text describes, or what is wrong with it (in Portuguese, naming the line).
Result<Theme> parse(std::string_view text);
// Reads and parses a file; a missing or unreadable file is an error. The wallpaper's path comes
// back joined with the file's folder.
Result<Theme> load(const std::string& path);

} // namespace saldora::style_file
