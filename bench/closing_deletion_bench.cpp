// The closing, the clients listing and the general deletion over the book of about a million
// records (5 000 clients × 100 days), each beside the same work on the bare engine:
//   - the closing of one date (goal ≤ 50 ms), the progress total counted beside it, beside a bare
//     SUM over the date's rows and a bare count of the file;
//   - RelatorioFiliais of 100 000 clients to PDF (goal ≤ 3 s) beside a bare scan by name;
//   - deleting the first third of the dates for every client, about 330 000 records, through
//     the deletion process in steps sized as the progress window sizes them (goal ≤ 20 s and
//     ≤ 2× the bare engine) beside one raw DELETE of the same rows.
//   closing_deletion_bench     Exits 2 when a figure misses its goal, 1 when it could not run.
#include "bench/book_generator.h"
#include "bench/raw_sql.h"
#include "bench/timing.h"

#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "ledger/mass_deletion.h"
#include "reports/closing.h"
#include "reports/listings.h"
#include "reports/report_output.h"

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace saldora;
using namespace saldora::bench;
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "closing_deletion_bench: %s\n", why.c_str());
    std::exit(1);
}

std::string freshCopy(const Book& book, const char* name) {
    const std::string folder = std::string(SALDORA_BENCH_DATA) + "/" + name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(book.path, folder + "/CADMOV1.sld");
    return folder;
}

int64_t rawCount(raw::Connection& c, const std::string& sql) {
    auto v = c.scalar(sql);
    if (!v) fail(v.error().text);
    return std::stoll(*v);
}

} // namespace

