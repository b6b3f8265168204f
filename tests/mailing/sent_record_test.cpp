// The record of the statements sent per period.
#include "mail_fixture.h"
#include "mailing/sent_record.h"

#include <gtest/gtest.h>

using namespace saldora::mailing;
using saldora::testing::TempFolder;

namespace {
const std::string kNovember = "01/11/2026 a 30/11/2026";
const std::string kDecember = "01/12/2026 a 31/12/2026";

// wasSent gives a Result<bool>; an error fails the test and counts as not sent.
bool sent(const SentRecord& r, const std::string& period, const std::string& code) {
    auto s = r.wasSent(period, code);
    EXPECT_TRUE(s.ok()) << s.error().text;
    return s.ok() && *s;
}
} // namespace

// The braces close the first record, so the reopened one reads only what reached the file.
TEST(SentRecord, WhatIsMarkedStaysForItsPeriodAndClientOnly) {
    TempFolder folder;
    {
        SentRecord record(folder.path());
        EXPECT_FALSE(sent(record, kNovember, "00042")); // no file yet
        // The code is given with spaces around it; it is found as "00042" and as "00042 ", so
        // spaces are trimmed on both sides.
        ASSERT_TRUE(record.markSent(kNovember, " 00042 ", "maria@exemplo.com.br").ok());
        EXPECT_TRUE(sent(record, kNovember, "00042"));
    }
    SentRecord again(folder.path());
    EXPECT_TRUE(sent(again, kNovember, "00042"));
    EXPECT_TRUE(sent(again, kNovember, "00042 "));
    EXPECT_FALSE(sent(again, kDecember, "00042"));
    // After trimming the match is exact: no prefix, no longer code, and no numeric match of "42"
    // with "00042".
    EXPECT_FALSE(sent(again, kNovember, "0004"));
    EXPECT_FALSE(sent(again, kNovember, "000420"));
    EXPECT_FALSE(sent(again, kNovember, "42"));

    // One object sees what another wrote after it first read the file.
    SentRecord other(folder.path());
    // `again` was built before this write, so wasSent must look at the file as it is now.
    ASSERT_TRUE(other.markSent(kDecember, "00042", "maria@exemplo.com.br").ok());
    EXPECT_TRUE(sent(again, kDecember, "00042"));

    const std::string text = saldora::testing::readFile(folder.file("EXTRATOS_ENVIADOS.TXT"));
    // Each line holds the period, code and address, tab-separated, then a further field, and ends
    // in LF.
    EXPECT_EQ(text.rfind(kNovember + "\t00042\tmaria@exemplo.com.br\t", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');

    // A tab in the code or a line break in the address would break the line layout, so both are
    // refused.
    EXPECT_FALSE(other.markSent(kDecember, "000\t43", "x@y.com").ok());
    EXPECT_FALSE(other.markSent(kDecember, "00043", "x@y.com\nbad").ok());
}

// Each cut fragment lacks a line end. It must not count, and the line markSent appends must start
// on its own line and stay readable after a reread.
TEST(SentRecord, ALastLineCutShortIsIgnoredAndTheNextLineStaysWhole) {
    TempFolder folder;
    const std::string whole = kNovember + "\t00001\ta@exemplo.com\t30/11/2026 10:00:00\n";
    for (const std::string& cut :
         {kNovember + "\t00002\tb@exemplo.com\t30/11/2026 10:0", kNovember + "\t00002",
          kNovember.substr(0, 5)}) {
        SCOPED_TRACE(cut);
        saldora::testing::writeFile(folder.file("EXTRATOS_ENVIADOS.TXT"), whole + cut);
        SentRecord record(folder.path());
        EXPECT_TRUE(sent(record, kNovember, "00001"));
        EXPECT_FALSE(sent(record, kNovember, "00002"));
        ASSERT_TRUE(record.markSent(kNovember, "00003", "c@exemplo.com").ok());
        SentRecord reread(folder.path());
        EXPECT_TRUE(sent(reread, kNovember, "00001"));
        EXPECT_FALSE(sent(reread, kNovember, "00002"));
        EXPECT_TRUE(sent(reread, kNovember, "00003"));
    }
    // A line whole but for its line end counts, before and after the next line is written.
    saldora::testing::writeFile(folder.file("EXTRATOS_ENVIADOS.TXT"),
                                whole + kNovember + "\t00004\td@exemplo.com\t30/11/2026 10:00:01");
    // The 00004 line has every field and only lacks its LF. It counts at once and still counts
    // after 00005 is appended behind it.
    SentRecord record(folder.path());
    EXPECT_TRUE(sent(record, kNovember, "00004"));
    ASSERT_TRUE(record.markSent(kNovember, "00005", "e@exemplo.com").ok());
    SentRecord reread(folder.path());
    EXPECT_TRUE(sent(reread, kNovember, "00004"));
    EXPECT_TRUE(sent(reread, kNovember, "00005"));
}
