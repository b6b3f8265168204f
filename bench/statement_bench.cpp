// The statement over a book of about a million records (5 000 clients × 100 days), all clients
// and the whole period: both preparation passes, then RelatorioSaldora into kept pages and out
// to PDF — beside a bare scan of the same rows in the same order with the same number formatting
// written to a file. Also the peak resident memory of the run and the time to read a kept page
// back (what the preview does to show one). Then the same statement cut into one PDF per client,
// as the office mails it out.
//   statement_bench            Exits 2 when a figure misses its target, 1 when it could not run.
#include "bench/book_generator.h"
#include "bench/raw_sql.h"
#include "bench/timing.h"

#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/picture.h"
#include "ledger/day_balance_passes.h"
#include "reports/client_statements.h"
#include "reports/page_store.h"
#include "reports/report_output.h"
#include "reports/statement_report.h"

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace saldora;
using namespace saldora::bench;
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "statement_bench: %s\n", why.c_str());
    std::exit(1);
}

long peakResidentMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// CADFIL1 with the book's clients and TABMOV1 with its two accounts.
void registers(const std::string& folder, const BookShape& shape) {
    auto clients = store::Database::open(folder + "/CADFIL1.sld", files::layouts::cadfil1(),
                                         store::Database::Create::IfMissing);
    auto accounts = store::Database::open(folder + "/TABMOV1.sld", files::layouts::tabmov1(),
                                          store::Database::Create::IfMissing);
    if (!clients || !accounts) fail("registers");
    (void)(*clients)->begin();
    for (int i = 0; i < shape.clients; ++i) {
        files::Cadfil1 c;
        c.codfil = shape.code(i);
        c.descricao = "Cliente numero " + std::to_string(i);
        auto r = *toRecord(c);
        if (!(*clients)->add(r)) fail("client");
    }
    (void)(*clients)->commit();
    for (auto [code, name] : {std::pair{"101", "Vendas"}, {"201", "Compras"}}) {
        files::Tabmov1 t;
        t.codmov = code;
        t.descricao = name;
        auto r = *toRecord(t);
        if (!(*accounts)->add(r)) fail("account");
    }
}

// The bare work: the same rows in the same order, the amounts and dates through the same
// pictures, one line each to a file.
double rawScan(const std::string& path, const std::string& out, double& cpu) {
    auto c = raw::Connection::open(path);
    if (!c) fail("raw open");
    auto st = (*c)->prepare(raw::cadmov1::kScan);
    if (!st) fail("raw prepare");
    std::ofstream file(out, std::ios::binary);
    const auto t0 = Clock::now();
    const double c0 = cpuMs();
    std::string line;
    while (sqlite3_step(st->get()) == SQLITE_ROW) {
        line.clear();
        line += reinterpret_cast<const char*>(sqlite3_column_text(st->get(), 2));
        line += ' ';
        line += *picture::format("@d06", picture::Value(int64_t{sqlite3_column_int(st->get(), 3)}));
        for (int col : {6, 7, 8}) {
            line += ' ';
            line += *picture::format("@n-14.`2",
                                     Decimal::fromCents(sqlite3_column_int64(st->get(), col)));
        }
        line += '\n';
        file << line;
    }
    file.close();
    cpu = cpuMs() - c0;
    return ms(Clock::now() - t0);
}

} // namespace

