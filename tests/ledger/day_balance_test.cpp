// The balance rules over a real CADMOV1, without any window.
#include "data/date_time.h"
#include "data/files.h"
#include "ledger/day_balance_audit.h"
#include "ledger/posting_day.h"
#include "ledger/posting_import.h"
#include "ledger/postings.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace saldora;
using files::Cadmov1;
using ledger::PostingDay;
using saldora::testing::ScriptedMessages;
using saldora::testing::TempFolder;

namespace {

// Turns a day of March 2026 into the stored date number; the dereference assumes every day passed
// is a real date.
int32_t march(int day) { return *date::fromYmd(2026, 3, day); }
// Amounts are built from cents, so money(10000) is 100,00 and money(-200) is -2,00.
Decimal money(int64_t cents) { return Decimal::fromCents(cents); }

// A complete book in a temporary folder: the client file, the account table and CADMOV1 are opened
// there and closed again when the Book goes out of scope.
struct Book {
    TempFolder dir;
    ScriptedMessages box;
    DataFile cadfil1{files::layouts::cadfil1()}, tabmov1{files::layouts::tabmov1()},
        cadmov1{files::layouts::cadmov1()};
    // Declared after the three DataFile members, so they are already constructed when PostingFiles
    // takes them.
    ledger::PostingFiles files{cadfil1, tabmov1, cadmov1};

    Book() {
        // Each file is pointed at the temporary folder before it is opened, so every Book starts
        // from empty files of its own.
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
            f->setLocation(dir.path());
            OpenDataFile(*f);
        }
        // Account 001 takes only credits ("+"), 002 only debits ("-") and 003 either;
        // WhatAnAccountsKindTakes checks the same kinds.
        addAccount("001", "Vendas", "+");
        addAccount("002", "Compras", "-");
        addAccount("003", "Ajustes", "");
        // Only ALFA and BETA are registered, so any other client code, such as GAMA in the import,
        // is refused.
        for (const char* c : {"ALFA", "BETA"}) {
            files::Cadfil1 f;
            f.codfil = c;
            f.descricao = c;
            auto r = *toRecord(f);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
    }
    ~Book() {
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) CloseDataFile(*f);
    }
    // ASSERT_TRUE inside a void helper only leaves this helper, so a failed add is reported but
    // the constructor goes on.
    void addAccount(const char* code, const char* name, const char* kind) {
        files::Tabmov1 t;
        t.codmov = code;
        t.descricao = name;
        t.crdb = kind;
        auto r = *toRecord(t);
        ASSERT_TRUE(tabmov1.db().add(r).ok());
    }
    // A posting as the posting browse and form make it.
    std::optional<std::string> post(const char* client, int32_t day, const char* account,
                                    int64_t credit, int64_t debit) {
        return ledger::postRow(files, {client, day, account, "", money(credit), money(debit)});
    }
    // A stored record written directly (a day balance left by earlier work).
    Cadmov1 put(const char* client, int32_t day, const char* account, int64_t saldo,
                const char* flag = "S") {
        Cadmov1 m;
        m.codfil = client;
        m.dtalanc = day;
        m.codmov = account;
        m.saldoatual = money(saldo);
        m.flagsaldo = flag;
        auto r = *toRecord(m);
        EXPECT_TRUE(cadmov1.db().add(r).ok());
        return fromRecord<Cadmov1>(r);
    }
    std::optional<Cadmov1> dayBalance(const char* client, int32_t day) {
        auto r = ledger::findDayBalance(cadmov1.db(), client, day);
        // Both a failed lookup and a lookup that finds no record come back as nullopt.
        if (!r || !*r) return std::nullopt;
        return fromRecord<Cadmov1>(**r);
    }
    std::vector<Cadmov1> postingsOf(const char* client, int32_t day) {
        std::vector<Cadmov1> out;
        // Scans from the first key at or after (client, day) to the end of the table. It keeps
        // only the rows isPostingOf accepts for that client and date, so day balances and other
        // dates are left out.
        store::Cursor c(cadmov1.db(), Cadmov1::table(), *Cadmov1::table().key("MOV1:KEY_CADMOV"));
        c.seekAtOrAfter({std::string(client), int64_t{day}});
        for (auto r = c.next(); r && *r; r = c.next())
            if (ledger::isPostingOf(**r, client, day)) out.push_back(fromRecord<Cadmov1>(**r));
        return out;
    }
    // Deletes one posting the way the browse does. The record goes first; then a PostingDay on its
    // date is opened and refreshed, so the day balance is rewritten, or removed if no posting
    // remains.
    void removePosting(const Cadmov1& m) {
        ASSERT_EQ(DeleteRecord(cadmov1, m), 0);
        PostingDay day(cadmov1, m.codfil, m.dtalanc);
        ASSERT_EQ(day.open().outcome, PostingDay::Outcome::Open);
        day.refresh();
    }
};

} // namespace

