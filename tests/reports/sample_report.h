#pragma once
// What the report tests share: a small statement-like report laid through the writer (a page
// header with the logo, titles and rules; detail lines with accented text and right-aligned
// figures of several widths), and running the PDF tools on what the outputs write.
#include "data/text.h"
#include "reports/page_store.h"
#include "reports/report_writer.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace saldora::testing {

struct CommandResult {
    int status = -1; // the exit code; -1 when the command could not run
    std::string output;
};

// Runs a shell command and collects its standard output.
inline CommandResult runCommand(const std::string& command) {
    CommandResult r;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        r.output.append(buf, n);
    int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Column (in characters) where `needle` ends on `line` of pdftotext's output; -1 when absent.
inline long endColumn(const std::string& line, const std::string& needle) {
    size_t at = line.find(needle);
    if (at == std::string::npos) return -1;
    long column = 0; // characters, not bytes: count the UTF-8 lead bytes before the end
    for (size_t i = 0; i < at + needle.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

inline bool haveProgram(const std::string& name) {
    return runCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

inline std::string cp(const char* utf8) {
    return *cp1252::fromUtf8(utf8);
}

// A text item; the font is Arial 9 unless given.
inline report::Text label(int x, int y, std::string text, int width = 0,
                          report::Align align = report::Align::Left,
                          report::Colour colour = report::kBlack, report::Font font = {}) {
    report::Text t;
    t.x = x, t.y = y, t.width = width, t.text = std::move(text);
    t.align = align, t.colour = colour, t.font = std::move(font);
    return t;
}

// The figure of detail line `i`: widths vary so that only right alignment lines them up.
inline std::string sampleAmount(int i) {
    static const char* const amounts[] = {"5,00", "1.234,56", "-12.345,67", "0,10", "987.654,32"};
    return amounts[i % 5];
}

inline report::Band sampleHeader(int page) {
    using namespace report;
    Band b{1542, {}};
    b.items.push_back(Image{104, 21, 938, 938, "LOGO.BMP"});
    b.items.push_back(label(1135, 10, "SALDORA", 0, Align::Left, kBlack, Font{"Arial", 12, true}));
    b.items.push_back(label(6646, 31, cp("Página:")));
    char number[8];
    std::snprintf(number, sizeof number, "%03d", page);
    b.items.push_back(label(7000, 31, number, 292, Align::Right));
    b.items.push_back(Line{10, 1115, 7573, 1115});
    b.items.push_back(Line{10, 1344, 7573, 1344});
    b.items.push_back(label(83, 1125, cp("Código")));
    b.items.push_back(label(854, 1125, cp("Descrição")));
    b.items.push_back(label(4146, 1125, cp("Crédito"), 573, Align::Right));
    b.items.push_back(label(5094, 1125, cp("Débito"), 573, Align::Right));
    return b;
}

inline report::Band sampleDetail(int i) {
    using namespace report;
    Band b{146, {}};
    b.items.push_back(label(135, -10, std::to_string(100 + i)));
    b.items.push_back(label(458, -10, cp("Ação nº ") + std::to_string(i), 1896));
    b.items.push_back(
        label(3302, -10, sampleAmount(i), 573, Align::Right, Colour::fromWindows(255)));
    b.items.push_back(
        label(4260, -10, cp("Débito"), 573, Align::Right, Colour::fromWindows(16711680)));
    return b;
}

// `lines` detail lines (66 to a page) and, last, a boxed note with the characters PDF strings
// must escape.
inline void writeSample(report::PageStore& store, int lines) {
    using namespace report;
    ReportWriter writer(store, PageSize{}, Margins{}, sampleHeader);
    for (int i = 0; i < lines; ++i)
        writer.print(sampleDetail(i));
    Band note{400, {}};
    note.items.push_back(Box{100, 50, 4000, 300, 10, kBlack, true, Colour{230, 230, 230}});
    note.items.push_back(label(200, 120, "Fim (total) \\ ok"));
    writer.print(note);
    writer.endReport();
}

} // namespace saldora::testing
