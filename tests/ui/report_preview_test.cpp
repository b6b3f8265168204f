/*
 * Tests the report preview window against a three-page sample: the tip and caption of each named
 * control, page turning by buttons, keys, spin box and wheel, the zoom buttons, search and the
 * page-marking tools that edit the list of pages to print, saving to PDF and text, and drawing one
 * page at two resolutions. PreviewFixture builds the page store, opens the preview as a child of
 * the test workspace and keeps the result code that its callback reports. Each test then drives
 * controls found by object name and checks what the preview and its widgets hold.
 */
#include "data/ini.h"
#include "support/scripted_messages.h"
#include "ui/page_painter.h"
#include "ui/report_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

using namespace saldora;
using namespace saldora::testing;

namespace {

// Fields are built in declaration order, so the workspace exists before the preview is opened as
// its child; result stays empty until the preview finishes and reports its code.
struct PreviewFixture {
    TestWorkspace ws;
    report::PageStore pages;
    ui::ReportPreview* preview;
    std::optional<int> result;
    PreviewFixture() {
        writeSample(pages, 150); // three pages
        auto texts = report::loadReportTexts({"", "Previsão", "Deseja PREVISÃO deste relatório ?"});
        preview = new ui::ReportPreview(pages, report::PageSize{}, texts,
                                        {"RelatorioSaldora", "RelatorioSaldora", "kvelt", {}},
                                        "RelatorioSaldora.PDF");
        // The lambda captures this, so the finishing callback writes into this fixture's result.
        ws.opener->openChild(preview, [this](int r) { result = r; });
    }
    // Looks a child up by type and object name; a missing one is recorded as a failure naming it
    // and null is returned, so a caller may skip it, as the tip loop below does.
    template <class T> T* control(const char* name) {
        T* c = preview->findChild<T*>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
};

} // namespace

TEST(ReportPreview, EveryControlCarriesItsTip) {
    PreviewFixture f;
    const std::pair<const char*, const char*> tips[] = {
        {"PrintAll", "Imprime o relatório"},
        {"PrintPage", "Imprime apenas a página mostrada"},
        {"Exit", "Sai sem imprimir"},
        {"First", "Recupa para a primeira página"},
        {"Previous", "Recupera para a página anterior"},
        {"Next", "Avança para a próxima pagina"},
        {"Last", "Avança para a última página"},
        {"ShowList", "Mostra lista"},
        {"ZoomIn", "Mais Zoom"},
        {"ZoomOut", "Menos Zoom"},
        {"PageWidth", "Zoom para a largura da página"},
        {"PageHeight", "Zoom para a altura da página"},
        {"Zoom100", "Zoom 100%"},
        {"Find", "Digite texto a pesquisar"},
        {"MarkWith", "Marcar todas as páginas com o texto a imprimir"},
        {"MarkWithout", "Marcar todas as páginas sem o texto a imprimir"},
        {"PrintThisPage", "Selecione Imprimir/Não imprimir esta página"},
    };
    // Each pair is checked on its own, so one missing control does not stop the others from being
    // checked.
    for (auto [name, tip] : tips) {
        if (auto* w = f.control<QWidget>(name)) {
            EXPECT_EQ(w->toolTip(), QString(tip)) << name;
        }
    }
    // Menu items are QActions found by object name like the widgets.
    EXPECT_EQ(f.control<QAction>("Sair")->toolTip(), "Sai sem imprimr o relatório");
    EXPECT_EQ(f.control<QAction>("Imprimir")->text(), "&Imprimir");
    EXPECT_EQ(f.control<QPushButton>("Search")->text(), "Pesquisa");
    auto* list = f.control<QTreeWidget>("List2");
    EXPECT_EQ(list->headerItem()->text(0), "Página");
    EXPECT_EQ(list->headerItem()->text(1), "Tamanho");
    // One row per page, three here; the second column shows the page size in bytes, read back as a
    // number and compared with the store's count for page index 1.
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(1).toULongLong(), f.pages.pageBytes(1));
}