TEST(DayBalance, ThePostingRoadOfOneClient) {
    Book b;
    // First posting ever: a day balance of 100,00, nothing brought forward.
    ASSERT_EQ(b.post("ALFA", march(10), "001", 10000, 0), std::nullopt);
    auto d10 = b.dayBalance("ALFA", march(10));
    ASSERT_TRUE(d10);
    EXPECT_EQ(d10->saldoatual, money(10000));
    EXPECT_EQ(d10->codmov, "999");
    EXPECT_EQ(d10->flagsaldo, "S");
    EXPECT_TRUE(d10->vlrcr.isZero() && d10->vlrdb.isZero() && d10->complemento.empty());
    {
        // Scoped so this browse on 10/03 is gone before the next posting is made.
        PostingDay day(b.cadmov1, "ALFA", march(10));
        ASSERT_EQ(day.open().outcome, PostingDay::Outcome::Open);
        EXPECT_EQ(day.saldoAnterior, Decimal{});
        EXPECT_EQ(day.credito, money(10000));
        EXPECT_EQ(day.saldo, money(10000));
    }

    // The next day's debit: 100,00 brought forward, 70,00 at the end of 12/03; 10/03 untouched.
    ASSERT_EQ(b.post("ALFA", march(12), "002", 0, 3000), std::nullopt);
    EXPECT_EQ(b.dayBalance("ALFA", march(12))->saldoatual, money(7000));
    // An unchanged version shows that a posting on a later date did not rewrite the 10/03 day
    // balance.
    EXPECT_EQ(b.dayBalance("ALFA", march(10))->version, d10->version);
    {
        PostingDay day(b.cadmov1, "ALFA", march(12));
        ASSERT_EQ(day.open().outcome, PostingDay::Outcome::Open);
        EXPECT_EQ(day.saldoAnterior, money(10000));
        EXPECT_EQ(day.debito, money(3000));
    }

    // An earlier date is refused, naming the later one, and writes nothing.
    const int64_t records = *b.cadmov1.db().count(Cadmov1::table());
    auto refused = b.post("ALFA", march(11), "001", 500, 0);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Já existe lançamento posterior (12/03/2026) a data selecionada. Faça o "
                        "lançamento desejado com a data acima ou posterior");
    // The message shown on screen carries the same text, with a "|" where the refusal string has a
    // space, under the caption "Aviso".
    EXPECT_EQ(ledger::laterPostingMessage(march(12)).text,
              "Já existe lançamento posterior (12/03/2026) a data selecionada.|Faça o lançamento "
              "desejado com a data acima ou posterior");
    EXPECT_EQ(ledger::laterPostingMessage(march(12)).caption, "Aviso");
    EXPECT_EQ(*b.cadmov1.db().count(Cadmov1::table()), records);
    EXPECT_FALSE(b.dayBalance("ALFA", march(11)));

    // Deleting the only posting of 12/03 removes its day balance.
    b.removePosting(b.postingsOf("ALFA", march(12)).at(0));
    EXPECT_FALSE(b.dayBalance("ALFA", march(12)));
    EXPECT_TRUE(b.dayBalance("ALFA", march(10)));
    // Nothing along the whole road asked the user anything.
    EXPECT_TRUE(b.box.shown.empty());
}

TEST(DayBalance, AmountsAddingUpToZeroLeaveNoDayBalance) {
    Book b;
    // 10,00 and then -10,00 on the free account 003 add up to 0 for the day. Both postings stay,
    // but the day is left without a day balance.
    ASSERT_EQ(b.post("ALFA", march(10), "003", 1000, 0), std::nullopt);
    EXPECT_EQ(b.dayBalance("ALFA", march(10))->saldoatual, money(1000));
    ASSERT_EQ(b.post("ALFA", march(10), "003", -1000, 0), std::nullopt);
    EXPECT_FALSE(b.dayBalance("ALFA", march(10)));
    EXPECT_EQ(b.postingsOf("ALFA", march(10)).size(), 2u);
}

