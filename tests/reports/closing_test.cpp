// The closing's figures over a real CADMOV1, without any window or output.
#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "reports/closing.h"

#include "support/temp_folder.h"
#include <algorithm>

#include <gtest/gtest.h>

using namespace saldora;
using files::Cadmov1;
using saldora::testing::TempFolder;

namespace {

// A day of the one fixed month every test here uses; the day must be valid for the dereference.
int32_t day(int d) {
    return *date::fromYmd(2026, 3, d);
}

// Fixture: a CADMOV1 opened in a temporary folder and closed when the Book goes away.
struct Book {
    TempFolder dir;
    DataFile cadmov1{files::layouts::cadmov1()};
    Book() {
        cadmov1.setLocation(dir.path());
        OpenDataFile(cadmov1);
    }
    ~Book() { CloseDataFile(cadmov1); }
    // Amounts are given in cents, so 60000 is 600.00.
    void add(const char* client, int32_t date, const char* account, int64_t credit, int64_t debit) {
        Cadmov1 m;
        m.codfil = client;
        m.dtalanc = date;
        m.codmov = account;
        m.vlrcr = Decimal::fromCents(credit);
        m.vlrdb = Decimal::fromCents(debit);
        auto r = *toRecord(m);
        ASSERT_TRUE(cadmov1.db().add(r).ok());
    }
    // found is true only when open succeeds and reports records for the date. The loop steps two
    // records at a time until step yields false, and the figures are returned even when nothing
    // was found.
    report::ClosingFigures close(int32_t date, bool& found) {
        report::Closing c(cadmov1.db(), date);
        auto opened = c.open();
        EXPECT_TRUE(opened.ok());
        found = opened.ok() && *opened;
        while (found && *c.step(2)) {
        }
        return c.figures();
    }
};

// Prints the previous-day pair, the day's pair, the totals and the difference, groups separated by
// "|".
std::string shown(const report::ClosingFigures& f) {
    return f.creditoAnterior.toString() + " " + f.debitoAnterior.toString() + " | " +
           f.credito.toString() + " " + f.debito.toString() + " | " + f.totalCredito.toString() +
           " " + f.totalDebito.toString() + " | " + f.diferenca.toString();
}

} // namespace

TEST(Closing, OneDateOfEveryClientWithTheDayBalancesApart) {
    Book b;
    b.add("ALFA", day(10), "001", 60000, 0);
    b.add("ALFA", day(10), "999", 0, 0);
    b.add("BETA", day(10), "001", 40000, 0);
    b.add("BETA", day(10), "002", 0, 40000);
    b.add("BETA", day(10), "999", 150, 50); // a day balance carrying amounts is summed apart
    b.add("ALFA", day(9), "001", 99900, 0); // the day before and the day after do not count
    b.add("GAMA", day(11), "002", 0, 99900);
    bool found = false;
    // The 001 and 002 rows sum to 1000.00 credit and 400.00 debit. The 999 rows, 1.50 and 0.50,
    // become the previous figures. Totals are 1001.50 and 400.50, and 1001.50 − 400.50 = 601.00.
    EXPECT_EQ(shown(b.close(day(10), found)),
              "1.50 0.50 | 1000.00 400.00 | 1001.50 400.50 | 601.00");
    EXPECT_TRUE(found);
    // Debits larger than credits: the difference is negative.
    EXPECT_EQ(shown(b.close(day(11), found)), "0.00 0.00 | 0.00 999.00 | 0.00 999.00 | -999.00");
    // A date without records: nothing to print.
    b.close(day(12), found);
    EXPECT_FALSE(found);
}

TEST(Closing, TheReportPrintsTheTotalsOnceWithTheDifferenceColoured) {
    // 1000.00 credit against 400.00 debit shows 600,00 in blue; the reverse shows -600,00 in red.
    for (auto [credit, debit, shown, colour] : {std::tuple{100000, 40000, "600,00", report::kBlue},
                                                {40000, 100000, "-600,00", report::kRed}}) {
        Book b;
        b.add("ALFA", day(10), "001", credit, 0);
        b.add("BETA", day(10), "002", 0, debit);
        report::PageStore pages;
        report::ClosingReport r(b.cadmov1.db(), day(10), {"Operador", day(10), 1}, pages);
        ASSERT_TRUE(*r.open());
        while (*r.step(25)) {
        }
        r.finish();
        ASSERT_EQ(pages.count(), 1);
        auto page = *pages.page(0);
        std::vector<std::string> texts;
        std::optional<report::Colour> difference;
        // The difference's colour is read from the text item right after its label.
        for (size_t i = 0; i < page.items.size(); ++i)
            if (auto* t = std::get_if<report::Text>(&page.items[i])) {
                texts.push_back(t->text);
                if (t->text == "DIFEREN\xC7"
                               "A:")
                    difference = std::get<report::Text>(page.items[i + 1]).colour;
            }
        for (const char* expected : {"FECHAMENTO, DE:", "10/03/2026",
                                     "CR\xC9"
                                     "DITO ANTERIOR:",
                                     "D\xC9"
                                     "BITO ANTERIOR:",
                                     shown})
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
        ASSERT_TRUE(difference);
        EXPECT_EQ(*difference, colour);
    }
    // A date without records: no page.
    Book b;
    report::PageStore pages;
    report::ClosingReport r(b.cadmov1.db(), day(10), {}, pages);
    // With no records, open yields false and finish stores no page.
    EXPECT_FALSE(*r.open());
    r.finish();
    EXPECT_EQ(pages.count(), 0);
}
