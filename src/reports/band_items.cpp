/*
 * Builds the pieces report bands are made of: Arial fonts, text placed from a left edge or
 * right-aligned to an edge, horizontal rules, balance colours, and values shown through their
 * display pictures. Pictures are parsed once for each distinct text and kept in a static map for
 * the rest of the run, so lines that repeat the same few pictures reuse them. reportPageHeader
 * puts these helpers together into one band at fixed coordinates.
 */
#include "reports/band_items.h"

#include "data/text.h"

#include <map>
#include "reports/report_writer.h"

namespace saldora::report {

Font arial(int points, bool bold) {
    Font f;
    f.family = "Arial";
    f.points = points;
    f.bold = bold;
    return f;
}

// A text that fails to parse is stored as a default Picture, so later calls return that empty
// picture without parsing again. The returned reference stays valid because inserting into a
// std::map never moves existing entries.
const picture::Picture& parsedPicture(std::string_view pictureText) {
    static std::map<std::string, picture::Picture, std::less<>> parsed;
    auto it = parsed.find(pictureText);
    if (it == parsed.end()) {
        auto p = picture::parse(pictureText);
        it = parsed.emplace(std::string(pictureText), p ? *p : picture::Picture{}).first;
    }
    return it->second;
}

std::string pictured(const picture::Picture& p, const picture::Value& value) {
    const std::string shown = picture::format(p, value);
    // Trailing blanks are cut first, then leading ones. For an all-blank result find_first_not_of
    // gives npos, and std::min turns that into removing the whole string, so the result is empty.
    std::string_view s = fixed::clip(shown);
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    return std::string(s);
}

std::string pictured(std::string_view pictureText, const picture::Value& value) {
    // The picture is checked here so an unreadable one gives an empty string instead of formatting
    // through the cached default picture.
    if (!picture::parse(pictureText)) return {};
    return pictured(parsedPicture(pictureText), value);
}

Text text(int x, int y, std::string s, Font font, Colour colour) {
    Text t;
    t.x = x;
    t.y = y;
    t.text = std::move(s);
    t.font = std::move(font);
    t.colour = colour;
    return t;
}

Text rightAligned(int x, int right, int y, std::string s, Font font, Colour colour) {
    Text t = text(x, y, std::move(s), std::move(font), colour);
    // The width is the span up to the right edge: x 7292 and right 7542 give a box 250 wide whose
    // text ends at 7542.
    t.width = right - x;
    t.align = Align::Right;
    return t;
}

Line rule(int x1, int y, int x2) {
    Line l;
    l.x1 = x1;
    l.x2 = x2;
    l.y1 = l.y2 = y;
    return l;
}

Colour balanceColour(Decimal value) {
    // Only a negative amount is red; zero is blue.
    return value.cents() < 0 ? kRed : kBlue;
}

Band reportPageHeader(const RunInfo& run, int pageNumber) {
    Band b;
    b.height = 1542;
    Image logo;
    logo.x = 104;
    logo.y = 21;
    logo.width = logo.height = 938;
    logo.file = "LOGO.BMP";
    b.items.push_back(logo);
    b.items.push_back(text(1135, 10, "SALDORA", arial(12, true)));
    b.items.push_back(
        rightAligned(4604, 4604 + 2969, 500, std::string(fixed::clip(run.user)), arial(7)));
    b.items.push_back(text(6646, 31, "P\xE1gina:"));
    b.items.push_back(rightAligned(7292, 7292 + 250, 31, pictured("@n03", int64_t{pageNumber})));
    b.items.push_back(text(6385, 292, pictured("@d06", int64_t{run.date})));
    b.items.push_back(rightAligned(7177, 7177 + 365, 292, pictured("@t01", int64_t{run.time})));
    b.items.push_back(rule(10, 1115, 7573));
    b.items.push_back(rule(10, 1344, 7573));
    return b;
}

} // namespace saldora::report
