#pragma once
// A fake report for the run's tests: `records` detail lines of the sample report laid through the
// writer (66 to a page), and a printer dialog that prints to a PDF file or to a named queue.
#include "reports/sample_report.h"
#include "support/test_workspace.h"
#include "ui/report_preview.h"
#include "ui/report_printing.h"
#include "ui/report_run.h"

#include <QPrinter>

#include <memory>
#include <regex>

namespace saldora::testing {

// Where the square of page `page` stands on the sheet (x; y is 10550), 600 wide.
inline int pageMarkX(int page) {
    return 1500 * page;
}

struct FakeReport {
    report::PageStore pages;
    std::unique_ptr<report::ReportWriter> writer;
    int records = 0, read = 0, opens = 0;
    std::function<void(int read)> onStep; // runs after every batch
    // Pages carry a black square whose place tells their number (for outputs without text).
    bool markPages = false;

    explicit FakeReport(int n) : records(n) {}

    ui::ReportJob job() {
        ui::ReportJob j;
        j.arguments = {"", "Previsão", "Deseja PREVISÃO deste relatório ?"};
        j.pages = &pages;
        j.jobTitle = "RelatorioSaldora";
        j.pdfName = "RelatorioSaldora.PDF";
        j.output = {"RelatorioSaldora", "RelatorioSaldora", "kvelt", {}};
        j.total = [this] { return int64_t{records}; };
        j.open = [this] {
            ++opens;
            writer = std::make_unique<report::ReportWriter>(
                pages, report::PageSize{}, report::Margins{}, [this](int page) {
                    report::Band header = sampleHeader(page);
                    if (markPages)
                        header.items.push_back(report::Box{pageMarkX(page) - 198, 10550 - 250, 600,
                                                           600, 10, report::kBlack, true,
                                                           report::kBlack});
                    return header;
                });
            return records > 0;
        };
        j.step = [this](int n) {
            for (int i = 0; i < n && read < records; ++i)
                writer->print(sampleDetail(read++));
            if (onStep) onStep(read);
            return read < records;
        };
        j.recordsRead = [this] { return int64_t{read}; };
        j.finish = [this] { writer->endReport(); };
        return j;
    }
};

// The printer dialog as a user answers it: a queue by name, or a PDF file; the copies asked for.
inline void choosePrinterAs(std::string queueOrPdf, int copies) {
    ui::setPrinterDialog(
        [=](QWidget*, QPrinter& printer, const QString&, std::function<void(bool)> done) {
            if (queueOrPdf.ends_with(".pdf")) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(queueOrPdf));
            } else {
                printer.setPrinterName(QString::fromStdString(queueOrPdf));
            }
            printer.setCopyCount(copies);
            done(true);
        });
}

// The page numbers ("Página:" 001, 002, …) of a PDF's pages, in order.
inline std::vector<int> pageNumbersOf(const std::string& pdf) {
    std::vector<int> numbers;
    auto text = runCommand("pdftotext -layout '" + pdf + "' -");
    size_t from = 0;
    while (from < text.output.size()) {
        size_t to = text.output.find('\f', from);
        if (to == std::string::npos) to = text.output.size();
        std::smatch m;
        std::string page = text.output.substr(from, to - from);
        if (std::regex_search(page, m, std::regex("Página:\\s+(\\d{3})")))
            numbers.push_back(std::stoi(m[1]));
        from = to + 1;
    }
    return numbers;
}

// The page numbers of a PDF's pages told by their squares (see FakeReport::markPages), read from
// a rendering at 10 dots per inch; 0 for a page without a square.
inline std::vector<int> markedPagesOf(const std::string& pdf, const std::string& folder) {
    std::vector<int> numbers;
    runCommand("pdftoppm -r 10 -gray '" + pdf + "' '" + folder + "/mark'");
    for (int i = 1;; ++i) {
        std::string name = folder + "/mark-" + std::to_string(i) + ".pgm";
        std::FILE* f = std::fopen(name.c_str(), "rb");
        if (!f && i < 10) {
            name = folder + "/mark-0" + std::to_string(i) + ".pgm";
            f = std::fopen(name.c_str(), "rb");
        }
        if (!f) break;
        int w = 0, h = 0, max = 0;
        if (std::fscanf(f, "P5 %d %d %d", &w, &h, &max) != 3) break;
        std::fgetc(f);
        std::vector<unsigned char> px(size_t(w) * h);
        const size_t got = std::fread(px.data(), 1, px.size(), f);
        std::fclose(f);
        std::remove(name.c_str());
        int found = 0;
        for (int page = 1; page <= 9 && got == px.size(); ++page) {
            const int x = (pageMarkX(page) + 300) / 100, y = (10550 + 300) / 100;
            if (x < w && y < h && px[size_t(y) * w + x] < 100) found = page;
        }
        numbers.push_back(found);
    }
    return numbers;
}

} // namespace saldora::testing
