#include "reports/report_output.h"

#include "sample_report.h"
#include "support/temp_folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace saldora;
using namespace saldora::report;
using saldora::testing::runCommand;
namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, by);)
        out.push_back(part);
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

class Outputs : public ::testing::Test {
  protected:
    void SetUp() override {
        QImage logo(40, 30, QImage::Format_RGB888);
        logo.fill(QColor(0, 0, 128));
        ASSERT_TRUE(logo.save(QString::fromStdString(folder.file("LOGO.BMP")), "BMP"));
        options = {"RelatorioSaldora", "RelatorioSaldora", "kvelt", folder.path()};
        saldora::testing::writeSample(store, 150);
        ASSERT_EQ(store.count(), 3);
    }

    saldora::testing::TempFolder folder;
    OutputOptions options;
    PageStore store;
};

} // namespace

TEST_F(Outputs, HtmlWritesOnePageAFileWithNavigationAndTheFoldersBesideTheFirst) {
    fs::create_directories(folder.file("saida"));
    std::string first = folder.file("saida/Relatorio.htm");
    Status written = writeReport(store, PageSize{}, first, options);
    ASSERT_TRUE(written.ok()) << written.error().text;
    ASSERT_TRUE(fs::is_regular_file(folder.file("saida/_Files/Relatorio_2.htm")));
    ASSERT_TRUE(fs::is_regular_file(folder.file("saida/_Files/Relatorio_3.htm")));
    EXPECT_FALSE(fs::exists(folder.file("saida/_Files/Relatorio_4.htm")));
    EXPECT_TRUE(QImage(QString::fromStdString(folder.file("saida/_Images/LOGO.png"))).width() ==
                40);

    std::string one = readAll(first), two = readAll(folder.file("saida/_Files/Relatorio_2.htm"));
    for (const char* label :
         {"Carrega Página", "Selec. Pág.", "Primeira", "Anterior", "Próxima", "Última"})
        EXPECT_NE(two.find(label), std::string::npos) << label;
    // Links from the top folder into "_Files" and back; the first page has no earlier page.
    EXPECT_NE(one.find("href=\"_Files/Relatorio_2.htm\">Próxima"), std::string::npos);
    EXPECT_NE(one.find("<span>Anterior</span>"), std::string::npos);
    EXPECT_NE(two.find("href=\"../Relatorio.htm\">Primeira"), std::string::npos);
    EXPECT_NE(two.find("href=\"Relatorio_3.htm\">Última"), std::string::npos);
    EXPECT_NE(two.find("src=\"../_Images/LOGO.png\""), std::string::npos);
    // Text in UTF-8, escaped; a right-aligned field placed by its right edge.
    EXPECT_NE(one.find(">Ação nº 0<"), std::string::npos);
    EXPECT_NE(readAll(folder.file("saida/_Files/Relatorio_3.htm")).find(">Fim (total) \\ ok<"),
              std::string::npos);
    // "Crédito" ends at 4146 + 573 + the left margin 198 of the 8268 sheet: 3.351 inches from the
    // right.
    EXPECT_NE(one.find("right:3.351in"), std::string::npos);
}

// Opens a page in a real browser and keeps the screenshot beside the output for a person to look
// at.
TEST_F(Outputs, HtmlPageOpensInChromium) {
    if (!saldora::testing::haveProgram("chromium"))
        GTEST_SKIP()
            << "chromium is not installed (scripts/setup.sh installs it): the HTML page was "
               "not opened in a browser";
    std::string first = folder.file("Relatorio.htm");
    ASSERT_TRUE(writeHtml(store, PageSize{}, first, options).ok());
    std::string shot = folder.file("pagina2.png");
    auto run = runCommand(
        "timeout 90 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
        "--user-data-dir='" +
        folder.file("chromium") + "' --screenshot='" + shot + "' --window-size=900,1300 'file://" +
        folder.file("_Files/Relatorio_2.htm") + "' >/dev/null 2>&1");
    QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << "chromium gave no screenshot (exit " << run.status << ")";
    // The white sheet on the grey background, with dark text on it and the blue logo.
    int white = 0, dark = 0, blue = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            QColor c = image.pixelColor(x, y);
            white += c == Qt::white;
            dark += c.lightness() < 80;
            blue += c == QColor(0, 0, 128);
        }
    EXPECT_GT(white, image.width() * image.height() / 16);
    EXPECT_GT(dark, 200);
    EXPECT_GT(blue, 50);
    if (const char* keep = std::getenv("SALDORA_KEEP_SCREENSHOTS"))
        fs::copy_file(shot, std::string(keep) + "/relatorio-html.png",
                      fs::copy_options::overwrite_existing);
}

