/*
 * Converts text between cp1252 bytes and UTF-8, and folds and compares cp1252 text. It also
 * handles fixed-width text that is padded with spaces. One UTF-8 walker serves both conversions
 * toward cp1252: fromUtf8 stops at the first character it cannot keep, and fromUtf8Replacing
 * writes kReplacement instead. Comparisons ignore trailing spaces through fixed::clip, so a padded
 * field and its clipped form compare equal.
 */
#include "data/text.h"

#include <array>
#include <optional>

namespace saldora::cp1252 {
namespace {

// 0x80..0x9F; undefined positions hold their own value (C1 control).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF are the byte itself. Any other is looked up among
// the 32 table entries, and -1 means cp1252 cannot hold it.
int fromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// Writes one to four bytes depending on the size of the code point. For example, 0xE9 becomes 0xC3
// (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The position is counted in characters and shown from 1.
Error invalidEncoding(size_t position) {
    return Error{1, "Texto com codificação inválida na posição " + std::to_string(position + 1) + "."};
}

} // namespace

// Only bytes 0x80 to 0x9F go through the table, and every byte has a code point, so toUtf8 never
// fails.
char32_t toUnicode(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

// Each input byte gives at least one output byte, so s.size() is a lower bound for the reserve.
std::string toUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char b : s) appendUtf8(out, toUnicode(b));
    return out;
}

namespace {

// Walks UTF-8 text: `held(byte)` for each character cp1252 holds, `refused(i, length, position)`
// for one it cannot hold (false stops the walk), `invalid(i, position)` for bytes that are not
// UTF-8 (false stops; true skips one byte).
template <class Held, class Refused, class Invalid>
void decodeUtf8(std::string_view in, Held held, Refused refused, Invalid invalid) {
    // The position rises once per loop pass, so a skipped invalid byte also counts as one
    // character.
    size_t position = 0; // characters, for the messages
    for (size_t i = 0; i < in.size(); ++position) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        // The lead byte tells how many continuation bytes follow, and gives the first bits.
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. The bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = extra <= 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text, or one with a byte outside 10xxxxxx,
            // makes the whole character invalid.
            if (i + k >= in.size() || (static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) {
                extra = -1;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        }
        if (extra < 0) {
            if (!invalid(i, position)) return;
            // Only the lead byte is skipped, so the bytes after it are examined again as possible
            // starts of a character.
            ++i;
            continue;
        }
        const size_t length = static_cast<size_t>(extra) + 1;
        if (int byte = fromUnicode(c); byte >= 0)
            held(static_cast<char>(byte));
        else if (!refused(i, length, position))
            return;
        i += length;
    }
}

} // namespace

// The first character that cannot be held (code 2), or the first invalid byte (code 1), ends the
// walk. The text built so far is then discarded.
Result<std::string> fromUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::optional<Error> failed;
    decodeUtf8(
        in, [&](char byte) { out += byte; },
        [&](size_t i, size_t length, size_t position) {
            failed = Error{2, "O caractere \"" + std::string(in.substr(i, length)) +
                                  "\" (posição " + std::to_string(position + 1) +
                                  ") não pode ser gravado. Use apenas letras, números e sinais do "
                                  "português."};
            return false;
        },
        [&](size_t, size_t position) {
            failed = invalidEncoding(position);
            return false;
        });
    if (failed) return *failed;
    return out;
}

// Never fails. Each character cp1252 cannot hold, and each invalid byte, becomes one kReplacement.
std::string fromUtf8Replacing(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    decodeUtf8(
        in, [&](char byte) { out += byte; },
        [&](size_t, size_t, size_t) {
            out += kReplacement;
            return true;
        },
        [&](size_t, size_t) {
            out += kReplacement;
            return true;
        });
    return out;
}

// Maps lower case to upper case. ASCII letters and bytes 0xE0 to 0xFE move down by 0x20, except
// 0xF7, and four further pairs are mapped singly. Every other byte is returned unchanged.
unsigned char foldCase(unsigned char b) {
    if (b >= 'a' && b <= 'z') return b - 0x20;
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return b - 0x20;
    switch (b) {
    case 0x9A: return 0x8A; // š Š
    case 0x9C: return 0x8C; // œ Œ
    case 0x9E: return 0x8E; // ž Ž
    case 0xFF: return 0x9F; // ÿ Ÿ
    default: return b;
    }
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(foldCase(static_cast<unsigned char>(ch)));
    return out;
}

namespace {
// Trailing spaces are clipped first, so "AB " equals "AB". Bytes compare as unsigned, so every
// byte above 0x7F sorts after ASCII. When one text is a prefix of the other, the shorter one sorts
// first: "AB" before "ABC".
template <class Map> int compareWith(std::string_view a, std::string_view b, Map map) {
    a = fixed::clip(a);
    b = fixed::clip(b);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = map(static_cast<unsigned char>(a[i]));
        int y = map(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace

int compare(std::string_view a, std::string_view b) {
    return compareWith(a, b, [](unsigned char c) { return int(c); });
}

int compareNoCase(std::string_view a, std::string_view b) {
    return compareWith(a, b, [](unsigned char c) { return int(foldCase(c)); });
}

} // namespace saldora::cp1252

namespace saldora::fixed {

// Only spaces are removed. A trailing tab or newline is kept.
std::string_view clip(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

// Cuts the text at the width first, then clips the spaces: fit("ab  cd", 4) gives "ab".
std::string fit(std::string_view s, size_t width) {
    return std::string(clip(s.substr(0, std::min(width, s.size()))));
}

// The result always has exactly `width` bytes, cut or padded with spaces: pad("abc", 5) gives "abc
// ".
std::string pad(std::string_view s, size_t width) {
    std::string out(s.substr(0, std::min(width, s.size())));
    out.resize(width, ' ');
    return out;
}

bool isBlank(std::string_view s) { return clip(s).empty(); }

} // namespace saldora::fixed