TEST(DayBalance, BalanceBroughtForward) {
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, int, int64_t>> dayBalances; // client, day, balance
        std::vector<std::pair<const char*, int>> postings;               // client, day
        const char* client;
        int date;
        int64_t expected;
    };
    // Worked cases: for the 10th, the latest earlier balance is the 5th's -20,00, and the 20th is
    // ignored. The 10th's own 8,00 is passed over for the 5th's 3,00. A day balance stored as
    // "beta" is taken for BETA.
    const Case cases[] = {
        {"no records at all", {}, {}, "ALFA", 10, 0},
        {"every day balance lies later", {{"ALFA", 20, 5000}, {"ALFA", 25, 7000}}, {}, "ALFA", 10, 0},
        {"the latest earlier one", {{"ALFA", 2, 1000}, {"ALFA", 5, -2000}, {"ALFA", 20, 9}}, {}, "ALFA", 10, -2000},
        {"the date's own record is passed over", {{"ALFA", 5, 300}, {"ALFA", 10, 800}}, {}, "ALFA", 10, 300},
        {"only the date's own record", {{"ALFA", 10, 800}}, {}, "ALFA", 10, 0},
        {"another client's balance is not taken", {{"ALFA", 5, 4400}}, {}, "BETA", 10, 0},
        {"an own posting without a day balance counts 0", {}, {{"BETA", 3}}, "BETA", 10, 0},
        {"a day balance written in lower case", {{"beta", 4, 1200}}, {}, "BETA", 10, 1200},
    };
    for (const Case& c : cases) {
        Book b;
        // Day balances go in as account 999; bare postings as account 001 with an empty flag.
        for (const auto& [client, day, balance] : c.dayBalances) b.put(client, march(day), "999", balance);
        for (const auto& [client, day] : c.postings) b.put(client, march(day), "001", 0, "");
        // Every case must yield a value, never an error; the case name goes with any failure.
        auto r = ledger::CalculaSaldoAnterior(b.cadmov1.db(), c.client, march(c.date));
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(*r, money(c.expected)) << c.what;
    }
}

TEST(DayBalance, OpeningADateWithoutPostingsRemovesItsDayBalanceAndWritesNothingElse) {
    Book b;
    b.put("ALFA", march(5), "999", 2000);
    // A day balance on 09/03 with no posting on that date.
    b.put("ALFA", march(9), "999", 4000); // left behind, the postings of 09/03 are gone
    PostingDay day(b.cadmov1, "ALFA", march(9));
    // Opening that day removes its stale balance and brings forward the 20,00 of 05/03.
    ASSERT_EQ(day.open().outcome, PostingDay::Outcome::Open);
    EXPECT_FALSE(b.dayBalance("ALFA", march(9)));
    EXPECT_EQ(day.saldoAnterior, money(2000));
    EXPECT_EQ(day.saldo, money(2000)); // "Saldo Atual" equals "Saldo Anterior"
    EXPECT_EQ(day.credito, Decimal{});
    // Only the 05/03 record is left, so opening removed one record and added none.
    EXPECT_EQ(*b.cadmov1.db().count(Cadmov1::table()), 1);
}

TEST(DayBalance, ANegativeBalanceBroughtForward) {
    Book b;
    b.put("ALFA", march(1), "999", -2000);
    ASSERT_EQ(b.post("ALFA", march(10), "001", 5000, 0), std::nullopt);
    // -20,00 brought forward plus a 50,00 credit stores 30,00 for 10/03.
    EXPECT_EQ(b.dayBalance("ALFA", march(10))->saldoatual, money(3000));
    PostingDay day(b.cadmov1, "ALFA", march(10));
    ASSERT_EQ(day.open().outcome, PostingDay::Outcome::Open);
    EXPECT_EQ(day.saldoAnterior, money(-2000));
    EXPECT_EQ(day.credito, money(5000));
    EXPECT_EQ(day.debito, Decimal{});
    EXPECT_EQ(day.saldo, money(3000));
}

