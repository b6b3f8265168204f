// Mass deletion of postings over a real CADMOV1, without windows.
#include "data/date_time.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "ledger/day_balance.h"
#include "ledger/mass_deletion.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace saldora;
using files::Cadmov1;
using ledger::PostingDeletion;
using saldora::testing::TempFolder;

namespace {

// The year defaults to 2025.
int32_t day(int d, int m, int y = 2025) {
    return *date::fromYmd(y, m, d);
}

struct Book {
    TempFolder dir;
    DataFile cadmov1{files::layouts::cadmov1()};

    // 3 clients × 4 dates × 2 records gives 24 records; "alfa" is a client of its own next to
    // "ALFA".
    Book() {
        cadmov1.setLocation(dir.path());
        OpenDataFile(cadmov1);
        // Each client: a posting and a day balance on four dates over two years.
        for (const char* client : {"ALFA", "BETA", "alfa"})
            for (int32_t d : {day(31, 12, 2024), day(10, 3), day(20, 11), day(2, 1, 2026)}) {
                add(client, d, "001");
                add(client, d, "999");
            }
    }
    ~Book() { CloseDataFile(cadmov1); }
    // Account 999 records get the balance and the day balance flag; other records get 0 and no
    // flag.
    void add(const char* client, int32_t date, const char* account, int64_t saldo = 1000) {
        Cadmov1 m;
        m.codfil = client;
        m.dtalanc = date;
        m.codmov = account;
        const bool dayBalance = std::string(account) == "999";
        m.saldoatual = Decimal::fromCents(dayBalance ? saldo : 0);
        if (dayBalance) m.flagsaldo = files::kDayBalanceFlag;
        auto r = *toRecord(m);
        ASSERT_TRUE(cadmov1.db().add(r).ok());
    }
    // What is left, as "client dd/mm/yyyy account" in position order.
    std::multiset<std::string> left() {
        std::multiset<std::string> out;
        // Reads every record in KEY_CADMOV_2 order. Days and months are not padded, so 10 March
        // 2025 reads "10/3/2025".
        store::Cursor c(cadmov1.db(), Cadmov1::table(), *Cadmov1::table().key("MOV1:KEY_CADMOV_2"));
        c.seekFirst();
        while (auto r = c.next()) {
            if (!*r) break;
            auto m = fromRecord<Cadmov1>(**r);
            auto ymd = *date::toYmd(m.dtalanc);
            out.insert(m.codfil + " " + std::to_string(ymd.day) + "/" + std::to_string(ymd.month) +
                       "/" + std::to_string(ymd.year) + " " + m.codmov);
        }
        return out;
    }
    // Runs to the end, `perStep` records at a time.
    int64_t run(PostingDeletion::Scope scope, const char* client, int32_t from, int32_t to) {
        Criteria c;
        c.cliente1 = client;
        c.data1 = from;
        c.data2 = to;
        PostingDeletion d(cadmov1.db(), scope, c);
        // total() is expected to be 24 in every case, whatever the scope and range: the whole file
        // as the Book builds it.
        EXPECT_EQ(*d.total(), 24);
        bool more = true;
        while (more)
            EXPECT_FALSE(d.step(3, more));
        return d.deleted();
    }
};

} // namespace

