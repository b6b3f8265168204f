// The report engine on a statement's worth of pages: 30 000 pages of 50 detail lines (six texts
// each, as the statement's detail line) under a page header with the logo, laid by the report
// writer into the kept pages, then written to PDF. Prints the time of each part, the time to read
// back a page picked at random (what the preview does when the user jumps), the peak resident
// memory of the whole run and the size of the PDF.
//   report_bench [pages] [pdf path]   (default 30000 pages, a temporary PDF removed afterwards)
// Build in Release: cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release &&
//   cmake --build build-bench --target report_bench && build-bench/bench/report_bench
// Exits 2 when a figure misses its target (peak memory 300 MB, a page read back in 100 ms),
// 1 when the bench could not run.
#include "bench/timing.h"

#include "reports/page_store.h"
#include "reports/report_output.h"
#include "reports/report_writer.h"

#include <QImage>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using namespace saldora;
using namespace saldora::report;
using namespace saldora::bench;

namespace {

Text text(int x, int y, std::string s, int width = 0, Align align = Align::Left,
          Colour colour = kBlack, Font font = {}) {
    Text t;
    t.x = x, t.y = y, t.width = width, t.text = std::move(s), t.align = align, t.colour = colour;
    t.font = std::move(font);
    return t;
}

Band header(int page) {
    Band b{1542, {}};
    b.items.push_back(Image{104, 21, 938, 938, "LOGO.BMP"});
    b.items.push_back(text(1135, 10, "SALDORA", 0, Align::Left, kBlack, Font{"Arial", 12, true}));
    b.items.push_back(
        text(4604, 500, "Usuario de Teste", 2969, Align::Right, kBlack, Font{"Arial", 7}));
    b.items.push_back(text(6646, 31, "P\xE1gina:"));
    char number[16];
    std::snprintf(number, sizeof number, "%03d", page);
    b.items.push_back(text(7000, 31, number, 292, Align::Right));
    b.items.push_back(text(6385, 292, "22/11/2023"));
    b.items.push_back(text(7177, 292, "14:05", 396, Align::Right));
    b.items.push_back(Line{10, 1115, 7573, 1115});
    b.items.push_back(Line{10, 1344, 7573, 1344});
    b.items.push_back(text(83, 1125, "C\xF3\x64igo"));
    b.items.push_back(text(854, 1125, "Descri\xE7\xE3o"));
    b.items.push_back(text(4146, 1125, "Cr\xE9\x64ito", 573, Align::Right));
    b.items.push_back(text(5094, 1125, "D\xE9\x62ito", 573, Align::Right));
    b.items.push_back(text(6177, 1125, "Saldo", 573, Align::Right));
    return b;
}

std::string money(long cents) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld,%02ld", cents / 100, cents % 100);
    return buf;
}

Band detail(long i) {
    Band b{146, {}};
    b.items.push_back(text(135, -10, std::to_string(100 + i % 900)));
    b.items.push_back(text(458, -10, "Conta de movimento " + std::to_string(i % 97), 1896));
    b.items.push_back(text(2333, -10, "Complemento " + std::to_string(i)));
    b.items.push_back(text(3302, -10, money(i * 37 % 1000000), 573, Align::Right));
    b.items.push_back(text(4260, -10, money(i * 91 % 100000), 573, Align::Right));
    b.items.push_back(text(5385, -10, money(i * 13 % 10000000), 573, Align::Right,
                           Colour::fromWindows(i % 3 ? 16711680 : 255)));
    return b;
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 30000;
    const int linesPerPage = 50;
    namespace fs = std::filesystem;
    fs::path work =
        fs::temp_directory_path() / ("saldora-report-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::string pdf = argc > 2 ? argv[2] : (work / "RelatorioSaldora.PDF").string();
    QImage logo(120, 120, QImage::Format_RGB888);
    logo.fill(QColor(0, 0, 128));
    logo.save(QString::fromStdString((work / "LOGO.BMP").string()), "BMP");

    PageStore store;
    // 50 detail lines fill a page below the header: the band height makes the writer break there.
    const int room = PageSize{}.height - 250 - 250 - 1542;
    auto start = Clock::now();
    {
        ReportWriter writer(store, PageSize{}, Margins{}, header);
        for (long i = 0; i < static_cast<long>(pages) * linesPerPage; ++i) {
            Band b = detail(i);
            b.height = room / linesPerPage;
            writer.print(b);
        }
        writer.endReport();
    }
    double layMs = ms(Clock::now() - start);
    if (!store.status() || store.count() != pages) {
        std::fprintf(stderr, "report_bench: %d pages kept of %d: %s\n", store.count(), pages,
                     store.status() ? "" : store.status().error().text.c_str());
        return 1;
    }

    std::mt19937 random(11);
    std::vector<double> reads;
    for (int k = 0; k < 200; ++k) {
        auto t0 = Clock::now();
        auto page = store.page(static_cast<int>(random() % pages));
        reads.push_back(ms(Clock::now() - t0));
        if (!page) return std::fprintf(stderr, "report_bench: %s\n", page.error().text.c_str()), 1;
    }
    double worstRead = *std::max_element(reads.begin(), reads.end());

    start = Clock::now();
    Status written = writePdf(store, PageSize{}, pdf,
                              {"RelatorioSaldora", "RelatorioSaldora", "kvelt", work.string()});
    double pdfMs = ms(Clock::now() - start);
    if (!written)
        return std::fprintf(stderr, "report_bench: %s\n", written.error().text.c_str()), 1;
    double pdfMb = fs::file_size(pdf) / 1048576.0;
    long peakKb = peakResidentKb();

    std::printf("report engine, %d pages of %d lines (%d texts each)\n", pages, linesPerPage, 6);
    std::printf("  bands laid into the kept pages  %9.0f ms   (%s)\n", layMs,
                store.spilled() ? "spilled to the temporary file" : "in memory");
    std::printf("  a random page read back         %9.3f ms median, %.3f ms worst of 200\n",
                median(reads), worstRead);
    std::printf("  PDF written                     %9.0f ms   (%.1f MB)\n", pdfMs, pdfMb);
    std::printf("  peak resident memory            %9.1f MB   (target 300 MB)\n", peakKb / 1024.0);
    if (argc <= 2)
        fs::remove_all(work);
    else
        fs::remove(work / "LOGO.BMP"), fs::remove(work);
    return peakKb / 1024.0 > 300 || worstRead > 100 ? 2 : 0;
}