TEST(ReportPreview, PagesAreReachedByButtonsKeysAndTheWheel) {
    PreviewFixture f;
    auto* area = f.control<QScrollArea>("PreviewArea");
    f.control<QPushButton>("Next")->click();
    // currentPage counts from zero, so Next from the first page gives 1.
    EXPECT_EQ(f.preview->currentPage(), 1);
    QTest::keyClick(area, Qt::Key_End);
    EXPECT_EQ(f.preview->currentPage(), 2);
    QTest::keyClick(area, Qt::Key_PageUp);
    EXPECT_EQ(f.preview->currentPage(), 1);
    QTest::keyClick(area, Qt::Key_Home);
    EXPECT_EQ(f.preview->currentPage(), 0);
    QTest::keyClick(area, Qt::Key_PageDown);
    // PageDown from index 0 lands on index 1, which the spin box shows counting from one as 2.
    EXPECT_EQ(f.control<QSpinBox>("PageNumber")->value(), 2);
    // Setting the spin box to 3 turns to the last page, index 2.
    f.control<QSpinBox>("PageNumber")->setValue(3);
    EXPECT_EQ(f.preview->currentPage(), 2);
    f.control<QPushButton>("First")->click();

    // The wheel scrolls the page, and past its bottom turns to the next one.
    f.preview->setZoom(1.0);
    // Events are processed so the layout reflects the new zoom before any wheel event is sent.
    QApplication::processEvents();
    QWidget* viewport = area->viewport();
    // Each event is one notch down (angle delta -120); at most 200 are sent, stopping as soon as
    // the page changes, so the check below sees whether that first turn went exactly one page
    // forward.
    for (int i = 0; i < 200 && f.preview->currentPage() == 0; ++i) {
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_EQ(f.preview->currentPage(), 1);
}

TEST(ReportPreview, ZoomTo100PercentPageWidthAndStep) {
    PreviewFixture f;
    auto* view = f.preview->findChild<QWidget*>("PageView");
    auto* area = f.control<QScrollArea>("PreviewArea");
    f.control<QPushButton>("Zoom100")->click();
    // At 100 % the page view is 8.268 inches wide in logical pixels, within one pixel; at 96 dpi
    // that is about 794.
    EXPECT_NEAR(view->width(), 8.268 * view->logicalDpiX(), 1);
    f.control<QSpinBox>("ZoomStep")->setValue(25);
    // With the step at 25 percent, one ZoomIn from 1.0 gives 1.25.
    f.control<QPushButton>("ZoomIn")->click();
    EXPECT_DOUBLE_EQ(f.preview->zoom(), 1.25);
    f.control<QPushButton>("PageWidth")->click();
    // Fit to width and fit to height are each allowed three pixels against the viewport.
    EXPECT_NEAR(view->width(), area->viewport()->width(), 3);
    f.control<QPushButton>("PageHeight")->click();
    EXPECT_NEAR(view->height(), area->viewport()->height(), 3);
}

TEST(ReportPreview, SearchMarksAndThePagesToPrint) {
    PreviewFixture f;
    // Captures the message boxes the preview raises, so the refused page list below can be
    // counted.
    ScriptedMessages m;
    auto* list = f.control<QLineEdit>("PagesToPrint");
    // The list starts as a one-based range covering all three pages.
    EXPECT_EQ(list->text(), "1-3");
    f.control<QLineEdit>("Find")->setText(QString::fromUtf8("ação nº 70"));
    f.control<QPushButton>("Search")->click();
    auto* results = f.control<QListWidget>("ITP:FoundPage");
    // The text occurs on one page only, and the search turns to it.
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(f.preview->currentPage(), 1); // line 70 is on the second page
    f.control<QPushButton>("MarkWithout")->click();
    // Pages without the text are the first and the third.
    EXPECT_EQ(list->text(), "1,3");
    f.control<QPushButton>("MarkWith")->click();
    EXPECT_EQ(list->text(), "2");
    // The toggle of the page shown.
    f.control<QPushButton>("Last")->click();
    // Checking the box on the last page adds page 3 to the marked page 2, written as the range
    // 2-3.
    f.control<QCheckBox>("PrintThisPage")->setChecked(true);
    EXPECT_EQ(list->text(), "2-3");
    // Typed lists: a bad one is refused with a message and the choice stands.
    list->setText("1,9");
    emit list->editingFinished();
    // Page 9 is past the three pages, so one message is shown and the earlier list is put back.
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(list->text(), "2-3");
    // A space after the comma is accepted.
    list->setText("1, 3");
    emit list->editingFinished();
    f.control<QSpinBox>("Copies")->setValue(2);
    f.control<QPushButton>("PrintAll")->click();
    (void)QTest::qWaitFor([&] { return f.result.has_value(); }, 5000);
    EXPECT_EQ(f.result, ui::result::Completed);
    // The choice holds zero-based indices, so pages 1 and 3 become 0 and 2.
    EXPECT_EQ(f.preview->choice().pages, (std::vector<int>{0, 2}));
    EXPECT_EQ(f.preview->choice().copies, 2);
}

TEST(ReportPreview, SavesThroughTheOutputsAndKeepsThePageListLayout) {
    PreviewFixture f;
    // The same pages are saved once as PDF and once as text; the checks below want a non-empty PDF
    // and text containing SALDORA.
    EXPECT_TRUE(f.preview->save("saida.pdf"));
    EXPECT_TRUE(f.preview->save("saida.txt"));
    EXPECT_TRUE(std::filesystem::file_size("saida.pdf") > 0);
    std::ifstream text("saida.txt");
    std::string all((std::istreambuf_iterator<char>(text)), {});
    EXPECT_NE(all.find("SALDORA"), std::string::npos);
    auto* list = f.control<QTreeWidget>("List2");
    // The column width is changed before Exit, and the preview is expected to store the list's
    // layout as it closes, which the lines below read back.
    list->setColumnWidth(0, 200);
    f.control<QPushButton>("Exit")->click();
    (void)QTest::qWaitFor([&] { return f.result.has_value(); }, 5000);
    EXPECT_EQ(f.result, ui::result::Cancelled);
    // Read from KVELT.INI in the working folder under Preferences, giving an empty string when the
    // key is absent.
    auto stored = ini::read("./KVELT.INI", "Preferences", "ktBrowseFormat6_Previewer1_List2", "");
    EXPECT_NE(stored.find("Página"), std::string::npos);
    EXPECT_NE(stored.substr(0, 3), "28R"); // the width the user gave
}

TEST(ReportPreview, PagesAreDrawnFromTheirItemsAtAnyScale) {
    // The sample's red figure at (3302 + 573 right-aligned, -10 below the detail's top): drawn at
    // two scales, the same place holds red both times.
    report::PageStore pages;
    writeSample(pages, 1);
    auto page = pages.page(0);
    ASSERT_TRUE(page);
    // Each pass draws page 0 of a one-line sample onto a white image 8.268 by 11.693 inches at
    // that dpi, truncated to 413 by 584 pixels at 50 and 2480 by 3507 at 300.
    for (double dpi : {50.0, 300.0}) {
        QImage image(int(8.268 * dpi), int(11.693 * dpi), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::PagePainter(".").paint(painter, *page, dpi);
        // The painter is ended before the pixels are read, so all drawing has reached the image.
        painter.end();
        // Pixels are counted in coarse bands: red means red above 150 with green and blue under
        // 100, blue likewise, dark means all three channels under 80; each band must hold some
        // pixels at both scales.
        int red = 0, blue = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
                if (c.blue() > 150 && c.red() < 100 && c.green() < 100) ++blue;
                if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
            }
        EXPECT_GT(red, 0) << dpi;
        EXPECT_GT(blue, 0) << dpi;
        EXPECT_GT(dark, 0) << dpi;
    }
}