// 2025 for every client is 2 dates × 2 records × 3 clients = 12. "ALFA" compared exactly leaves
// "alfa" alone. For "alfa", 11/03/2025 to 02/01/2026 takes 20/11 and 02/01. April has no records,
// and a range whose first date is after its last deletes nothing.
TEST(MassDeletion, ARangeOfAllClientsOrOfOneClientExactly) {
    using S = PostingDeletion::Scope;
    const struct Case {
        const char* name;
        S scope;
        const char* client;
        int32_t from, to;
        int64_t deleted;
        std::vector<std::string> gone; // among what was there
    } cases[] = {
        {"a year of every client",
         S::AllClients,
         "",
         day(1, 1),
         day(31, 12),
         12,
         {"ALFA 10/3/2025 001", "ALFA 10/3/2025 999", "ALFA 20/11/2025 001", "ALFA 20/11/2025 999",
          "BETA 10/3/2025 001", "BETA 10/3/2025 999", "BETA 20/11/2025 001", "BETA 20/11/2025 999",
          "alfa 10/3/2025 001", "alfa 10/3/2025 999", "alfa 20/11/2025 001",
          "alfa 20/11/2025 999"}},
        {"one client, its code compared exactly",
         S::OneClient,
         "ALFA",
         day(1, 1),
         day(31, 12),
         4,
         {"ALFA 10/3/2025 001", "ALFA 10/3/2025 999", "ALFA 20/11/2025 001",
          "ALFA 20/11/2025 999"}},
        {"the lower-case code is another client",
         S::OneClient,
         "alfa",
         day(11, 3),
         day(2, 1, 2026),
         4,
         {"alfa 20/11/2025 001", "alfa 20/11/2025 999", "alfa 2/1/2026 001", "alfa 2/1/2026 999"}},
        {"a range without records", S::AllClients, "", day(1, 4), day(30, 4), 0, {}},
        {"the first date after the last", S::AllClients, "", day(31, 12), day(1, 1), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Book b;
        auto before = b.left();
        EXPECT_EQ(b.run(c.scope, c.client, c.from, c.to), c.deleted);
        for (const auto& g : c.gone)
            before.erase(before.find(g));
        EXPECT_EQ(b.left(), before);
    }
}

TEST(MassDeletion, StoppingMidwayKeepsWhatWasDeletedAndAFailedDeleteStops) {
    Book b;
    Criteria c;
    c.data1 = day(1, 1);
    c.data2 = day(31, 12);
    {
        PostingDeletion d(b.cadmov1.db(), PostingDeletion::Scope::AllClients, c);
        bool more = false;
        // One step of five deletions; the deletion is then dropped, as when the user cancels.
        EXPECT_FALSE(d.step(5, more));
        EXPECT_TRUE(more);
        EXPECT_EQ(d.deleted(), 5); // the user cancels here
    }
    // 24 - 5 = 19 records remain, so the deletions already made are kept.
    EXPECT_EQ(b.left().size(), 19u);

    // Another station holds the write lock longer than the wait: the delete fails, the run stops.
    auto other =
        store::Database::open(file_names::resolve(b.cadmov1.path()), files::layouts::cadmov1());
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE((*other)->begin().ok());
    PostingDeletion d(b.cadmov1.db(), PostingDeletion::Scope::AllClients, c);
    bool more = true;
    // With the lock held, the step reports a Delete failure and clears more; after the rollback
    // the same 19 records remain.
    auto stop = d.step(25, more);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->failure, PostingDeletion::Failure::Delete);
    EXPECT_FALSE(more);
    (*other)->rollback();
    EXPECT_EQ(b.left().size(), 19u);
}

TEST(MassDeletion, BalancesBroughtForwardAfterADeletionComeFromWhatIsLeft) {
    Book b;
    // GAMA's day balances grow: 100,00 at the end of 2024, then 250,00, 400,00 and 500,00.
    const int32_t dates[] = {day(31, 12, 2024), day(10, 3), day(20, 11), day(2, 1, 2026)};
    const int64_t saldos[] = {10000, 25000, 40000, 50000};
    // GAMA's eight records are added to the 24 built by the constructor.
    for (int i = 0; i < 4; ++i) {
        b.add("GAMA", dates[i], "001");
        b.add("GAMA", dates[i], "999", saldos[i]);
    }
    auto broughtForward = [&](int32_t date) {
        return ledger::CalculaSaldoAnterior(b.cadmov1.db(), "GAMA", date)->cents();
    };
    // On 01/06/2025 the latest earlier GAMA balance is 250,00 from 10/03.
    ASSERT_EQ(broughtForward(day(1, 6)), 25000);
    Criteria c;
    c.cliente1 = "GAMA";
    c.data1 = day(1, 1);
    c.data2 = day(31, 12);
    PostingDeletion year(b.cadmov1.db(), PostingDeletion::Scope::OneClient, c);
    bool more = true;
    while (more)
        ASSERT_FALSE(year.step(25, more));
    // Only GAMA's 2025 records go: two dates, with a posting and a day balance each.
    EXPECT_EQ(year.deleted(), 4);
    // After the range: the stored balance of 2026 still counts what was deleted.
    EXPECT_EQ(broughtForward(day(3, 1, 2026)), 50000);
    // Inside the range: from the last day balance before it.
    EXPECT_EQ(broughtForward(day(1, 6)), 10000);
    // The 02/01/2026 posting still lies after 01/06/2025, so a posting on that date would be
    // refused.
    EXPECT_EQ(**ledger::VerificaLancamentoPosterior(b.cadmov1.db(), "GAMA", day(1, 6)),
              day(2, 1, 2026));

    // Up to the client's latest date: postings may be entered again after what remains.
    c.data2 = day(31, 12, 2026);
    PostingDeletion rest(b.cadmov1.db(), PostingDeletion::Scope::OneClient, c);
    more = true;
    while (more)
        ASSERT_FALSE(rest.step(25, more));
    EXPECT_EQ(rest.deleted(), 2);
    EXPECT_FALSE(*ledger::VerificaLancamentoPosterior(b.cadmov1.db(), "GAMA", day(1, 6)));
}
