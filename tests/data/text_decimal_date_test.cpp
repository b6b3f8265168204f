/*
 * Checks the text, money and date helpers against fixed cases. It covers CP1252 conversion to and
 * from UTF-8, both the strict form and the one that puts '?' for what it cannot hold, and
 * comparison of CP1252 text with and without case. It also covers fixed-width padding, Decimal
 * amounts kept as whole cents with digit limits and checked addition, and dates and clock times
 * kept as plain numbers. Each test stands alone and shares no state with the others.
 */
#include "data/date_time.h"
#include "data/decimal.h"
#include "data/text.h"

#include <gtest/gtest.h>

using namespace saldora;

TEST(Cp1252, RoundTripsEveryByteAndRefusesWhatItCannotHold) {
    std::string all;
    // The string holds bytes 1 through 255. Each of them must come back unchanged after toUtf8 and
    // then fromUtf8.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    auto back = cp1252::fromUtf8(cp1252::toUtf8(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, all);

    // 'ç', 'ã' and the euro sign each become a single CP1252 byte: E7, E3 and 80.
    EXPECT_EQ(*cp1252::fromUtf8("Ação €"), std::string("A\xE7\xE3o \x80"));
    auto refused = cp1252::fromUtf8("Preço ≥ 10");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().text.find("≥"), std::string::npos);
    // The refusal names the character it cannot hold and the position where it stands.
    EXPECT_NE(refused.error().text.find("posição 7"), std::string::npos);
    EXPECT_FALSE(cp1252::fromUtf8("\xC3").ok()); // truncated UTF-8
}

TEST(Cp1252, TheReplacingConversionKeepsWhatItCanAndPutsAQuestionMarkForTheRest) {
    struct Case {
        const char* utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"Ação €", "A\xE7\xE3o \x80"},
        {"Recusado: \"😀\"", "Recusado: \"?\""}, // four bytes, one character
        {"≥≤", "??"},
        {"a\xC3", "a?"}, // truncated
        {"\xFF\xFE.", "??."}, // not UTF-8 at all: one mark per byte
    };
    // Unlike fromUtf8, this form returns the string directly and has no error to check.
    for (const Case& c : cases)
        EXPECT_EQ(cp1252::fromUtf8Replacing(c.utf8), c.cp1252) << c.utf8;
}

TEST(Cp1252, CaseFoldingComparesAccentedLettersAndIgnoresTrailingBlanks) {
    // noCase and exact are the expected signs of the two comparisons: -1, 0 or 1.
    struct Case { std::string a, b; int noCase, exact; }; // a and b in UTF-8
    // "ab" and "ab " are equal even in the exact compare, so trailing blanks never count. "sé   "
    // against "SÉ" is 1 exactly because lowercase sorts after uppercase. The pairs š/Š and ÿ/Ÿ
    // must fold too, although in CP1252 they are not 0x20 apart (Ÿ is 0x9F, ÿ is 0xFF). ÷ and ×
    // are 0x20 apart like a letter pair but are not folded.
    const Case cases[] = {
        {"abc", "ABC", 0, 1},
        {"ação", "AÇÃO", 0, 1},
        {"sé   ", "SÉ", 0, 1},
        {"abc", "abd", -1, -1},
        {"ab", "ab ", 0, 0},
        {"ab", "abc", -1, -1},
        {"š", "Š", 0, 1},
        {"ÿ", "Ÿ", 0, 1},
        {"÷", "×", 1, 1}, // not letters
    };
    for (const auto& c : cases) {
        // Dereferenced without a check: every case is text that CP1252 can hold.
        auto a = *cp1252::fromUtf8(c.a), b = *cp1252::fromUtf8(c.b);
        EXPECT_EQ(cp1252::compareNoCase(a, b), c.noCase) << c.a << " / " << c.b;
        EXPECT_EQ(cp1252::compare(a, b), c.exact) << c.a << " / " << c.b;
    }
}