TEST(DayBalance, TheRefreshRewritesWhatAnotherStationLeftFromThePostingsOnFile) {
    Book b;
    ASSERT_EQ(b.post("ALFA", march(10), "001", 10000, 0), std::nullopt);
    PostingDay day(b.cadmov1, "ALFA", march(10));
    ASSERT_EQ(day.open().outcome, PostingDay::Outcome::Open);

    // Another station rewrites the day balance meanwhile.
    auto other = store::Database::open(b.cadmov1.path(), files::layouts::cadmov1());
    ASSERT_TRUE(other);
    auto stored = *ledger::findDayBalance(**other, "ALFA", march(10));
    Cadmov1 m = fromRecord<Cadmov1>(*stored);
    m.saldoatual = money(1);
    auto changed = *toRecord(m);
    ASSERT_TRUE((*other)->put(changed).ok());

    // The day balance is read again before it is written: the last writer wins, without a
    // question.
    ASSERT_EQ(day.refresh().outcome, PostingDay::Outcome::Open);
    EXPECT_TRUE(b.box.shown.empty());
    EXPECT_EQ(b.dayBalance("ALFA", march(10))->saldoatual, money(10000));
}

TEST(DayBalance, ADayBalanceThatCannotBeRemovedClosesTheBrowseWhenTheUserGivesUp) {
    Book b;
    b.put("ALFA", march(9), "999", 4000);
    auto other = store::Database::open(b.cadmov1.path(), files::layouts::cadmov1());
    ASSERT_TRUE(other);
    // The other connection's begin holds the write lock until its rollback, so removing the 09/03
    // day balance fails.
    ASSERT_TRUE((*other)->begin().ok()); // holds the write lock

    // Answers are queued in order. With No to the retry question, the open ends Closed.
    b.box.answer(button::Ok); // the delete error
    b.box.answer(button::No); // do not try again
    PostingDay day(b.cadmov1, "ALFA", march(9));
    EXPECT_EQ(day.open().outcome, PostingDay::Outcome::Closed);
    ASSERT_EQ(b.box.shown.size(), 2u);
    EXPECT_EQ(b.box.shown[1].text,
              "Um erro aconteceu excluindo este registro.  Você deseja tentar gravar outra vez?");
    (*other)->rollback();
    // After the lock is released the balance is still on file, since nothing was removed.
    EXPECT_TRUE(b.dayBalance("ALFA", march(9)));
}

TEST(PostingImport, RowsArePostedOrRefusedWithTheirLineAndReason) {
    Book b;
    std::istringstream csv(
        "cliente,data,conta,complemento,credito,debito\n"
        "alfa,10/03/2026,001,Venda balcão,\"1.234,56\",\n"  // 2: client typed in lower case
        "ALFA,10/03/2026,002,,,30.00\n"                     // 3
        "GAMA,10/03/2026,001,,10,\n"                        // 4: no such client
        "ALFA,10/03/2026,009,,10,\n"                        // 5: no such account
        "ALFA,10/03/2026,001,,,\n"                          // 6: no amount
        "ALFA,10/03/2026,001,,,5\n"                         // 7: a debit on a credit account
        "ALFA,09/03/2026,001,,10,\n"                        // 8: before the latest posting
        "ALFA,31/02/2026,001,,10,\n"                        // 9: no such date
        "ALFA,10/03/2026,001,,dez,\n"                       // 10
        "BETA,11/03/2026,003,,-2,\n");                      // 11
    auto report = ledger::importPostings(b.files, csv);
    EXPECT_EQ(report.posted, 3);
    std::vector<int> lines;
    for (const auto& [line, why] : report.refused) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(report.refused.size(), 7u);
    EXPECT_EQ(report.refused[0].second, "Filial/Cliente não cadastrado: GAMA.");
    EXPECT_EQ(report.refused[1].second, "Conta não cadastrada: 009.");
    EXPECT_EQ(report.refused[2].second, "Informe valor a débito ou a crédito, senão cancele.");
    EXPECT_NE(report.refused[4].second.find("Já existe lançamento posterior (10/03/2026)"),
              std::string::npos);

    auto postings = b.postingsOf("ALFA", march(10));
    ASSERT_EQ(postings.size(), 2u);
    EXPECT_EQ(postings[0].codfil, "ALFA"); // stored in upper case
    EXPECT_EQ(postings[0].vlrcr, money(123456));
    EXPECT_EQ(postings[0].complemento, "Venda balc\xE3o");
    EXPECT_EQ(b.dayBalance("ALFA", march(10))->saldoatual, money(120456));
    EXPECT_EQ(b.dayBalance("BETA", march(11))->saldoatual, money(-200));
}

