/*
 * Writes the shared sample report to PDF and checks the file with the qpdf and poppler
 * command-line tools. It looks for a clean syntax check, the title, subject, author, page count
 * and A4 size, and one logo image drawn on every page. The text must read back in reading order,
 * with the right-aligned figures ending in one column. A second test covers a missing picture
 * folder, a path that cannot be written and an unknown extension. The fixture skips each test when
 * a tool is missing and writes a small BMP into a temporary folder, which becomes the picture
 * folder of the output options.
 */
#include "reports/report_output.h"

#include "sample_report.h"
#include "support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

using namespace saldora;
using namespace saldora::report;
using saldora::testing::runCommand;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class PdfOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"qpdf", "pdftotext", "pdfinfo", "pdfimages"})
            if (!saldora::testing::haveProgram(tool))
                GTEST_SKIP() << tool << " is missing (packages qpdf, poppler-utils)";
        QImage logo(40, 30, QImage::Format_RGB888);
        logo.fill(QColor(0, 0, 128));
        ASSERT_TRUE(logo.save(QString::fromStdString(folder.file("logo.bmp")), "BMP"));
        // The temporary folder is given as the picture folder, so the header's LOGO.BMP is looked
        // for where the fixture saved the logo.
        options = {"RelatorioSaldora", "RelatorioSaldora", "kvelt", folder.path()};
    }

    saldora::testing::TempFolder folder;
    OutputOptions options;
};

} // namespace

TEST_F(PdfOutput, PassesTheCheckAndGivesTheTextsBackInReadingOrderWithFiguresAligned) {
    PageStore store;
    saldora::testing::writeSample(store, 150); // three pages
    ASSERT_EQ(store.count(), 3);
    std::string pdf = folder.file("RelatorioSaldora.PDF");
    Status written = writeReport(store, PageSize{}, pdf, options);
    ASSERT_TRUE(written.ok()) << written.error().text;

    auto check = runCommand("qpdf --check '" + pdf + "' 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;

    auto info = runCommand("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.output.find("Title:           RelatorioSaldora"), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find("Subject:         RelatorioSaldora"), std::string::npos);
    EXPECT_NE(info.output.find("Author:          kvelt"), std::string::npos);
    EXPECT_NE(info.output.find("Pages:           3"), std::string::npos);
    EXPECT_NE(info.output.find("595.296 x 841.896 pts (A4)"), std::string::npos);

    // The logo is one image object, drawn on every page.
    auto images = runCommand("pdfimages -list '" + pdf + "'");
    // pdfimages -list prints two heading lines and then one line per image drawn, so one logo on
    // three pages gives five lines.
    EXPECT_EQ(lines(images.output).size(), 2u + 3u) << images.output;

    auto text = runCommand("pdftotext -layout '" + pdf + "' -");
    ASSERT_EQ(text.status, 0);
    auto all = lines(text.output);
    // Reading order: on every page the header, then the detail lines in the order printed.
    size_t at = 0;
    int detail = 0;
    // at only moves forward through the text, so each title must come after the one before it,
    // page after page. detail counts the detail lines across all pages.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        char number[8];
        std::snprintf(number, sizeof number, "%03d", page);
        for (std::string expected : {"SALDORA", "Página:", "Código"}) {
            while (at < all.size() && all[at].find(expected) == std::string::npos)
                ++at;
            ASSERT_LT(at, all.size()) << expected << " missing\n" << text.output;
            if (expected == "Página:") {
                // The page number is looked for after "Página:" on the same line. The %03d format
                // makes page 2 read "002".
                EXPECT_NE(all[at].find(number, all[at].find(expected)), std::string::npos)
                    << all[at];
            }
        }
        // After the loop, at rests on the line holding "Código", which must also hold the other
        // column titles.
        EXPECT_NE(all[at].find("Descrição"), std::string::npos);
        EXPECT_NE(all[at].find("Crédito"), std::string::npos);
        // Every detail line of the page: its code, "Ação nº" and its figure, whose last character
        // stands in the same column on every line, as the column title's does.
        std::set<long> figureEnds;
        // The page's lines run up to the form feed that pdftotext writes between pages. Lines
        // without "Ação nº" are header, rule or note lines and are passed over.
        for (++at; at < all.size() && all[at].find('\f') == std::string::npos; ++at) {
            const std::string& l = all[at];
            if (l.find("Ação nº") == std::string::npos) continue;
            // The code 100+detail must be the first text on the line, which proves the lines come
            // out in the order they were printed.
            EXPECT_EQ(l.find(std::to_string(100 + detail)), l.find_first_not_of(' ')) << l;
            // The trailing space keeps "Ação nº 1" from matching the line of detail 12.
            EXPECT_NE(l.find("Ação nº " + std::to_string(detail) + " "), std::string::npos) << l;
            figureEnds.insert(saldora::testing::endColumn(l, saldora::testing::sampleAmount(detail)));
            // The detail's "Débito" column lies right of the figure's, so its text must end
            // further right.
            EXPECT_GT(saldora::testing::endColumn(l, "Débito"), saldora::testing::endColumn(l, saldora::testing::sampleAmount(detail)));
            ++detail;
        }
        EXPECT_EQ(figureEnds.size(), 1u) << "right-aligned figures do not line up";
    }
    EXPECT_EQ(detail, 150);
    // The closing note's backslash and parentheses must survive PDF string escaping and read back
    // as written.
    EXPECT_NE(text.output.find("Fim (total) \\ ok"), std::string::npos);
}

TEST_F(PdfOutput, AMissingPictureIsLeftOutAndAnUnwritableFileIsAnError) {
    PageStore store;
    saldora::testing::writeSample(store, 3);
    options.pictureFolder = folder.file("no-such-folder");
    std::string pdf = folder.file("sem-logo.pdf");
    // With the picture folder missing, the PDF is still written and passes the check. pdfimages
    // then prints only its two heading lines.
    ASSERT_TRUE(writePdf(store, PageSize{}, pdf, options).ok());
    EXPECT_EQ(runCommand("qpdf --check '" + pdf + "' >/dev/null 2>&1").status, 0);
    EXPECT_EQ(lines(runCommand("pdfimages -list '" + pdf + "'").output).size(), 2u);

    // A path inside a missing folder cannot be written, and the error must say so.
    Status failed = writePdf(store, PageSize{}, folder.file("no-such-folder/x.pdf"), options);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().text.find("Não foi possível gravar o arquivo"), std::string::npos);

    // writeReport chooses the format by the file's extension. A .doc name is refused with a
    // message naming the accepted ones.
    Status unknown = writeReport(store, PageSize{}, folder.file("x.doc"), options);
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().text.find(".PDF, .HTM ou .TXT"), std::string::npos);
}
