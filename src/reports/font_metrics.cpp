/*
 * Builds advance widths for the 256 cp1252 bytes from the Liberation TrueType files. fileName
 * picks the file for a face and style, readFile finds it in the font folders, and fromFile walks
 * its head, hhea, hmtx and cmap tables through the bounds-checked TrueType reader. metrics builds
 * all twelve face and style combinations on its first call, with fixed widths standing in for a
 * missing or damaged file. The layout functions at the end scale these thousandths of the font
 * size to thousandths of an inch by points over 72, rounding to nearest.
 */
#include "reports/font_metrics.h"

#include "data/text.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace saldora::report {

namespace {

// Folders where the system keeps the Liberation fonts.
const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/liberation",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

std::string fileName(Face face, bool bold, bool italic) {
    // Indexed by Face, so this order must match the enum's order: Sans, Serif, Mono.
    static const char* const faces[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
    std::string style = bold && italic ? "BoldItalic"
                        : bold         ? "Bold"
                        : italic       ? "Italic"
                                       : "Regular";
    return std::string(faces[static_cast<int>(face)]) + "-" + style + ".ttf";
}

std::optional<std::string> readFile(const std::string& name) {
    // The first folder that holds the file wins; when none does, the result is nullopt.
    for (const char* folder : kFontFolders) {
        std::ifstream in(std::string(folder) + "/" + name, std::ios::binary);
        if (in) return std::string(std::istreambuf_iterator<char>(in), {});
    }
    return std::nullopt;
}

// The tables of a TrueType file this needs: big-endian numbers at offsets checked against the
// file's size (a damaged file gives no metrics, never a read out of bounds).
class TrueType {
  public:
    explicit TrueType(std::string data) : d_(std::move(data)) {}

    bool ok() const { return ok_; }
    unsigned u16(size_t at) {
        // A read past the end clears ok_ and yields 0. The flag never comes back, so a caller can
        // check ok() once after a run of reads.
        if (at + 2 > d_.size()) return ok_ = false, 0;
        return static_cast<unsigned char>(d_[at]) << 8 | static_cast<unsigned char>(d_[at + 1]);
    }
    int s16(size_t at) { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(size_t at) { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }

    // Offset of table `tag`, 0 when absent.
    size_t table(const char* tag) {
        // In the TrueType format the table count is at byte 4, and the 16-byte table records start
        // at byte 12. Each record holds the tag, checksum, offset and length, so the offset is at
        // rec + 8.
        unsigned n = u16(4);
        for (unsigned i = 0; i < n && ok_; ++i) {
            size_t rec = 12 + 16 * i;
            if (rec + 4 <= d_.size() && d_.compare(rec, 4, tag) == 0) return u32(rec + 8);
        }
        return 0;
    }

    // Glyph of Unicode `c` in a format-4 character map at `at`; 0 (the missing glyph) if none.
    unsigned glyph(size_t at, char32_t c) {
        if (c > 0xFFFF) return 0;
        // Format 4 stores the segment count times two at offset 6. The end codes follow from
        // offset 14, then a two-byte pad, then parallel arrays of start codes, deltas and range
        // offsets.
        unsigned segments = u16(at + 6) / 2;
        size_t ends = at + 14, starts = ends + 2 * segments + 2;
        size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
        for (unsigned i = 0; i < segments && ok_; ++i) {
            // Segments are sorted by end code, so the first segment whose end reaches c is the
            // only one that can hold it. A start past c means c falls in a gap.
            if (u16(ends + 2 * i) < c) continue;
            unsigned start = u16(starts + 2 * i);
            if (start > c) return 0;
            unsigned delta = u16(deltas + 2 * i), range = u16(ranges + 2 * i);
            if (range == 0) return (c + delta) & 0xFFFF;
            // A nonzero range offset counts from its own slot in the range array, hence ranges + 2
            // * i + range. For example, range 6 at i = 1 reads 6 bytes past that slot plus 2 * (c
            // - start).
            unsigned g = u16(ranges + 2 * i + range + 2 * (c - start));
            return g == 0 ? 0 : (g + delta) & 0xFFFF;
        }
        return 0;
    }

  private:
    std::string d_;
    bool ok_ = true;
};

std::optional<FontMetrics> fromFile(Face face, bool bold, bool italic) {
    auto data = readFile(fileName(face, bold, italic));
    if (!data) return std::nullopt;
    TrueType f(std::move(*data));
    size_t head = f.table("head"), hhea = f.table("hhea"), hmtx = f.table("hmtx"),
           cmap = f.table("cmap");
    if (!head || !hhea || !hmtx || !cmap) return std::nullopt;
    // unitsPerEm is at offset 18 of head and the count of full metrics at offset 34 of hhea. Zero
    // in the first would divide by zero, and zero in the second would leave no advance to read.
    unsigned unitsPerEm = f.u16(head + 18);
    unsigned advances = f.u16(hhea + 34);
    if (unitsPerEm == 0 || advances == 0) return std::nullopt;
    size_t map = 0;
    for (unsigned i = 0, n = f.u16(cmap + 2); i < n && f.ok(); ++i) {
        size_t rec = cmap + 4 + 8 * i;
        // Only a Windows Unicode BMP map (platform 3, encoding 1) in format 4 is used. When
        // several qualify, the last one listed wins.
        if (f.u16(rec) == 3 && f.u16(rec + 2) == 1 && f.u16(cmap + f.u32(rec + 4)) == 4)
            map = cmap + f.u32(rec + 4);
    }
    if (!map) return std::nullopt;
    // Rounds to the nearest thousandth of the em. With 2048 units per em, 1139 units give (1139000
    // + 1024) / 2048 = 556.
    auto perMille = [&](int units) {
        return (units * 1000 + static_cast<int>(unitsPerEm) / 2) / static_cast<int>(unitsPerEm);
    };
    FontMetrics m;
    m.ascent = perMille(f.s16(hhea + 4));
    // hhea stores the descender as a negative number, so it is negated here to give a distance
    // below the baseline.
    m.descent = perMille(-f.s16(hhea + 6));
    for (int byte = 0; byte < 256; ++byte) {
        unsigned g = f.glyph(map, cp1252::toUnicode(static_cast<unsigned char>(byte)));
        // Glyphs past the last full metric share its advance.
        unsigned advance = f.u16(hmtx + 4 * (g < advances ? g : advances - 1));
        m.widths[byte] = static_cast<uint16_t>(perMille(static_cast<int>(advance)));
    }
    // One out-of-range read anywhere above discards the whole file, so the fallback is used
    // instead.
    if (!f.ok()) return std::nullopt;
    m.fromFile = true;
    return m;
}

FontMetrics fallback(Face face) {
    FontMetrics m;
    // The fallback keeps the default ascent and descent and uses one width for every byte.
    m.widths.fill(face == Face::Mono ? 600 : 556);
    return m;
}

// Font names are ASCII: folded without the locale (outputs ask for every text they draw).
bool sameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace

Face faceOf(std::string_view family) {
    family = fixed::clip(family);
    if (sameName(family, "Times New Roman") || sameName(family, "Times")) return Face::Serif;
    if (sameName(family, "Courier New") || sameName(family, "Courier")) return Face::Mono;
    return Face::Sans;
}

const FontMetrics& metrics(Face face, bool bold, bool italic) {
    // Built once on the first call, and C++ makes that initialisation happen only once even across
    // threads. The order is face times four, plus one for bold, plus two for italic, matching the
    // index computed below.
    static const std::vector<FontMetrics> all = [] {
        std::vector<FontMetrics> v;
        for (Face f : {Face::Sans, Face::Serif, Face::Mono})
            for (int style = 0; style < 4; ++style)
                v.push_back(fromFile(f, style & 1, style & 2).value_or(fallback(f)));
        return v;
    }();
    return all[static_cast<int>(face) * 4 + (bold ? 1 : 0) + (italic ? 2 : 0)];
}

const FontMetrics& metrics(const Font& font) {
    return metrics(faceOf(font.family), font.bold, font.italic);
}

int textWidth(std::string_view text, const Font& font) {
    const FontMetrics& m = metrics(font);
    long sum = 0;
    for (unsigned char c : text)
        sum += m.widths[c];
    // Thousandths of the em times points over 72 give thousandths of an inch, rounded. For
    // example, 556 at 10 points gives (5560 + 36) / 72 = 77.
    return static_cast<int>((sum * font.points + 36) / 72);
}

int textLeft(const Text& text) {
    // Without a width, x is the start whatever the alignment. Centred text takes half the free
    // space, which turns negative when the text is wider than its item.
    if (text.width <= 0 || text.align == Align::Left) return text.x;
    int free = text.width - textWidth(text.text, text.font);
    return text.align == Align::Right ? text.x + free : text.x + free / 2;
}

int textAscent(const Font& font) {
    return (metrics(font).ascent * font.points + 36) / 72;
}

int lineHeight(const Text& text) {
    // An explicit item height overrides the font's ascent plus descent.
    if (text.height > 0) return text.height;
    const FontMetrics& m = metrics(text.font);
    return ((m.ascent + m.descent) * text.font.points + 36) / 72;
}

} // namespace saldora::report
