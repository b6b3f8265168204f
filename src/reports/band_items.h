#pragma once
// The pieces report bands are made of, as the reports of the program use them: Arial text at a
// position (left-aligned, or right-aligned to an edge), values through their display pictures,
// rules, and the colours balances are printed in.
#include "data/picture.h"
#include "reports/report_writer.h"

#include <string>

namespace saldora::report {

// What the page header prints beside the page number: who ran the report, and when.
struct RunInfo {
    std::string user; // cp1252, the logged-in user's name
    int32_t date = 0; // day number
    int32_t time = 0; // clock time
};

inline constexpr Colour kRed = Colour::fromWindows(255);       // a negative balance
inline constexpr Colour kBlue = Colour::fromWindows(16711680); // any other balance
inline constexpr Colour kDarkBlue{0, 0, 128};

Font arial(int points = 9, bool bold = false);
// A value as its picture shows it, without the blanks around it (aligned by the item instead).
std::string pictured(std::string_view pictureText, const picture::Value& value);
std::string pictured(const picture::Picture& p, const picture::Value& value);
// A picture read once (a report prints the same few pictures on every line).
const picture::Picture& parsedPicture(std::string_view pictureText);
Text text(int x, int y, std::string s, Font font = arial(), Colour colour = kBlack);
// Right-aligned so that its right edge falls on `right`.
Text rightAligned(int x, int right, int y, std::string s, Font font = arial(),
                  Colour colour = kBlack);
// A horizontal rule from x1 to x2.
Line rule(int x1, int y, int x2);
Colour balanceColour(Decimal value);

// The header every report of the program prints at the top of its pages: logo, "SALDORA", the
// user, "Página:" and the number, run date and time, and the two rules around the column titles.
Band reportPageHeader(const RunInfo& run, int pageNumber);

} // namespace saldora::report
