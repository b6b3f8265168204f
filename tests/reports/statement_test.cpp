// The statement's groups and figures over real data files, without any window or output.
#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/text.h"
#include "reports/statement.h"
#include "reports/client_statements.h"
#include "reports/statement_report.h"
#include "sample_report.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

using namespace saldora;
using files::Cadmov1;
using report::StatementLine;
using saldora::testing::TempFolder;

namespace {

// Turns a day of March 2026 into the stored date number; the result of fromYmd is used unchecked,
// so only real days may be passed.
int32_t day(int d) {
    return *date::fromYmd(2026, 3, d);
}

// Opens the clients, accounts and postings files in a temporary folder and closes them again on
// destruction. The accounts are 001 Vendas and 002 Compras, and the clients are ALFA, BETA and
// GAMA. Each test then fills the postings file through post and balance.
struct Book {
    TempFolder dir;
    DataFile cadfil1{files::layouts::cadfil1()}, tabmov1{files::layouts::tabmov1()},
        cadmov1{files::layouts::cadmov1()};

    Book() {
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
            f->setLocation(dir.path());
            OpenDataFile(*f);
        }
        // Only accounts 001 and 002 exist, so a posting to any other code shows an account without
        // a record.
        for (auto [code, name] : {std::pair{"001", "Vendas"}, {"002", "Compras"}}) {
            files::Tabmov1 t;
            t.codmov = code;
            t.descricao = name;
            auto r = *toRecord(t);
            EXPECT_TRUE(tabmov1.db().add(r).ok());
        }
        for (auto [code, name] :
             {std::pair{"ALFA", "Padaria Alfa"}, {"BETA", "Bar Beta"}, {"GAMA", "Gama Ltda"}}) {
            files::Cadfil1 c;
            c.codfil = code;
            c.descricao = name;
            auto r = *toRecord(c);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
    }
    ~Book() {
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1})
            CloseDataFile(*f);
    }
    // An ordinary posting (amounts in cents, the running balance as stored: zero).
    void post(const char* client, int32_t date, const char* account, int64_t credit, int64_t debit,
              const char* complement = "") {
        // Sets no flagsaldo, which marks this record as an ordinary posting. Credit and debit are
        // given in cents and may both be set on the same record.
        Cadmov1 m;
        m.codfil = client;
        m.dtalanc = date;
        m.codmov = account;
        m.complemento = *cp1252::fromUtf8(complement);
        m.vlrcr = Decimal::fromCents(credit);
        m.vlrdb = Decimal::fromCents(debit);
        add(m);
    }
    // Writes a day balance, a record on account 999 with flagsaldo "S" holding the client's
    // balance on that date in cents. In the statement it becomes the "Saldo nesta data" line of
    // its day. The last such record before the period becomes the balance brought forward.
    void balance(const char* client, int32_t date, int64_t saldo) {
        Cadmov1 m;
        m.codfil = client;
        m.dtalanc = date;
        m.codmov = "999";
        m.flagsaldo = "S";
        m.saldoatual = Decimal::fromCents(saldo);
        add(m);
    }
    void add(const Cadmov1& m) {
        auto r = *toRecord(m);
        // ASSERT_TRUE inside this void helper stops only add itself; the test goes on after a
        // failed write.
        ASSERT_TRUE(cadmov1.db().add(r).ok());
    }

    // The statement's lines in a compact form, read a few records at a time.
    std::vector<std::string> run(Criteria criteria, std::string* cliente1 = nullptr) {
        // The statement reads the three files with the given criteria. open tells whether anything
        // is selected, step reads two records at a time and adds lines, and finish closes the last
        // groups.
        report::Statement s(cadfil1.db(), cadmov1.db(), tabmov1.db(), std::move(criteria));
        std::vector<StatementLine> lines;
        auto opened = s.open();
        EXPECT_TRUE(opened.ok());
        // The criteria are read back after open, because open can fill them in: a blank first
        // client becomes the first code on file.
        if (cliente1) *cliente1 = s.criteria().cliente1;
        // When open finds nothing, step is never called, but finish still runs and may add lines.
        if (opened.ok() && *opened)
            for (;;) {
                auto more = s.step(2, lines);
                EXPECT_TRUE(more.ok());
                if (!more.ok() || !*more) break;
            }
        s.finish(lines);
        std::vector<std::string> out;
        for (const auto& l : lines)
            out.push_back(shown(l));
        return out;
    }
    static std::string shown(const StatementLine& l) {
        auto d = [](int32_t n) {
            auto ymd = date::toYmd(n);
            return ymd ? std::to_string(ymd->day) + "/" + std::to_string(ymd->month) : "-";
        };
        switch (l.kind) {
        case StatementLine::Kind::ClientHeader:
            return "cliente " + l.clientCode + " " + l.clientName + " anterior " +
                   l.saldoAnterior.toString();
        case StatementLine::Kind::DayHeader:
            return "data " + d(l.date);
        case StatementLine::Kind::Detail:
            // A zero balance shows as "-" unless the line asks for it to be shown. This tells a
            // posting's unset balance apart from a day balance that really is zero.
            return "  " + (l.account.empty() ? std::string("---") : l.account) + " " +
                   l.description + (l.complement.empty() ? "" : " (" + l.complement + ")") + " " +
                   l.credit.toString() + " " + l.debit.toString() + " saldo " +
                   (l.balance.isZero() && !l.balanceShownWhenZero ? "-" : l.balance.toString());
        case StatementLine::Kind::AccountTotal:
            return "  subtotal " + l.creditSum.toString() + " " + l.debitSum.toString();
        case StatementLine::Kind::DayTotal:
            return "total " + l.creditSum.toString() + " " + l.debitSum.toString();
        }
        return {};
    }
};

