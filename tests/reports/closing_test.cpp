// The closing's figures over a real CADMOV1, without any window or output.
#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "reports/closing.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace saldora;
using files::Cadmov1;
using saldora::testing::TempFolder;

namespace {

int32_t day(int d) {
    return *date::fromYmd(2026, 3, d);
}

struct Book {
    TempFolder dir;
    DataFile cadmov1{files::layouts::cadmov1()};
    Book() {
        cadmov1.setLocation(dir.path());
        OpenDataFile(cadmov1);
    }
    ~Book() { CloseDataFile(cadmov1); }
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
    EXPECT_EQ(shown(b.close(day(10), found)),
              "1.50 0.50 | 1000.00 400.00 | 1001.50 400.50 | 601.00");
    EXPECT_TRUE(found);
    // Debits larger than credits: the difference is negative.
    EXPECT_EQ(shown(b.close(day(11), found)), "0.00 0.00 | 0.00 999.00 | 0.00 999.00 | -999.00");
    // A date without records: nothing to print.
    b.close(day(12), found);
    EXPECT_FALSE(found);
}
