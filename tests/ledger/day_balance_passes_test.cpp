// The preparation passes before a statement, over a real CADFIL1 and CADMOV1, without windows.
#include "data/date_time.h"
#include "data/file_names.h"
#include "data/files.h"
#include "ledger/day_balance_passes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace saldora;
using files::Cadmov1;
using ledger::DayBalancePass;
using saldora::testing::TempFolder;

namespace {

// Every date in these tests falls in 2026. The * relies on the day and month being valid.
int32_t day(int d, int m) {
    return *date::fromYmd(2026, m, d);
}

// One CADMOV1 row to write. For account "999" the amount is stored as saldoatual, for any other
// account as the credit vlrcr.
struct Stored {
    const char* client;
    int32_t date;
    const char* account; // "999": a day balance
    int64_t saldo;       // cents
    const char* complement = "";
};

// Opens CADFIL1 and CADMOV1 in a temporary folder, holds them open for one test and closes them in
// the destructor.
struct Book {
    TempFolder dir;
    DataFile cadfil1{files::layouts::cadfil1()}, cadmov1{files::layouts::cadmov1()};

    Book() {
        for (DataFile* f : {&cadfil1, &cadmov1}) {
            f->setLocation(dir.path());
            OpenDataFile(*f);
        }
        // These are the three clients that total() and clientsRead() must count in prepare.
        for (const char* c : {"ALFA", "BETA", "GAMA"}) {
            files::Cadfil1 f;
            f.codfil = c;
            auto r = *toRecord(f);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
    }
    ~Book() {
        for (DataFile* f : {&cadfil1, &cadmov1})
            CloseDataFile(*f);
    }
    void add(const Stored& s) {
        Cadmov1 m;
        m.codfil = s.client;
        m.dtalanc = s.date;
        m.codmov = s.account;
        m.complemento = s.complement;
        const bool balance = std::string(s.account) == "999";
        // Day balance rows also get flagsaldo "S", which the passes see along with account 999.
        if (balance) {
            m.saldoatual = Decimal::fromCents(s.saldo);
            m.flagsaldo = "S";
        } else {
            m.vlrcr = Decimal::fromCents(s.saldo);
        }
        auto r = *toRecord(m);
        ASSERT_TRUE(cadmov1.db().add(r).ok());
    }
    // Both passes, one after the other, as the statement's OK runs them.
    void prepare(const Criteria& criteria) {
        // The exclusion pass runs before the carrying pass. Each gets its own run over the same
        // open files.
        for (auto pass : {DayBalancePass::ExcluiSaldosSemLancamentos,
                          DayBalancePass::TransfereSaldosSemLancamento}) {
            ledger::DayBalancePassRun run(pass, cadfil1.db(), cadmov1.db(), criteria);
            ASSERT_EQ(*run.total(), 3);
            for (;;) {
                // Steps repeat until one reports no more work. An error ends the test at once with
                // its text.
                auto more = run.step(2);
                ASSERT_TRUE(more.ok()) << more.error().text;
                if (!*more) break;
            }
            EXPECT_EQ(run.clientsRead(), 3);
        }
    }
    // The client's day balances in key order, as "dd/mm saldo complement".
    std::vector<std::string> balances(const char* client) {
        std::vector<std::string> out;
        // The cursor follows key MOV1:KEY_CADMOV from the first record at or after the client's
        // code. The loop stops at the first record of another client, which holds because the
        // records of one client come together in this key's order.
        store::Cursor c(cadmov1.db(), Cadmov1::table(), *Cadmov1::table().key("MOV1:KEY_CADMOV"));
        c.seekAtOrAfter({std::string(client)});
        for (;;) {
            auto r = c.next();
            if (!r.ok() || !*r) break;
            auto m = fromRecord<Cadmov1>(**r);
            if (m.codfil != client) break;
            if (m.codmov != "999") continue;
            // Days and months are shown without leading zeros: day 5 of March is "5/3". Amounts
            // use Decimal::toString, so 10000 cents is "100.00".
            auto ymd = *date::toYmd(m.dtalanc);
            out.push_back(std::to_string(ymd.day) + "/" + std::to_string(ymd.month) + " " +
                          m.saldoatual.toString() +
                          (m.complemento.empty() ? "" : " " + m.complemento));
        }
        return out;
    }
};

// Only the two dates are set. A Data2 of 0 means there is no end date, as the last case shows.
Criteria period(int32_t data1, int32_t data2) {
    Criteria c;
    c.data1 = data1;
    c.data2 = data2;
    return c;
}

} // namespace

TEST(DayBalancePasses, ClientsWithoutPostingsInThePeriodCarryTheirBalance) {
    const struct Case {
        const char* name;
        std::vector<Stored> stored;
        Criteria criteria;
        std::vector<std::string> alfa; // ALFA's day balances afterwards
    } cases[] = {
        {"one day: a stale day balance is dropped and the previous balance carried in its place",
         {{"ALFA", day(5, 3), "999", 10000, "anterior"}, {"ALFA", day(10, 3), "999", 7000}},
         period(day(10, 3), day(10, 3)),
         {"5/3 100.00 anterior", "10/3 100.00 anterior"}},
        {"one day with postings: nothing changes",
         {{"ALFA", day(5, 3), "999", 10000},
          {"ALFA", day(10, 3), "001", 5000},
          {"ALFA", day(10, 3), "999", 15000}},
         period(day(10, 3), day(10, 3)),
         {"5/3 100.00", "10/3 150.00"}},
        {"a range across the month's end carries to Data2",
         {{"ALFA", day(20, 3), "999", 8000, "março"}},
         period(day(25, 3), day(5, 4)),
         {"20/3 80.00 março", "5/4 80.00 março"}},
        {"a range: postings later in Data1's month count",
         {{"ALFA", day(20, 3), "999", 8000},
          {"ALFA", day(28, 3), "001", 100},
          {"ALFA", day(28, 3), "999", 8100}},
         period(day(25, 3), day(5, 4)),
         {"20/3 80.00", "28/3 81.00"}},
        {"a zero previous balance is not carried",
         {{"ALFA", day(5, 3), "999", 0}},
         period(day(10, 3), day(10, 3)),
         {"5/3 0.00"}},
        {"a zero day balance ends the deletion",
         {{"ALFA", day(10, 3), "999", 0}, {"ALFA", day(11, 3), "999", 5000}},
         period(day(10, 3), day(10, 3)),
         {"10/3 0.00", "11/3 50.00"}},
        {"the deletion runs on over the client's following day balances",
         {{"ALFA", day(5, 3), "999", 5000},
          {"ALFA", day(10, 3), "999", 5000},
          {"ALFA", day(12, 3), "999", 5000}},
         period(day(10, 3), day(10, 3)),
         {"5/3 50.00", "10/3 50.00"}},
        {"an ordinary posting before the period carries nothing",
         {{"ALFA", day(5, 3), "001", 5000}},
         period(day(10, 3), day(10, 3)),
         {}},
        {"a day balance already dated Data2 is not doubled",
         {{"ALFA", day(20, 3), "999", 8000},
          {"ALFA", day(5, 4), "001", 4000},
          {"ALFA", day(5, 4), "999", 12000}},
         period(day(25, 3), day(5, 4)),
         {"20/3 80.00", "5/4 120.00"}},
        {"without Data2 there is no date to carry to",
         {{"ALFA", day(20, 3), "999", 8000}},
         period(day(25, 3), 0),
         {"20/3 80.00"}},
    };
    // In the first case, the 10/3 balance of 70.00 lies in a one-day period with no postings. It
    // is deleted, and the 5/3 balance of 100.00 is carried to 10/3 together with its complement.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        for (const Stored& s : c.stored)
            book.add(s);
        // Another client's day balance lies just before BETA's start; BETA has no records.
        book.add({"AAAA", day(1, 3), "999", 99900});
        // BETA has no records at all and must end with none.
        book.prepare(c.criteria);
        EXPECT_EQ(book.balances("ALFA"), c.alfa);
        EXPECT_TRUE(book.balances("BETA").empty());
    }
}

// A second open of the same CADMOV1 begins a transaction and so holds the write lock while the
// carrying pass runs.
TEST(DayBalancePasses, AFailedAddEndsTheCarryingForward) {
    Book book;
    book.add({"ALFA", day(5, 3), "999", 10000});
    // Another station holds the file's write lock for longer than the wait.
    auto other =
        store::Database::open(file_names::resolve(book.cadmov1.path()), files::layouts::cadmov1());
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE((*other)->begin().ok());
    ledger::DayBalancePassRun run(DayBalancePass::TransfereSaldosSemLancamento, book.cadfil1.db(),
                                  book.cadmov1.db(), period(day(10, 3), day(10, 3)));
    // The first step cannot take the lock, so it fails having read no client. The run then treats
    // the pass as over, and the next step returns false with no error.
    auto step = run.step(25);
    EXPECT_FALSE(step.ok());
    EXPECT_EQ(run.clientsRead(), 0); // the step could not take the write lock: it ended there
    auto again = run.step(25);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(*again); // the pass is over
    (*other)->rollback();
    // Only the original 5/3 balance remains: nothing was carried to 10/3.
    EXPECT_EQ(book.balances("ALFA"), std::vector<std::string>{"5/3 100.00"});
}