// Builds criteria for a client-code range and a date range, leaving every other field at its
// default.
Criteria range(const char* from, const char* to, int32_t data1, int32_t data2) {
    Criteria c;
    c.cliente1 = from;
    c.cliente2 = to;
    c.data1 = data1;
    c.data2 = data2;
    return c;
}

} // namespace

TEST(Statement, GroupsByClientDayAndAccountWithTheBalanceBroughtForward) {
    Book b;
    b.balance("ALFA", day(5), 10000); // before the period: brought forward
    b.post("ALFA", day(10), "001", 5000, 0, "nota 12");
    b.post("ALFA", day(10), "001", 2500, 0);
    b.post("ALFA", day(10), "002", 0, 1000);
    b.balance("ALFA", day(10), 16500);
    b.post("ALFA", day(11), "002", 0, 16500);
    b.balance("ALFA", day(11), 0);         // a zero day balance prints "0,00"
    b.post("BETA", day(2), "001", 100, 0); // an ordinary posting just before the period
    b.post("BETA", day(12), "002", 0, 700);
    b.balance("BETA", day(12), -600);
    b.balance("GAMA", day(20), 4200); // after the period
    // ALFA brings forward 100.00 from the 5th. On the 10th, 50.00 and 25.00 to 001 give a subtotal
    // of 75.00, and 10.00 to 002 follows. The stored day balance, 100+75-10=165.00, comes on its
    // own line, and the day total sums postings only. BETA's posting on the 2nd is not a balance,
    // so it brings forward 0.00. GAMA has nothing in the period and prints nothing.
    EXPECT_EQ(b.run(range("ALFA", "ZZZZ", day(10), day(12))),
              (std::vector<std::string>{
                  "cliente ALFA Padaria Alfa anterior 100.00",
                  "data 10/3",
                  "  001 Vendas (nota 12) 50.00 0.00 saldo -",
                  "  001 Vendas 25.00 0.00 saldo -",
                  "  subtotal 75.00 0.00",
                  "  002 Compras 0.00 10.00 saldo -",
                  "  subtotal 0.00 10.00",
                  "  --- Saldo nesta data 0.00 0.00 saldo 165.00",
                  "total 75.00 10.00",
                  "data 11/3",
                  "  002 Compras 0.00 165.00 saldo -",
                  "  subtotal 0.00 165.00",
                  "  --- Saldo nesta data 0.00 0.00 saldo 0.00",
                  "total 0.00 165.00",
                  "cliente BETA Bar Beta anterior 0.00",
                  "data 12/3",
                  "  002 Compras 0.00 7.00 saldo -",
                  "  subtotal 0.00 7.00",
                  "  --- Saldo nesta data 0.00 0.00 saldo -6.00",
                  "total 0.00 7.00",
              }));
}