TEST(DayBalanceAudit, ReportsDayBalancesThatDoNotFollowFromThePostings) {
    Book b;
    ASSERT_EQ(b.post("ALFA", march(10), "001", 10000, 0), std::nullopt);
    ASSERT_EQ(b.post("ALFA", march(12), "002", 0, 3000), std::nullopt);
    ASSERT_EQ(b.post("BETA", march(10), "001", 500, 0), std::nullopt);
    // No posting lies between 10/03 and 31/03, so a 31/03 balance equal to BETA's 5,00 of 10/03
    // passes the audit.
    b.put("BETA", march(31), "999", 500); // carried forward: follows from 10/03
    std::vector<ledger::DayBalanceFinding> found;
    auto collect = [&](const ledger::DayBalanceFinding& f) { found.push_back(f); };
    // The audit returns how many findings it sent to the callback; a book built only through post
    // yields none.
    ASSERT_EQ(*ledger::auditDayBalances(b.cadmov1.db(), collect), 0);

    // A day balance rewritten by hand, and a posting added without its day balance.
    auto d10 = b.dayBalance("ALFA", march(10));
    d10->saldoatual = money(9000);
    // ALFA's 10/03 balance is rewritten to 90,00 directly, bypassing the postings.
    ASSERT_EQ(UpdateRecord(b.cadmov1, *d10, false), 0);
    // Two postings on BETA's 20/03 are written with no day balance: a zero one and one with a 1,00
    // credit.
    b.put("BETA", march(20), "001", 0, "");
    Cadmov1 lone;
    lone.codfil = "BETA";
    lone.dtalanc = march(20);
    lone.codmov = "001";
    lone.vlrcr = money(100);
    auto r = *toRecord(lone);
    ASSERT_TRUE(b.cadmov1.db().add(r).ok());

    // The expected values start from the stored balance before each date. So 12/03 expects 90,00 -
    // 30,00 = 60,00 against 70,00 stored. 20/03 expects 5,00 + 1,00 = 6,00 with nothing stored,
    // which makes the 5,00 carried to 31/03 wrong too.
    ASSERT_EQ(*ledger::auditDayBalances(b.cadmov1.db(), collect), 4);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].date, march(10)); // 10000 from the postings, 9000 stored
    EXPECT_EQ(found[0].expected, money(10000));
    EXPECT_EQ(*found[0].stored, money(9000));
    EXPECT_EQ(found[1].date, march(12)); // 9000 - 3000 from what is stored, 7000 stored
    EXPECT_EQ(found[1].expected, money(6000));
    EXPECT_EQ(found[2].date, march(20)); // postings without a day balance
    EXPECT_FALSE(found[2].stored);
    EXPECT_EQ(found[2].expected, money(600));
    EXPECT_EQ(found[3].date, march(31)); // 500 carried, 600 expected after 20/03
    EXPECT_EQ(found[3].expected, money(600));
}

namespace {

// A second station on the same folder: its own connection to CADMOV1.
struct Station {
    // A second DataFile on the Book's folder, closed by the destructor; it needs the Book's folder
    // to exist for its whole life.
    DataFile cadmov1{files::layouts::cadmov1()};
    explicit Station(const Book& b) {
        cadmov1.setLocation(b.dir.path());
        OpenDataFile(cadmov1);
    }
    ~Station() { CloseDataFile(cadmov1); }
};

// Builds a posting record from newPosting for PostingDay::save, so the browse under test makes the
// checks instead of postRow.
store::Record posting(const char* client, int32_t day, const char* account, int64_t credit,
                      int64_t debit) {
    Cadmov1 m = ledger::newPosting(client, day);
    m.codmov = account;
    m.vlrcr = money(credit);
    m.vlrdb = money(debit);
    return *toRecord(m);
}

using Outcome = PostingDay::Outcome;

} // namespace