TEST(FixedString, PadsTruncatesAndClips) {
    EXPECT_EQ(fixed::pad("ab", 4), "ab  ");
    EXPECT_EQ(fixed::pad("abcdef", 4), "abcd");
    // fit("abc   def", 5) takes the first five characters, "abc  ", and then drops the trailing
    // blanks, giving "abc".
    EXPECT_EQ(fixed::fit("abc   def", 5), "abc");
    EXPECT_EQ(fixed::clip("x  "), "x");
    EXPECT_TRUE(fixed::isBlank("   "));
}

TEST(Decimal, IsExactAndRangeChecked) {
    // Amounts are whole cents: "-1234.5" gives -123450.
    EXPECT_EQ(Decimal::parse("-1234.5")->cents(), -123450);
    EXPECT_EQ(Decimal::parse("0.07")->cents(), 7);
    // With no digit count, eleven digits fit, two of them after the point. 999999999.99 is
    // 99999999999 cents, and one digit more is refused.
    EXPECT_EQ(Decimal::parse("999999999.99")->cents(), 99999999999);
    EXPECT_FALSE(Decimal::parse("1000000000.00").ok());
    // A third decimal place is refused rather than rounded.
    EXPECT_FALSE(Decimal::parse("1.234").ok());
    EXPECT_FALSE(Decimal::parse("12a").ok());
    EXPECT_FALSE(Decimal::parse("").ok());
    // With 5 digits the largest amount is 999.99, so 1000.00 fails.
    EXPECT_FALSE(Decimal::parse("1000.00", 5).ok());
    EXPECT_EQ(Decimal::parse("999.99", 5)->cents(), 99999);
    EXPECT_EQ(Decimal::fromCents(-5).toString(), "-0.05");

    // maxCents(11) is the largest 11-digit amount in cents. One cent past it in either direction
    // makes add and subtract return an error.
    auto max = Decimal::fromCents(Decimal::maxCents(11));
    EXPECT_FALSE(add(max, Decimal::fromCents(1)).ok());
    EXPECT_FALSE(subtract(Decimal::fromCents(-Decimal::maxCents(11)), Decimal::fromCents(1)).ok());
    EXPECT_EQ(add(Decimal::fromCents(10), Decimal::fromCents(-30))->cents(), -20);

    // 0.1 + 0.2 is not exactly 0.3 as a double, yet fromDouble still gives 30 cents.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2)->cents(), 30);
}

TEST(Date, DayNumbersBothWays) {
    struct Case { int y, m, d; int32_t n; int weekday; };
    // Day 4 is 1801-01-01, and in every case the weekday equals n mod 7 (0 Sunday, 3 Wednesday).
    // For example, 81413 mod 7 is 3.
    const Case cases[] = {
        {1801, 1, 1, 4, 4},          // a Thursday
        {2023, 11, 22, 81413, 3},    // a Wednesday
        {2000, 2, 29, 72746, 2},
        {1900, 3, 1, 36222, 4},
        {9999, 12, 31, 2994626, 5},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(date::fromYmd(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(*date::toYmd(c.n), (date::Ymd{c.y, c.m, c.d}));
        EXPECT_EQ(date::weekday(c.n), c.weekday);
    }
    // 2000 is a leap year because it divides by 400; 1900 is not. Dates run from 1801-01-01 to
    // 9999-12-31, and day numbers 0 to 3 map to no date.
    EXPECT_FALSE(date::fromYmd(2024, 2, 30));
    EXPECT_FALSE(date::fromYmd(1900, 2, 29));
    EXPECT_FALSE(date::fromYmd(1800, 12, 31));
    EXPECT_FALSE(date::fromYmd(10000, 1, 1));
    EXPECT_FALSE(date::toYmd(0));
    EXPECT_FALSE(date::toYmd(3));
}

TEST(ClockTime, HundredthsSinceMidnightPlusOne) {
    EXPECT_EQ(clock_time::fromHms(0, 0), 1);
    // 10:30 is 37800 seconds, or 3780000 hundredths, plus one. Midnight is therefore 1, and 0 is
    // refused by toHms.
    EXPECT_EQ(clock_time::fromHms(10, 30), 3780001);
    EXPECT_EQ(clock_time::toHms(3780001)->minute, 30);
    EXPECT_FALSE(clock_time::fromHms(24, 0));
    EXPECT_FALSE(clock_time::toHms(0));
}