TEST(Statement, SelectionEdges) {
    Book b;
    b.balance("ALFA", day(3), 5000);
    b.balance("ALFA", day(10), 5000); // carried forward: the client's only record in the period
    b.post("abc", day(10), "001", 100, 0);
    b.post("ABC", day(10), "001", 200, 0);
    b.post("BETA", day(10), "009", 300, 0, "sem conta");

    // A client with only a carried-forward day balance.
    EXPECT_EQ(b.run(range("ALFA", "ALFA", day(10), day(10))),
              (std::vector<std::string>{"cliente ALFA Padaria Alfa anterior 50.00", "data 10/3",
                                        "  --- Saldo nesta data 0.00 0.00 saldo 50.00",
                                        "total 0.00 0.00"}));
    // Codes compared without regard to case: abc and ABC are inside ABC..ABC (each exact code
    // opens its own client group; neither is on file, so the name is blank).
    auto abc = b.run(range("ABC", "ABC", day(10), day(10)));
    EXPECT_EQ(std::count_if(abc.begin(), abc.end(),
                            [](const std::string& l) { return l.rfind("  001 Vendas", 0) == 0; }),
              2);
    // An account without a record prints a blank description.
    EXPECT_EQ(b.run(range("BETA", "BETA", day(10), day(10)))[2],
              "  009  (sem conta) 3.00 0.00 saldo -");
    // A blank first client starts at the first client in code order, which the criteria keep.
    std::string first;
    auto all = b.run(range("", "ZZZZ", day(10), day(10)), &first);
    EXPECT_EQ(first, "ALFA");
    EXPECT_EQ(all.front(), "cliente ALFA Padaria Alfa anterior 50.00");
    // Nothing in the selection.
    EXPECT_TRUE(b.run(range("ALFA", "ZZZZ", day(25), day(31))).empty());
}

TEST(Statement, ProgressCountsTheRecordsOfTheSelectionAgainstTheWholeFile) {
    Book b;
    for (int d = 1; d <= 10; ++d)
        b.post("ALFA", day(d), "001", 100, 0);
    report::Statement s(b.cadfil1.db(), b.cadmov1.db(), b.tabmov1.db(),
                        range("ALFA", "ALFA", day(9), day(10)));
    // open's value is dereferenced without a check; for this selection it must hold true.
    ASSERT_TRUE(*s.open());
    // total counts every record in the postings file, here 10, and not just ALFA's two records on
    // the 9th and 10th.
    EXPECT_EQ(*s.total(), 10);
    std::vector<StatementLine> lines;
    // Steps of 25 read the selection to its end; the loop stops once step reports nothing more.
    while (*s.step(25, lines)) {
    }
    EXPECT_EQ(s.recordsRead(), 2); // a narrow selection ends far below 100 %
}