TEST(DayBalance, TwoStationsPostingOnOneClientAndDateLeaveTheRightBalance) {
    Book b;
    Station other(b);
    ASSERT_EQ(b.post("ALFA", march(5), "001", 10000, 0), std::nullopt);

    // Both browses open on 06/03 before either posts; a third on 05/03.
    PostingDay mine(b.cadmov1, "ALFA", march(6)), theirs(other.cadmov1, "ALFA", march(6));
    PostingDay earlier(other.cadmov1, "ALFA", march(5));
    for (PostingDay* d : {&mine, &theirs, &earlier}) ASSERT_EQ(d->open().outcome, Outcome::Open);
    EXPECT_EQ(mine.saldoAnterior, money(10000));

    // 05/03 gets 50,00 more while 06/03 has no postings yet: 06/03 must bring 150,00 forward.
    auto r = posting("ALFA", march(5), "001", 5000, 0);
    ASSERT_EQ(earlier.save(ledger::PostingChange::Add, r).outcome, Outcome::Open);
    r = posting("ALFA", march(6), "001", 1000, 0);
    // mine was opened when 05/03 held 100,00, yet its save brings 150,00 forward, so the balance
    // brought forward is read again on saving.
    ASSERT_EQ(mine.save(ledger::PostingChange::Add, r).outcome, Outcome::Open);
    EXPECT_EQ(mine.saldoAnterior, money(15000));
    r = posting("ALFA", march(6), "002", 0, 300);
    // theirs never saw mine's 10,00 credit, yet 150,00 + 10,00 - 3,00 = 157,00 is stored.
    ASSERT_EQ(theirs.save(ledger::PostingChange::Add, r).outcome, Outcome::Open);
    EXPECT_EQ(b.dayBalance("ALFA", march(6))->saldoatual, money(15700));
    EXPECT_EQ(theirs.saldo, money(15700));

    // The station still on 05/03 now loses to the later postings: nothing stored.
    const int64_t records = *b.cadmov1.db().count(Cadmov1::table());
    r = posting("ALFA", march(5), "001", 700, 0);
    // 06/03 now has postings, so the add on 05/03 is refused with LaterPosting naming 06/03. The
    // record count and the 05/03 balance stay as they were.
    auto lost = earlier.save(ledger::PostingChange::Add, r);
    EXPECT_EQ(lost.outcome, Outcome::LaterPosting);
    EXPECT_EQ(lost.laterDate, march(6));
    EXPECT_EQ(*b.cadmov1.db().count(Cadmov1::table()), records);
    EXPECT_EQ(b.dayBalance("ALFA", march(5))->saldoatual, money(15000));

    // A change and a delete go with their day balance too.
    Cadmov1 credit = b.postingsOf("ALFA", march(6)).at(0);
    credit.vlrcr = money(2000);
    auto changed = *toRecord(credit);
    // Raising the credit to 20,00 gives 150,00 + 20,00 - 3,00 = 167,00. Deleting the 3,00 debit
    // then leaves 170,00.
    ASSERT_EQ(mine.save(ledger::PostingChange::Change, changed).outcome, Outcome::Open);
    EXPECT_EQ(b.dayBalance("ALFA", march(6))->saldoatual, money(16700));
    auto debit = *toRecord(b.postingsOf("ALFA", march(6)).at(1));
    ASSERT_EQ(theirs.save(ledger::PostingChange::Delete, debit).outcome, Outcome::Open);
    EXPECT_EQ(b.dayBalance("ALFA", march(6))->saldoatual, money(17000));

    // A change over a version another station replaced: nothing written, the stored one handed
    // back.
    credit.vlrcr = money(1);
    auto stale = *toRecord(credit);
    // Version 0 does not match the stored one, so the save reports ChangedElsewhere and fills
    // stale with the stored record, whose credit is 20,00.
    stale.version = 0;
    auto back = mine.save(ledger::PostingChange::Change, stale);
    EXPECT_EQ(back.outcome, Outcome::ChangedElsewhere);
    EXPECT_EQ(fromRecord<Cadmov1>(stale).vlrcr, money(2000));
    EXPECT_EQ(b.dayBalance("ALFA", march(6))->saldoatual, money(17000));
    // After all of these saves the audit finds nothing.
    EXPECT_EQ(*ledger::auditDayBalances(b.cadmov1.db(), [](const auto&) {}), 0);
    EXPECT_TRUE(b.box.shown.empty());
}

