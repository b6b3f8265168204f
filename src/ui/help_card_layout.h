#pragma once
// The popup-help card as plain code: a help text written in four-character tags laid out into the
// card's items (text strings and boxes, in drawing order), in card units. The same items are what
// the help file caches per item, so a cached card draws exactly as a freshly laid-out one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace saldora::ui::help {

// Colours are Windows BGR values; -1 is the default (black text, no background).
constexpr int32_t DefaultColor = -1;
constexpr int32_t Black = 0, Yellow = 65535;
// The style value: weight in the low bits, plus these.
constexpr int32_t Regular = 400, Bold = 700, Italic = 4096, Underline = 8192;

struct TextStyle {
    std::string font = "Arial";
    int16_t size = 8;
    int32_t color = DefaultColor;
    int32_t style = Regular;
    bool operator==(const TextStyle&) const = default;
};

bool isBold(int32_t style);
bool isItalic(int32_t style);
bool isUnderlined(int32_t style);

enum class ItemKind : int16_t { Text = 2, Box = 6 };

struct CardItem {
    ItemKind kind = ItemKind::Text;
    TextStyle font;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int32_t color = DefaultColor; // a text's background, a box's frame
    int32_t fill = DefaultColor;  // a box's inside
    bool center = false;
    std::string text; // Windows-1252; in the "Wingdings" font, the symbol font's own codes
    bool operator==(const CardItem&) const = default;
};

// Text measures in card units for the font the card will draw with.
struct CardMeasure {
    std::function<int(const TextStyle&, std::string_view text)> width;
    std::function<int(const TextStyle&)> height;
};

struct CardLayout {
    std::vector<CardItem> items;
    int contentHeight = 0;
};

// A word starting with a tag the markup does not know.
struct MarkupError {
    std::string tag; // in capitals
    int line = 0;    // counted from 1
    std::string message() const;
};

constexpr int CardWidth = 220;     // the card's design width
constexpr int CardMaxHeight = 110; // taller content scrolls
constexpr int ScrollBarWidth = 15;

// The text shown for a control without help (never cached).
std::string noHelpText();

// Lays out a help text (Windows-1252, lines ended by CR LF, LF or CR) for a card `cardWidth` wide.
std::variant<CardLayout, MarkupError> layOutCard(std::string_view text, const CardMeasure& measure,
                                                 int cardWidth = CardWidth);

struct CardSize {
    int width = 0, height = 0;
    bool scrolls = false;
};
// As high as the content plus a margin up to the card's maximum; taller content scrolls in a
// card of the maximum height, widened for the scroll bar.
CardSize cardSize(int contentHeight, int cardWidth = CardWidth);

// The lowest item's bottom.
int contentHeight(const std::vector<CardItem>& items);

// The symbol font's codes of the bullets, and what they are in Unicode.
std::string bulletCode(int number); // 0 = the plain bullet, 1..9 circled digits
std::u32string symbolText(std::string_view codes);

} // namespace saldora::ui::help
