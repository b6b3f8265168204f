#pragma once
// The widths of the program's text in its fonts, for placing right-aligned and centred text alike
// in every output. The program names Windows fonts; each belongs to one of three faces, drawn in
// PDF by the standard font of that face and on screen by the Liberation font of the same metrics:
//   "Arial", "MS Sans Serif", "Microsoft Sans Serif", "Verdana" (and any other) - Helvetica,
//       Liberation Sans;
//   "Times New Roman" - Times, Liberation Serif;
//   "Courier New" - Courier, Liberation Mono.
// The advance widths come from the Liberation files (their character-map and horizontal-metrics
// tables), read once per style; when a file is missing a fixed average width stands in.
#include "reports/page.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace saldora::report {

enum class Face { Sans, Serif, Mono };

Face faceOf(std::string_view family);

// Advance widths and vertical extent of one style of a face, in thousandths of the font size
// (the units of PDF font widths).
struct FontMetrics {
    std::array<uint16_t, 256> widths{}; // by cp1252 byte
    int ascent = 905, descent = 212;    // above and below the baseline
    bool fromFile = false;              // false: the fallback widths stand
};

const FontMetrics& metrics(Face face, bool bold, bool italic);
const FontMetrics& metrics(const Font& font);

// Width of cp1252 `text` in `font`, in thousandths of an inch.
int textWidth(std::string_view text, const Font& font);

// Where a text item's own text starts, after its alignment within its width.
int textLeft(const Text& text);

// Distance from a text item's top to its baseline, and its line height, in thousandths of an
// inch (`Text::height` when given, else the font's ascent and descent).
int textAscent(const Font& font);
int lineHeight(const Text& text);

} // namespace saldora::report