int main() {
    BookShape shape;
    shape.upperCaseCodes = true;
    auto book = ensureBook(SALDORA_BENCH_DATA, shape);
    if (!book) fail(book.error().text);
    const std::string run = std::string(SALDORA_BENCH_DATA) + "/statement-run";
    fs::remove_all(run);
    fs::create_directories(run);
    fs::copy_file(book->path, run + "/CADMOV1.sld");
    registers(run, shape);

    DataFile cadfil1(files::layouts::cadfil1()), tabmov1(files::layouts::tabmov1()),
        cadmov1(files::layouts::cadmov1());
    for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
        f->setLocation(run);
        OpenDataFile(*f);
    }

    // Both passes over every client, on one day in the middle of the book: as the batch command
    // runs them (1000 clients a step) and as the progress window does (25 a step), each on a
    // fresh copy of the book's postings.
    auto passes = [&](int perStep, int32_t day) {
        Criteria oneDay;
        oneDay.data1 = oneDay.data2 = day;
        const auto p0 = Clock::now();
        for (auto pass : {ledger::DayBalancePass::ExcluiSaldosSemLancamentos,
                          ledger::DayBalancePass::TransfereSaldosSemLancamento}) {
            ledger::DayBalancePassRun r(pass, cadfil1.db(), cadmov1.db(), oneDay);
            for (;;) {
                auto more = r.step(perStep);
                if (!more) fail(more.error().text);
                if (!*more) break;
            }
        }
        return ms(Clock::now() - p0);
    };
    const double passesBatch = passes(1000, bookDate(shape.dates / 2));
    const double passesWindow = passes(25, bookDate(shape.dates / 2 + 1));

    // The statement: every client, the whole period, to PDF.
    Criteria all;
    all.data1 = bookDate(0);
    all.data2 = bookDate(shape.dates - 1);
    report::PageStore pages;
    const auto s0 = Clock::now();
    const double sc0 = cpuMs();
    report::StatementReport statement(cadfil1.db(), cadmov1.db(), tabmov1.db(), all,
                                      {"Bench", date::today(), clock_time::now()}, pages);
    if (!*statement.open()) fail("nothing to print");
    // As the data tool runs it: the PDF written on a second thread while the pages come.
    const std::string pdf = run + "/RelatorioSaldora.pdf";
    report::OutputWhileRunning output(pages, {}, pdf, report::StatementReport::outputOptions());
    for (;;) {
        auto more = statement.step(1000);
        if (!more) fail(more.error().text);
        if (!*more) break;
    }
    statement.finish();
    const double generated = ms(Clock::now() - s0);
    if (!output.finish()) fail("pdf");
    const double toPdf = ms(Clock::now() - s0);
    const double toPdfCpu = cpuMs() - sc0;
    const auto pdfBytes = fs::file_size(pdf);
    const long memory = peakResidentMiB();

    // A kept page read back, as the preview reads the page it shows.
    std::mt19937 random(7);
    std::vector<double> reads;
    for (int i = 0; i < 50; ++i) {
        const int n = std::uniform_int_distribution<int>(0, pages.count() - 1)(random);
        const auto r0 = Clock::now();
        if (!pages.page(n)) fail("page read");
        reads.push_back(ms(Clock::now() - r0));
    }
    // One PDF per client of the same range.
    const std::string perClient = run + "/por-cliente";
    fs::create_directories(perClient);
    const auto c0 = Clock::now();
    report::ClientStatements split(cadfil1.db(), cadmov1.db(), tabmov1.db(), all,
                                   {"Bench", date::today(), clock_time::now()},
                                   {perClient, false, false,
                                    report::StatementReport::outputOptions()});
    if (!*split.open()) fail("nothing to print per client");
    int clientFiles = 0;
    for (;;) {
        auto more = split.step(25);
        if (!more) fail(more.error().text);
        clientFiles += static_cast<int>(split.takeEnded().size());
        if (!*more) break;
    }
    if (!split.finish()) fail("per-client finish");
    clientFiles += static_cast<int>(split.takeEnded().size());
    const double splitMs = ms(Clock::now() - c0);

    for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) CloseDataFile(*f);

    double bareCpu = 0;
    const double bare = rawScan(run + "/CADMOV1.sld", run + "/raw.txt", bareCpu);
    const double worstRead = *std::max_element(reads.begin(), reads.end());

    std::printf("Statement over %lld records of CADMOV1, %d clients, %d pages\n",
                static_cast<long long>(book->records), shape.clients, pages.count());
    std::printf("  both passes, one day, batch   %9.0f ms   (target <= 2000 ms)\n", passesBatch);
    std::printf("  both passes, one day, window  %9.0f ms   (25 clients a transaction)\n",
                passesWindow);
    std::printf("  statement into kept pages     %9.0f ms   (the PDF written meanwhile)\n",
                generated);
    std::printf("  statement to PDF, in all      %9.0f ms   (target <= 10000 ms)\n", toPdf);
    std::printf("  bare scan, formatted to file  %9.0f ms   ratio %.2f (target <= 3)\n", bare,
                toPdf / bare);
    std::printf("  the same in processor time    %9.0f ms   bare %.0f ms, ratio %.2f (both threads)\n", toPdfCpu,
                bareCpu, toPdfCpu / bareCpu);
    std::printf("  the PDF file                  %9.1f MiB\n", pdfBytes / 1048576.0);
    std::printf("  peak resident memory          %9ld MiB   (target <= 300 MiB)\n", memory);
    std::printf("  a kept page read back         %9.2f ms worst of 50 (target <= 100 ms)\n",
                worstRead);
    std::printf("  one PDF per client, %5d files %9.0f ms   (target <= 30000 ms)\n", clientFiles,
                splitMs);
    const bool met = passesBatch <= 2000 && toPdf <= 10000 && toPdf / bare <= 3 && memory <= 300 &&
                     worstRead <= 100 && splitMs <= 30000 && clientFiles == shape.clients;
    return met ? 0 : 2;
}
