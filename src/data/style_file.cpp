/*
 * Reads a theme text line by line into a Theme and then fills in what depends on the file's place
 * on disk. parse tracks the current section, checks each key and value as it comes, and returns at
 * the first bad line with an error naming that line. When it reaches the style-sheet section, it
 * keeps the rest of the text untouched and stops. load resolves the path, rejects a missing or
 * oversized file, reads it whole, and puts the path in front of parse's message. It then joins a
 * relative wallpaper to the theme file's folder.
 */
#include "data/style_file.h"

#include "data/file_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace saldora::style_file {
namespace {

// A theme file is a few lines; anything larger is no theme.
constexpr std::uintmax_t kMaxSize = 256 * 1024;

// The casts to unsigned char keep bytes of 0x80 and above from reaching isspace as negative
// values, which it does not accept. Trimming also drops a trailing carriage return, so CRLF lines
// read like LF lines.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The four-iterator std::equal gives false when the lengths differ, so "Tem" does not match
// "Tema". Only the case of each character is ignored.
bool same(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Exactly "#" and six hex digits of either case, taken four bits at a time: "#1a2B3c" gives
// 0x1A2B3C. "#FFF" and a seventh digit are both refused.
std::optional<uint32_t> readColour(std::string_view v) {
    if (v.size() != 7 || v[0] != '#') return std::nullopt;
    uint32_t rgb = 0;
    for (char c : v.substr(1)) {
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                : -1;
        if (digit < 0) return std::nullopt;
        rgb = rgb * 16 + static_cast<uint32_t>(digit);
    }
    return rgb;
}

// At most two digits, so n cannot overflow. "08" gives 8, "5" and "49" fall outside 6..48, and
// "012" is refused for its length.
std::optional<int> readSize(std::string_view v) {
    if (v.empty() || v.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 6 || n > 48) return std::nullopt;
    return n;
}

// Numbers from 1, with code 1. load puts the file's path in front of this text.
Error wrong(int line, const std::string& what) {
    return Error{1, "Linha " + std::to_string(line) + ": " + what};
}

} // namespace

// Every line counts in `number`, including blank and comment lines, so messages name the line as
// it stands in the file.
Result<Theme> parse(std::string_view text) {
    enum class Section { None, Tema, Cores } section = Section::None;
    Theme theme;
    bool named = false;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // The last line may lack a newline. substr(0, npos) then takes the rest, and text becomes
        // empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        std::string_view line = trimmed(raw);
        // The '#' test sees only the start of a trimmed line. A colour value such as
        // "Janela=#FFFFFF" starts with its key, so it is not taken for a comment.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A lone "[" fails here because its last character is "[" itself. "[]" passes but its
            // empty name falls to the unknown-section error.
            if (line.back() != ']') return wrong(number, "seção sem \"]\".");
            std::string_view name = trimmed(line.substr(1, line.size() - 2));
            if (same(name, "Tema")) {
                section = Section::Tema;
            } else if (same(name, "Cores")) {
                section = Section::Cores;
            } else if (same(name, "FolhaDeEstilo")) {
                // `text` already holds everything after this header line, raw and untrimmed.
                // Comment-looking lines and blank lines therefore stay in the style sheet.
                theme.styleSheet = std::string(text);
                break;
            } else {
                return wrong(number, "seção desconhecida \"" + std::string(name) + "\".");
            }
            continue;
        }
        // The split is at the first "=", so a value may itself contain "=".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || section == Section::None)
            return wrong(number, "esperava \"chave=valor\" dentro de [Tema] ou [Cores].");
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        const std::string keyText(key);
        if (section == Section::Tema) {
            if (same(key, "Nome")) {
                // A repeated Nome replaces the earlier one. An empty one clears `named` again, so
                // the last Nome decides.
                theme.name = value;
                named = !value.empty();
            } else if (same(key, "Fonte")) {
                theme.fontFamily = value;
            } else if (same(key, "TamanhoFonte")) {
                auto size = readSize(value);
                if (!size) return wrong(number, "TamanhoFonte deve ser um número de 6 a 48.");
                theme.fontSize = *size;
            } else if (same(key, "PapelParede")) {
                theme.wallpaper = value;
            } else {
                return wrong(number, "chave desconhecida \"" + keyText + "\" em [Tema].");
            }
            continue;
        }
        // The key's index in kColourRoles is its slot in `colours`, which follows the order of
        // Role. A repeated colour key keeps its last value.
        const auto role = std::find_if(kColourRoles.begin(), kColourRoles.end(),
                                       [&](std::string_view r) { return same(r, key); });
        if (role == kColourRoles.end())
            return wrong(number, "cor desconhecida \"" + keyText + "\" em [Cores].");
        auto colour = readColour(value);
        if (!colour) return wrong(number, "a cor " + keyText + " deve ser escrita como #RRGGBB.");
        theme.colours[static_cast<size_t>(role - kColourRoles.begin())] = colour;
    }
    // This check is reached after a style-sheet break too, so the name must come before
    // [FolhaDeEstilo].
    if (!named) return Error{1, "O arquivo não dá o nome do tema ([Tema] Nome=...)."};
    return theme;
}

Result<Theme> load(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string file = file_names::resolve(path);
    std::error_code ec;
    // The error_code overloads keep the filesystem calls from throwing. A folder or a missing path
    // both report "not found".
    if (!fs::is_regular_file(file, ec))
        return Error{2, "Arquivo de estilo não encontrado: " + path};
    // On failure file_size returns the largest uintmax_t and sets ec, so the file is refused
    // either way.
    if (fs::file_size(file, ec) > kMaxSize || ec)
        return Error{2, "Arquivo de estilo grande demais: " + path};
    // Binary mode passes line endings through unchanged. trimmed removes carriage returns from
    // ordinary lines, but the style sheet keeps them.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return Error{2, "Não foi possível ler o arquivo de estilo: " + path};
    auto theme = parse(text.str());
    // The path and the line message are joined with ":|", and parse's error code is kept.
    if (!theme) return Error{theme.error().code, path + ":|" + theme.error().text};
    if (!theme->wallpaper.empty()) {
        fs::path picture = file_names::nativeSeparators(theme->wallpaper);
        // An absolute wallpaper path is kept as written. A relative one is taken from the resolved
        // theme file's folder, not from the working folder.
        if (picture.is_relative()) picture = fs::path(file).parent_path() / picture;
        theme->wallpaper = file_names::resolve(picture.string());
    }
    return theme;
}

} // namespace saldora::style_file
