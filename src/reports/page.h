#pragma once
// The page model every report produces and every output draws: pages of items placed in
// thousandths of an inch from the page's top-left corner. Report code builds pages (through the
// bands of `report_writer.h`) and never knows which output will draw them: the preview and the
// printer (QPainter), PDF, HTML or text.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace saldora::report {

// A colour as its three components. The program's colour values are Windows values
// (0x00BBGGRR: 255 is red, 16711680 is blue): `fromWindows` reads them.
struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    static constexpr Colour fromWindows(uint32_t value) {
        return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                static_cast<uint8_t>((value >> 16) & 0xFF)};
    }
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};

// A font as the program names it ("Arial", "Times New Roman", "Courier New", "MS Sans Serif").
struct Font {
    std::string family = "Arial";
    int points = 9;
    bool bold = false, italic = false, underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Right, Center };

// Text on one line: cp1252 bytes, as the records hold them. `width` is the field's width, within
// which the text is aligned (0: the text's own width, left-aligned at x); `height` its line height
// (0: from the font).
struct Text {
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    Font font;
    Colour colour = kBlack;
    Align align = Align::Left;
};

// A straight line from (x1, y1) to (x2, y2), `thickness` thousandths of an inch wide.
struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int thickness = 10;
    Colour colour = kBlack;
};

// A rectangle with an outline and, optionally, a fill.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int thickness = 10;
    Colour colour = kBlack;
    bool filled = false;
    Colour fill = kWhite;
};

// A picture file of the working folder ("LOGO.BMP"), scaled into its rectangle.
struct Image {
    int x = 0, y = 0, width = 0, height = 0;
    std::string file;
};

using Item = std::variant<Text, Line, Box, Image>;

struct Page {
    std::vector<Item> items;
};

// The sheet every report of the program is laid on: A4 portrait.
struct PageSize {
    int width = 8268;   // 210 mm
    int height = 11693; // 297 mm
};

} // namespace saldora::report