TEST(DayBalance, ADayBeyondTheLimitIsRefusedAndNothingIsStored) {
    // The largest amount in cents that the money digits hold; the refusal texts show it as
    // 999.999.999,99.
    const int64_t max = Decimal::maxCents(Decimal::kMoneyDigits);
    struct Case {
        const char* what;
        int64_t broughtForward, firstCredit, credit, debit;
    } cases[] = {
        {"the credit sum", 0, max - 100, 200, 0},
        {"the debit sum", 0, 0, 0, max},
        {"the balance", max - 500, 0, 600, 0},
        {"a negative balance", -(max - 500), 0, 0, 600},
    };
    // Each case goes 1,00 past the limit: credits of (max - 1,00) + 2,00; debits of 1,00 + max; a
    // balance of (max - 5,00) + 6,00; and -(max - 5,00) - 6,00.
    for (const Case& c : cases) {
        Book b;
        if (c.broughtForward) b.put("ALFA", march(1), "999", c.broughtForward);
        if (c.firstCredit) {
            ASSERT_EQ(b.post("ALFA", march(5), "003", c.firstCredit, 0), std::nullopt);
        }
        // For the debit case a first debit of 1,00 is posted, so the new debit of max takes the
        // day's debit sum 1,00 over the limit.
        if (c.debit == max) {
            ASSERT_EQ(b.post("ALFA", march(5), "003", 0, 100), std::nullopt);
        }
        const int64_t records = *b.cadmov1.db().count(Cadmov1::table());
        const auto before = b.dayBalance("ALFA", march(5));

        PostingDay day(b.cadmov1, "ALFA", march(5));
        ASSERT_EQ(day.open().outcome, Outcome::Open) << c.what;
        auto r = posting("ALFA", march(5), "003", c.credit, c.debit);
        // The save returns TooLarge, and the checks below show it added no record and kept the day
        // balance as it was.
        EXPECT_EQ(day.save(ledger::PostingChange::Add, r).outcome, Outcome::TooLarge) << c.what;
        EXPECT_EQ(*b.cadmov1.db().count(Cadmov1::table()), records) << c.what;
        const auto after = b.dayBalance("ALFA", march(5));
        EXPECT_EQ(after.has_value(), before.has_value()) << c.what;
        if (before && after) {
            EXPECT_EQ(after->saldoatual, before->saldoatual) << c.what;
        }

        // The import refuses the same row by its reason.
        auto refused = b.post("ALFA", march(5), "003", c.credit, c.debit);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_NE(refused->find("999.999.999,99"), std::string::npos) << *refused;
    }

    // A day already beyond the limit on file (written by other means): the browse's rewrite
    // says so and leaves the stored balance alone.
    Book b;
    // max - 1,00 brought forward plus a 5,00 posting written directly is max + 4,00, beyond the
    // limit, while 0,07 is stored for the day.
    b.put("ALFA", march(1), "999", max - 100);
    b.put("ALFA", march(5), "999", 7);
    auto r = posting("ALFA", march(5), "003", 500, 0);
    ASSERT_TRUE(b.cadmov1.db().add(r).ok());
    PostingDay day(b.cadmov1, "ALFA", march(5));
    ASSERT_EQ(day.open().outcome, Outcome::Open);
    // Messages from the open are cleared, so only the refresh's message is counted.
    b.box.shown.clear();
    EXPECT_EQ(day.refresh().outcome, Outcome::Open);
    ASSERT_EQ(b.box.shown.size(), 1u);
    EXPECT_EQ(b.box.shown[0].text,
              "O saldo do dia ultrapassa o limite de 999.999.999,99 e não foi gravado.");
    // The refresh reports the overflow in one message, keeps the outcome Open and leaves the
    // stored 0,07 in place.
    EXPECT_EQ(b.dayBalance("ALFA", march(5))->saldoatual, money(7));
}