int main() {
    BookShape shape;
    shape.upperCaseCodes = true;
    auto book = ensureBook(SALDORA_BENCH_DATA, shape);
    if (!book) fail(book.error().text);
    bool missed = false;
    auto report = [&](const char* what, double took, double bare, double goalMs, double ratio) {
        const bool ok = took <= goalMs && (ratio <= 0 || took <= ratio * bare);
        missed |= !ok;
        std::printf("%-44s %9.1f ms   bare engine %9.1f ms   ×%.2f   %s\n", what, took, bare,
                    bare > 0 ? took / bare : 0.0, ok ? "ok" : "MISSED");
    };

    // The closing of a date in the middle of the book.
    {
        const std::string folder = freshCopy(*book, "closing-run");
        DataFile cadmov1(files::layouts::cadmov1());
        cadmov1.setLocation(folder);
        OpenDataFile(cadmov1);
        const int32_t date = bookDate(shape.dates / 2);
        // From the start to the report's end, the count of the progress total running beside
        // it and stopped when the report ends first; then, apart, the time the total takes.
        std::vector<double> runs, totals;
        report::ClosingFigures figures;
        int totalKnown = 0;
        for (int i = 0; i < 7; ++i) {
            report::PageStore pages;
            const auto t0 = Clock::now();
            {
                report::ClosingReport closing(cadmov1.db(), date, {"Bench", 0, 0}, pages);
                if (!*closing.open()) fail("no records on the date");
                while (*closing.step(25)) {
                }
                closing.finish();
                figures = closing.figures();
                totalKnown += closing.total().has_value();
            }
            runs.push_back(ms(Clock::now() - t0));
            const auto c0 = Clock::now();
            store::CountBeside count(cadmov1.db(), files::Cadmov1::table());
            if (!count.wait()) fail("count");
            totals.push_back(ms(Clock::now() - c0));
        }
        std::printf("closing: progress total known at the end in %d of 7 runs; the total alone "
                    "%.1f ms\n",
                    totalKnown, median(totals));
        CloseDataFile(cadmov1);
        auto c = raw::Connection::open(folder + "/CADMOV1.sld");
        if (!c) fail("raw open");
        std::vector<double> bare;
        for (int i = 0; i < 7; ++i) {
            const auto t0 = Clock::now();
            rawCount(**c, "SELECT SUM(\"VLRCR\") FROM \"CADMOV1\" WHERE \"DTALANC\" = " +
                              std::to_string(date));
            rawCount(**c, "SELECT COUNT(*) FROM \"CADMOV1\"");
            bare.push_back(ms(Clock::now() - t0));
        }
        std::printf("closing of the middle date: credits %lld cents\n",
                    static_cast<long long>(figures.credito.cents()));
        report("closing of one date (total counted beside)", median(runs), median(bare), 50, 0);
    }

    // RelatorioFiliais of 100 000 clients to PDF.
    {
        const std::string folder = std::string(SALDORA_BENCH_DATA) + "/listing-run";
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto clients = store::Database::open(folder + "/CADFIL1.sld", files::layouts::cadfil1(),
                                             store::Database::Create::IfMissing);
        if (!clients) fail("CADFIL1");
        (void)(*clients)->begin();
        for (int i = 0; i < 100000; ++i) {
            files::Cadfil1 c;
            c.codfil = "C" + std::to_string(i);
            c.descricao = "Cliente numero " + std::to_string((i * 7919) % 100000);
            c.endereco = "Rua das Flores, " + std::to_string(i % 900);
            c.cidade = "Recife";
            c.uf = "PE";
            c.email = "cliente" + std::to_string(i) + "@exemplo.com.br";
            auto r = *toRecord(c);
            if (!(*clients)->add(r)) fail("client");
        }
        (void)(*clients)->commit();
        const auto t0 = Clock::now();
        report::PageStore pages;
        report::Listing listing(report::Listing::Kind::Filiais, **clients, {"Bench", 0, 0}, pages);
        (void)listing.total();
        if (!*listing.open()) fail("no clients");
        // As the data tool runs it: the PDF written on a second thread while the pages come.
        report::OutputWhileRunning output(pages, {}, folder + "/RelatorioFiliais.pdf",
                                          listing.outputOptions());
        while (*listing.step(1000)) {
        }
        listing.finish();
        if (!output.finish()) fail("pdf");
        const double took = ms(Clock::now() - t0);
        clients = Result<std::unique_ptr<store::Database>>(nullptr);
        auto c = raw::Connection::open(folder + "/CADFIL1.sld");
        if (!c) fail("raw open");
        auto st = (*c)->prepare("SELECT * FROM \"CADFIL1\" ORDER BY \"~DESCRICAO\"");
        const auto b0 = Clock::now();
        size_t bytes = 0;
        while (st && sqlite3_step(st->get()) == SQLITE_ROW)
            for (int col = 0; col < sqlite3_column_count(st->get()); ++col)
                bytes += sqlite3_column_bytes(st->get(), col);
        const double bare = ms(Clock::now() - b0);
        std::printf("clients listing: %d pages, %zu bytes read bare\n", pages.count(), bytes);
        report("RelatorioFiliais, 100 000 clients, to PDF", took, bare, 3000, 0);
    }

    // The general deletion of the first third of the dates.
    {
        Criteria third;
        third.data1 = bookDate(0);
        third.data2 = bookDate(shape.dates / 3 - 1);
        const std::string folder = freshCopy(*book, "deletion-run");
        DataFile cadmov1(files::layouts::cadmov1());
        cadmov1.setLocation(folder);
        OpenDataFile(cadmov1);
        const auto t0 = Clock::now();
        ledger::PostingDeletion deletion(cadmov1.db(), ledger::PostingDeletion::Scope::AllClients,
                                         third);
        (void)deletion.total();
        // As the progress window runs it: one step per slice, sized to fill it, and a pause
        // between steps.
        if (auto stop = deletion.runToEnd()) fail(stop->error.text);
        const double took = ms(Clock::now() - t0);
        const int64_t deleted = deletion.deleted();
        CloseDataFile(cadmov1);

        const std::string bareFolder = freshCopy(*book, "deletion-bare");
        auto c = raw::Connection::open(bareFolder + "/CADMOV1.sld");
        if (!c) fail("raw open");
        const auto b0 = Clock::now();
        if (!(*c)->exec("DELETE FROM \"CADMOV1\" WHERE \"DTALANC\" BETWEEN " +
                        std::to_string(third.data1) + " AND " + std::to_string(third.data2)))
            fail("raw delete");
        const double bare = ms(Clock::now() - b0);
        std::printf("general deletion: %lld records deleted\n", static_cast<long long>(deleted));
        report("general deletion of a third of the dates", took, bare, 20000, 2.0);
    }
    return missed ? 2 : 0;
}