// The text output holds the PDF's texts, page by page, in the same order; its figures line up.
TEST_F(Outputs, TextHoldsThePdfsTextsInTheSameOrderOnACharacterGrid) {
    std::string txt = folder.file("Relatorio.TXT");
    Status written = writeReport(store, PageSize{}, txt, options);
    ASSERT_TRUE(written.ok()) << written.error().text;
    std::string text = readAll(txt);
    auto pages = split(text, '\f');
    ASSERT_EQ(pages.size(), 3u);

    std::set<size_t> figureEnds;
    for (const std::string& line : split(pages[0], '\n')) {
        if (line.find("Ação nº 3 ") == std::string::npos &&
            line.find("Ação nº 4 ") == std::string::npos)
            continue;
        std::string figure = line.find("nº 3 ") != std::string::npos ? "0,10" : "987.654,32";
        figureEnds.insert(line.find(figure) + figure.size());
    }
    EXPECT_EQ(figureEnds.size(), 1u) << pages[0];

    if (!saldora::testing::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is missing (poppler-utils)";
    std::string pdf = folder.file("Relatorio.pdf");
    ASSERT_TRUE(writePdf(store, PageSize{}, pdf, options).ok());
    auto fromPdf = split(runCommand("pdftotext -layout '" + pdf + "' -").output, '\f');
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        // With the rules of "-" left out, the words are the same and in the same order.
        auto mine = words(pages[i]);
        std::erase_if(mine, [](const std::string& w) {
            return w.find_first_not_of('-') == std::string::npos;
        });
        EXPECT_EQ(mine, words(fromPdf[i]));
    }
    // The rules under and over the column titles are rows of "-".
    EXPECT_NE(pages[1].find("-----------------------------------"), std::string::npos);
}

// Written on a thread of its own while the report still adds pages, each output is the same file
// as written from the finished report; PDF pages and their texts are the same.
TEST_F(Outputs, WrittenWhileTheReportRunsEachOutputIsTheSameAsAfterIt) {
    const bool pdfTools = saldora::testing::haveProgram("pdftotext");
    for (const char* name : {"Durante.TXT", "Durante.htm", "Durante.pdf"}) {
        SCOPED_TRACE(name);
        const std::string during = folder.file(name);
        PageStore growing(2000, folder.path()); // spilled to its file from the second page
        {
            OutputWhileRunning output(growing, PageSize{}, during, options);
            ReportWriter writer(growing, PageSize{}, Margins{}, saldora::testing::sampleHeader);
            for (int i = 0; i < 150; ++i) {
                writer.print(saldora::testing::sampleDetail(i));
                if (i % 30 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            Band note{400, {}};
            note.items.push_back(saldora::testing::label(200, 120, "Fim (total) \\ ok"));
            writer.print(note);
            writer.endReport();
            Status written = output.finish();
            ASSERT_TRUE(written.ok()) << written.error().text;
        }
        ASSERT_EQ(growing.count(), 3);
        // The same name in a folder of its own: HTML pages link to each other by name.
        fs::create_directories(folder.file("depois"));
        const std::string after = folder.file(std::string("depois/") + name);
        ASSERT_TRUE(writeReport(growing, PageSize{}, after, options).ok());
        const std::string extension = fs::path(name).extension().string();
        if (extension == ".TXT") {
            EXPECT_EQ(readAll(during), readAll(after));
        } else if (extension == ".htm") {
            EXPECT_EQ(readAll(during), readAll(after));
            for (int n : {2, 3}) {
                const std::string page = "_Files/Durante_" + std::to_string(n) + ".htm";
                EXPECT_EQ(readAll(folder.file(page)), readAll(folder.file("depois/" + page)));
            }
        } else if (pdfTools) {
            EXPECT_EQ(runCommand("qpdf --check '" + during + "' >/dev/null").status, 0);
            const auto text = runCommand("pdftotext -layout '" + during + "' -").output;
            EXPECT_NE(text.find("Fim (total) \\ ok"), std::string::npos);
            EXPECT_EQ(text, runCommand("pdftotext -layout '" + after + "' -").output);
        }
    }
}

// Pages the store could not keep would be missing from the file: no file, the store's error.
TEST_F(Outputs, AStoreThatLostPagesWritesNoFile) {
    PageStore failing(100, "/nonexistent-folder-of-saldora");
    saldora::testing::writeSample(failing, 150);
    for (const char* name : {"Perdido.pdf", "Perdido.TXT"}) {
        const std::string path = folder.file(name);
        Status written = writeReport(failing, PageSize{}, path, options);
        ASSERT_FALSE(written.ok()) << name;
        EXPECT_NE(written.error().text.find("arquivo tempor"), std::string::npos);
        EXPECT_FALSE(fs::exists(path)) << name;
    }
}
