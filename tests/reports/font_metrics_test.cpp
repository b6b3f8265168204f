/*
 * Checks the report's font handling: family names are sorted into three faces, per-byte width
 * tables are loaded from the Liberation font files, and text widths and aligned left edges are
 * measured in thousandths of an inch.
 */
#include "reports/font_metrics.h"

#include "sample_report.h"

#include <gtest/gtest.h>

using namespace saldora::report;
using saldora::testing::cp;

// Matching ignores letter case and trailing blanks, and any unknown family falls back to Sans.
TEST(FontMetrics, TheProgramsFontsFallIntoThreeFaces) {
    const std::pair<const char*, Face> cases[] = {
        {"Arial", Face::Sans},
        {"MS Sans Serif", Face::Sans},
        {"microsoft sans serif", Face::Sans},
        {"Verdana", Face::Sans},
        {"Times New Roman", Face::Serif},
        {"Courier New", Face::Mono},
        {"COURIER NEW  ", Face::Mono},
        {"Some Other Font", Face::Sans},
    };
    for (auto [family, face] : cases)
        EXPECT_EQ(faceOf(family), face) << family;
}

// The widths of the standard PDF fonts, which the Liberation files share, in thousandths of the
// font size; accented letters come through the Windows-1252 byte.
TEST(FontMetrics, WidthsAreThoseOfTheStandardFonts) {
    for (Face face : {Face::Sans, Face::Serif, Face::Mono})
        ASSERT_TRUE(metrics(face, false, false).fromFile)
            << "the Liberation fonts are missing (package fonts-liberation)";
    struct Case {
        Face face;
        bool bold;
        const char* text;
        int width;
    } cases[] = {
        {Face::Sans, false, "0", 556}, {Face::Sans, false, " ", 278},
        {Face::Sans, false, "W", 944}, {Face::Sans, false, ",", 278},
        {Face::Sans, false, "ç", 500}, {Face::Sans, true, "W", 944},
        {Face::Sans, true, "i", 278},  {Face::Serif, false, "A", 722},
        {Face::Serif, true, "0", 500}, {Face::Mono, false, "W", 600},
        {Face::Mono, true, "é", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The width table is indexed by the Windows-1252 byte of the character, read as unsigned
        // so bytes above 127 stay positive.
        std::string byte = cp(c.text);
        EXPECT_EQ(metrics(c.face, c.bold, false).widths[static_cast<unsigned char>(byte[0])],
                  c.width);
    }
}

TEST(FontMetrics, TextIsMeasuredAndAlignedInThousandthsOfAnInch) {
    Font arial9{"Arial", 9};
    // "1.234,56": six digits (556), a full stop and a comma (278): 3892 thousandths of 9 points.
    EXPECT_EQ(textWidth("1.234,56", arial9), (3892 * 9 + 36) / 72);
    EXPECT_EQ(textWidth("", arial9), 0);
    // Each Courier character is 600 × 12 / 72 = 100, so ten characters make 1000.
    EXPECT_EQ(textWidth("MMMMMMMMMM", Font{"Courier New", 12}), 1000); // ten characters an inch

    Text right{3302, 0, 573, 0, "1.234,56", arial9, kBlack, Align::Right};
    // A right-aligned text ends at x plus its box width: 3302 + 573 = 3875.
    EXPECT_EQ(textLeft(right) + textWidth(right.text, arial9), 3875);
    Text centre = right;
    centre.align = Align::Center;
    EXPECT_EQ(textLeft(centre), 3302 + (573 - textWidth("1.234,56", arial9)) / 2);
    Text unbounded = right;
    unbounded.width = 0;
    // With no box width, alignment has no room to act, and the text starts at x.
    EXPECT_EQ(textLeft(unbounded), 3302);
    EXPECT_EQ(textAscent(arial9), (905 * 9 + 36) / 72);
}