TEST(DayBalance, AFailedDayBalanceWriteAsksAndRetriesAsTheUserAnswers) {
    // Another station holds CADMOV1's write lock; it lets go when the user is asked to retry.
    // (A removal given up is the test above.)
    struct Case {
        const char* what;
        int64_t stored;   // the day balance on file before (0: none)
        int64_t credit;   // the day's posting (0: none)
        int answer;       // to the retry question
        std::vector<std::string> texts; // every message shown, in order (start of text)
        Outcome outcome;
        std::optional<int64_t> after; // the day balance on file afterwards
    } cases[] = {
        {"a removal retried", 4000, 0, button::Yes,
         {"Erro", "Um erro aconteceu excluindo"}, Outcome::Open, std::nullopt},
        {"an add that fails is reported and not retried", 0, 500, button::Yes,
         {"Arquivo bloqueado por outra estação - Saldo não foi incluído"}, Outcome::Open, std::nullopt},
        {"an update retried", 1, 500, button::Yes,
         {"Erro", "Um erro aconteceu alterando"}, Outcome::Open, 500},
        {"an update given up keeps the old balance", 1, 500, button::No,
         {"Erro", "Um erro aconteceu alterando"}, Outcome::Open, 1},
    };
    for (const Case& c : cases) {
        Book b;
        if (c.credit) {
            auto r = posting("ALFA", march(9), "001", c.credit, 0);
            ASSERT_TRUE(b.cadmov1.db().add(r).ok());
        }
        if (c.stored) b.put("ALFA", march(9), "999", c.stored);
        PostingDay day(b.cadmov1, "ALFA", march(9));
        // A day with a posting is opened before the lock. A day without one is opened only under
        // the lock, since that open is what removes its day balance.
        if (c.credit) {
            ASSERT_EQ(day.open().outcome, Outcome::Open) << c.what;
        }
        day.balanceWriteAllowed = true;

        auto other = store::Database::open(b.cadmov1.path(), files::layouts::cadmov1());
        ASSERT_TRUE(other);
        ASSERT_TRUE((*other)->begin().ok());
        // The other connection is rolled back when a text starting "Um erro aconteceu" is shown,
        // so a Yes retries after the lock is gone. The locked-file message of the failed add does
        // not start that way, so the lock stays for it.
        b.box.onShow = [&](const Message& m) {
            if (m.text.rfind("Um erro aconteceu", 0) == 0) (*other)->rollback();
        };
        // Queued answers: Ok for the first message, then the case's answer to the retry question.
        b.box.answer(button::Ok);
        b.box.answer(c.answer);
        b.box.shown.clear();
        EXPECT_EQ(c.credit ? day.refresh().outcome : day.open().outcome, c.outcome) << c.what;
        (*other)->rollback();
        std::vector<std::string> texts;
        for (const auto& m : b.box.shown) texts.push_back(m.text);
        ASSERT_EQ(texts.size(), c.texts.size()) << c.what;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].rfind(c.texts[i], 0), 0u) << c.what << ": " << texts[i];
        const auto after = b.dayBalance("ALFA", march(9));
        EXPECT_EQ(after.has_value(), c.after.has_value()) << c.what;
        if (after && c.after) {
            EXPECT_EQ(after->saldoatual, money(*c.after)) << c.what;
        }
    }
}

TEST(Postings, WhatAnAccountsKindTakes) {
    struct Case {
        const char* account;
        const char* kind;
        int64_t credit, debit;
        const char* refusal; // empty: taken
    } cases[] = {
        {"001", "+", 100, 0, ""},
        {"001", "+", 0, 100, "A conta 001 é de crédito: o débito não pode ser informado."},
        {"002", "-", 0, 100, ""},
        {"002", "-", 100, 0, "A conta 002 é de débito: o crédito não pode ser informado."},
        {"003", "", 100, 100, ""},
        {"003", " ", 0, 0, "Informe valor a débito ou a crédito, senão cancele."},
        {"999", "+", 100, 0, "O código 999 é reservado para os saldos do dia."},
    };
    for (const Case& c : cases) {
        files::Tabmov1 account;
        account.codmov = c.account;
        account.crdb = c.kind;
        Cadmov1 m = ledger::newPosting("ALFA", march(1));
        m.codmov = c.account;
        m.vlrcr = money(c.credit);
        m.vlrdb = money(c.debit);
        // The rules are checked against one account and one posting, with no file involved. An
        // empty expected text means the posting is taken. A kind of " " with no amounts is refused
        // for the missing amount, and account 999 is refused whatever its kind.
        auto refused = ledger::postingRefusal(account, m);
        EXPECT_EQ(refused ? refused->text : std::string(), c.refusal)
            << c.account << " " << c.credit << "/" << c.debit;
    }
}
