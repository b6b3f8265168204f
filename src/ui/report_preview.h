#pragma once
// "Previsão do Relatório": the kept pages of a report, one at a time, drawn on demand from the
// page store. Page navigation (buttons, "Pág.:", the page list, PageUp/PageDown/Home/End and the
// mouse wheel past a page's edge), zoom (in and out by the "+/-:" step, page width, page height,
// 100 %), the pages to print ("Págs. Imprimir:", the per-page toggle, the search "Acha:" with its
// "Resultados" and the two buttons that mark the pages with or without the text), "Cópias:", and
// saving through the PDF, HTML and text outputs. It ends Completed when the user chose to print
// (choice() says what), Cancelled when the user left without printing.
#include "reports/page_store.h"
#include "reports/report_output.h"
#include "reports/report_texts.h"
#include "ui/page_painter.h"
#include "ui/screen.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;
class QTreeWidget;

namespace saldora::ui {

class PageView;

class ReportPreview : public Screen {
    Q_OBJECT
  public:
    // What the user chose to print: page numbers from 0, in order, and the copies.
    struct Choice {
        std::vector<int> pages;
        int copies = 1;
    };

    // `pdfName` names the first file offered for saving ("RelatorioSaldora.PDF").
    ReportPreview(const report::PageStore& pages, report::PageSize sheet, report::ReportTexts texts,
                  report::OutputOptions output, std::string pdfName);

    const Choice& choice() const { return choice_; }

    void showPage(int index); // from 0; clamped
    int currentPage() const { return current_; }
    // The scale: 1.0 shows the page at its size on paper.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitHeight();

    // The pages chosen for printing, as "Págs. Imprimir:" shows them.
    const std::vector<bool>& pagesToPrint() const { return toPrint_; }
    // "Pesquisa": fills "Resultados" with the pages holding the text of "Acha:".
    void search();
    // Marks for printing exactly the pages with (or without) the text searched last.
    void markFound(bool withText);
    // Writes the pages to `path` (PDF, HTML or text by its extension); a failure is told.
    bool save(const QString& path);
    // Ends the preview to print all the chosen pages, or only the page shown.
    void print(bool shownPageOnly);

  protected:
    void closing() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pageListEdited();
    void redisplayPrinting();
    void saveAs(const QString& extension);
    bool handleKey(int key);

    const report::PageStore& pages_;
    report::PageSize sheet_;
    report::ReportTexts texts_;
    report::OutputOptions output_;
    std::string pdfName_;
    Choice choice_;
    std::vector<bool> toPrint_;
    std::vector<int> found_;
    bool searched_ = false;
    int current_ = 0;
    double zoom_ = 1.0;

    PageView* view_;
    QScrollArea* scroll_;
    QSpinBox* pageNumber_;
    QLabel* pageCount_;
    QTreeWidget* pageList_;
    QSpinBox* zoomStep_;
    QLineEdit* printList_;
    QLineEdit* find_;
    QListWidget* results_;
    QSpinBox* copies_;
    QCheckBox* printThis_;
};

} // namespace saldora::ui