TEST(Statement, ToPdfWithItsPageHeaderFiguresAlignedAndColours) {
    if (!saldora::testing::haveProgram("pdftotext") || !saldora::testing::haveProgram("qpdf"))
        GTEST_SKIP() << "pdftotext or qpdf is missing (packages poppler-utils, qpdf)";
    Book b;
    // A negative balance brought forward must print as -100,00.
    b.balance("ALFA", day(5), -10000);
    b.post("ALFA", day(10), "001", 123456, 0, "Açúcar");
    b.balance("ALFA", day(10), 113456);
    // Twenty days of BETA debits make the statement run to a second page, where the header must
    // appear again.
    for (int d = 11; d <= 30; ++d)
        b.post("BETA", day(d), "002", 0, 500 * d);
    report::PageStore pages;
    report::StatementReport s(b.cadfil1.db(), b.cadmov1.db(), b.tabmov1.db(),
                              range("ALFA", "ZZZZ", day(1), day(31)),
                              {"Maria da Silva", day(31), *clock_time::fromHms(14, 5)}, pages);
    ASSERT_TRUE(*s.open());
    while (*s.step(25)) {
    }
    s.finish();
    ASSERT_GE(pages.count(), 2); // the header repeats on every page
    const std::string pdf = b.dir.file("RelatorioSaldora.pdf");
    // A page size of {} takes the default sheet, A4 as the PDF tests show. The statement's own
    // output options give the document its title and author.
    ASSERT_TRUE(report::writeReport(pages, {}, pdf, report::StatementReport::outputOptions()).ok());
    EXPECT_EQ(saldora::testing::runCommand("qpdf --check '" + pdf + "' >/dev/null").status, 0);
    auto text = saldora::testing::runCommand("pdftotext -layout '" + pdf + "' -").output;
    for (const char* expected : {"SALDORA",
                                 "Página:",
                                 "001",
                                 "002",
                                 "31/03/2026",
                                 "14:05",
                                 "Maria da Silva",
                                 "Código",
                                 "Descrição",
                                 "Crédito",
                                 "Débito",
                                 "Padaria Alfa",
                                 "Saldo Anterior:",
                                 "-100,00",
                                 "Data:",
                                 "10/03/2026",
                                 "Vendas",
                                 "Açúcar",
                                 "1.234,56",
                                 "Saldo nesta data",
                                 "1.134,56",
                                 "Bar Beta"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The credit of the posting ends where its title ends.
    std::istringstream in(text);
    // Both columns stay -1 until found. endColumn counts characters, not bytes, so the accents in
    // "Crédito" do not shift the column.
    long title = -1, figure = -1;
    using saldora::testing::endColumn;
    for (std::string line; std::getline(in, line);) {
        if (title < 0 && line.find("Crédito") != std::string::npos) title = endColumn(line, "Crédito");
        if (figure < 0 && line.find("1.234,56") != std::string::npos)
            figure = endColumn(line, "1.234,56");
    }
    EXPECT_NE(title, -1);
    // The figure's last character may stand one column from the title's last character.
    EXPECT_NEAR(figure, title, 1);
}

namespace {

// The lines of each page of a PDF below its page header (the column titles end it), the blank
// ones left out.
std::vector<std::vector<std::string>> pageBodies(const std::string& pdf) {
    const std::string text =
        saldora::testing::runCommand("pdftotext -layout '" + pdf + "' -").output;
    // Starts with one page, and every form feed opens another, so pages keep the order of the PDF.
    std::vector<std::vector<std::string>> pages(1);
    bool inBody = false;
    std::string line;
    // The loop runs one past the end of the text and treats that position as a newline, so a last
    // line with no newline is still handled.
    for (size_t at = 0; at <= text.size(); ++at) {
        const char c = at < text.size() ? text[at] : '\n';
        if (c != '\n' && c != '\f') {
            line += c;
            continue;
        }
        // Spaces between columns depend on each page's layout: compared as one space.
        std::string words;
        // A space is kept only after a character that is not a space. This drops leading spaces
        // and turns each run into one, and the line below drops the one trailing space that can be
        // left.
        for (char w : line)
            if (w != ' ' || (!words.empty() && words.back() != ' ')) words += w;
        if (!words.empty() && words.back() == ' ') words.pop_back();
        // The line is stored before the title check, so the column-title line itself stays out of
        // the body and only the lines after it go in.
        if (inBody && !words.empty()) pages.back().push_back(words);
        if (line.find("Código") != std::string::npos && line.find("Débito") != std::string::npos)
            inBody = true;
        line.clear();
        // A form feed first ends the line before it, which belongs to the page that is ending. The
        // next page then starts outside its body until its own column titles.
        if (c == '\f') {
            pages.emplace_back();
            inBody = false;
        }
    }
    // Drops the empty page opened after the last form feed, and any other empty pages at the end.
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

std::string firstPageHeader(const std::string& pdf) {
    // -l 1 stops pdftotext after the first page, where that file's own page numbering starts.
    return saldora::testing::runCommand("pdftotext -layout -l 1 '" + pdf + "' -").output;
}

report::RunInfo runInfo() {
    return {"Maria", day(31), *clock_time::fromHms(9, 30)};
}

// Every client's file of a run over `criteria`, in order.
std::vector<report::ClientStatementFile> clientFiles(Book& b, Criteria criteria,
                                                     report::ClientStatementOptions options) {
    // Runs the per-client statements with step(7) until they end.
    report::ClientStatements run(b.cadfil1.db(), b.cadmov1.db(), b.tabmov1.db(),
                                 std::move(criteria), runInfo(), std::move(options));
    std::vector<report::ClientStatementFile> files;
    auto opened = run.open();
    EXPECT_TRUE(opened.ok() && *opened);
    if (!opened.ok() || !*opened) return files;
    for (;;) {
        auto more = run.step(7);
        EXPECT_TRUE(more.ok());
        // takeEnded is drained after every step, so each client's file is collected once its group
        // closes. finish can end more, so the list is drained once more after it.
        for (auto& f : run.takeEnded())
            files.push_back(std::move(f));
        if (!more.ok() || !*more) break;
    }
    EXPECT_TRUE(run.finish().ok());
    for (auto& f : run.takeEnded())
        files.push_back(std::move(f));
    return files;
}

} // namespace

TEST(ClientStatements, EachClientsFileHoldsWhatTheStatementPrintsForItFromPageOne) {
    if (!saldora::testing::haveProgram("pdftotext") || !saldora::testing::haveProgram("qpdf"))
        GTEST_SKIP() << "pdftotext or qpdf is missing (packages poppler-utils, qpdf)";
    Book b;
    b.balance("ALFA", day(1), 10000);
    // Each day d adds a credit of 100d and a debit of 50d, a net 50d. From day 2 to day d that
    // sums to 50(d-1)(d+2)/2 on top of the 10000 brought forward. On the 30th this gives
    // 10000+50·29·32/2=33200, the 332.00 checked below.
    for (int d = 2; d <= 30; ++d) { // pages of its own
        b.post("ALFA", day(d), "001", 100 * d, 0, "Açúcar");
        b.post("ALFA", day(d), "002", 0, 50 * d);
        b.balance("ALFA", day(d), 10000 + 50 * (d - 1) * (d + 2) / 2);
    }
    b.post("BETA", day(12), "002", 0, 700);
    b.balance("BETA", day(12), -700);
    b.balance("GAMA", day(30), 4200);
    const Criteria criteria = range("ALFA", "ZZZZ", day(1), day(31));

    report::PageStore pages;
    report::StatementReport whole(b.cadfil1.db(), b.cadmov1.db(), b.tabmov1.db(), criteria,
                                  runInfo(), pages);
    ASSERT_TRUE(*whole.open());
    while (*whole.step(25)) {
    }
    whole.finish();
    const std::string wholePdf = b.dir.file("inteiro.pdf");
    ASSERT_TRUE(
        report::writeReport(pages, {}, wholePdf, report::StatementReport::outputOptions()).ok());

    const auto files =
        clientFiles(b, criteria, {b.dir.path(), false, false, report::StatementReport::outputOptions()});
    ASSERT_EQ(files.size(), 3u);
    std::vector<std::string> split;
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        EXPECT_EQ(saldora::testing::runCommand("qpdf --check '" + f.path + "' >/dev/null").status, 0);
        const auto bodies = pageBodies(f.path);
        // The page count a file reports must equal its pages with a body; pageBodies has already
        // dropped empty trailing pages.
        EXPECT_EQ(int(bodies.size()), f.pages);
        for (const auto& body : bodies)
            split.insert(split.end(), body.begin(), body.end());
        // Its own numbering: the first page is page 1.
        const std::string header = firstPageHeader(f.path);
        const size_t page = header.find("Página:");
        ASSERT_NE(page, std::string::npos);
        // "Página:" is eight bytes in UTF-8, since "á" takes two. After the spaces that follow it,
        // the number must be "001" and end its line.
        EXPECT_EQ(header.substr(header.find_first_not_of(' ', page + 8), 4), "001\n");
    }
    EXPECT_GE(files[0].pages, 2);
    std::vector<std::string> statement;
    for (const auto& body : pageBodies(wholePdf))
        statement.insert(statement.end(), body.begin(), body.end());
    // Joined client by client, the bodies of the separate files must hold exactly the lines of the
    // whole statement, in the same order.
    EXPECT_EQ(split, statement);

    EXPECT_EQ(files[0].clientCode, "ALFA");
    EXPECT_EQ(files[0].clientName, "Padaria Alfa");
    EXPECT_EQ(files[0].finalBalance.toString(), "332.00"); // its day balance of the 30th
    EXPECT_EQ(files[2].finalBalance.toString(), "42.00");
    // The file name is made of the report name, the client code and both dates of the period as
    // dd-mm-yyyy.
    EXPECT_EQ(files[1].path, b.dir.file("RelatorioSaldora_BETA_01-03-2026_31-03-2026.pdf"));
}

TEST(ClientStatements, ClientsLeftOutByTheOptionsAndNamesThatNeverClash) {
    Book b;
    {
        files::Cadfil1 c;
        c.codfil = "DELTA";
        c.descricao = "Delta";
        // The spaces around the address must be gone in the file's email, as checked below.
        c.email = "  delta@exemplo.com.br  ";
        auto r = *toRecord(c);
        ASSERT_TRUE(b.cadfil1.db().add(r).ok());
    }
    b.post("DELTA", day(10), "001", 100, 0);
    b.post("ALFA", day(10), "001", 16500, 0);
    b.balance("ALFA", day(10), 16500);
    b.post("BETA", day(10), "001", 700, 0);
    b.post("BETA", day(11), "002", 0, 700);
    b.balance("BETA", day(11), 0); // ends at zero
    b.balance("GAMA", day(10), 5000); // carried forward only: no postings
    b.post("abc", day(10), "001", 100, 0);
    b.post("ABC", day(10), "001", 200, 0);
    struct Case {
        bool withoutPostings, zeroBalance;
        std::vector<std::string> written;
    };
    // withoutPostings leaves out clients with no posting in the period, which is only GAMA.
    // zeroBalance leaves out clients whose final balance is zero: BETA ends at 0, while ABC, abc
    // and DELTA have no day balance at all.
    for (const Case& c : std::vector<Case>{
             {false, false, {"ABC", "ALFA", "BETA", "DELTA", "GAMA", "abc"}},
             {true, false, {"ABC", "ALFA", "BETA", "DELTA", "abc"}},
             // abc, ABC and DELTA have no day balance: zero at the end
             {false, true, {"ALFA", "GAMA"}},
             {true, true, {"ALFA"}},
         }) {
        SCOPED_TRACE(std::to_string(c.withoutPostings) + std::to_string(c.zeroBalance));
        TempFolder out;
        const auto files = clientFiles(b, range("A", "ZZZZ", day(1), day(31)),
                                       {out.path(), c.withoutPostings, c.zeroBalance,
                                        report::StatementReport::outputOptions()});
        // Every client gets an entry, written or skipped. A skipped entry has an empty path.
        EXPECT_EQ(files.size(), 6u); // every client is listed, written or not
        std::vector<std::string> written;
        std::set<std::string> names;
        for (const auto& f : files) {
            EXPECT_EQ(f.skipped, f.path.empty());
            if (f.clientCode == "DELTA") {
                EXPECT_EQ(f.email, "delta@exemplo.com.br");
            }
            if (f.skipped) continue;
            written.push_back(f.clientCode);
            EXPECT_TRUE(std::filesystem::exists(f.path));
            names.insert(f.path);
        }
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
        // Each written file has its own path, so abc and ABC never overwrite each other.
        EXPECT_EQ(names.size(), written.size());
    }
}

TEST(ClientStatements, FileNames) {
    const int32_t d1 = *date::fromYmd(2026, 11, 1), d2 = *date::fromYmd(2026, 11, 30);
    // Trailing spaces are dropped from the code, and slashes, colons, asterisks and question marks
    // become underscores. A code given in cp1252 comes out in UTF-8, and a start date of 0 is
    // written as "inicio".
    for (auto [code, from, name] : std::vector<std::tuple<std::string, int32_t, std::string>>{
             {"C0001", d1, "RelatorioSaldora_C0001_01-11-2026_30-11-2026.pdf"},
             {"C0001   ", d1, "RelatorioSaldora_C0001_01-11-2026_30-11-2026.pdf"},
             {"A/B:C*D?", d1, "RelatorioSaldora_A_B_C_D__01-11-2026_30-11-2026.pdf"},
             {"..", d1, "RelatorioSaldora__.._01-11-2026_30-11-2026.pdf"},
             {"", d1, "RelatorioSaldora___01-11-2026_30-11-2026.pdf"},
             {saldora::testing::cp("JOÃO"), 0, "RelatorioSaldora_JOÃO_inicio_30-11-2026.pdf"},
         })
        EXPECT_EQ(report::clientStatementFileName(code, from, d2), name) << code;
}
