#pragma once
// Printing a report's pages on the system's printers. The program makes the copies itself: the
// pages go to the printer in order, once per copy (1-2-3-1-2-3), whatever the driver can do.
#include "reports/page_store.h"
#include "reports/report_texts.h"
#include "ui/page_painter.h"

#include <QPainter>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace saldora::ui {

class Screen;

// The printer the user chose, and the copies wanted.
struct PrintSetup {
    std::shared_ptr<QPrinter> printer;
    int copies = 1;
};

// The printer dialog: fills `printer` as the user chose and calls `done` with whether the user
// went on. The program's own is Qt's dialog, window-modal to `parent`, titled `title`; tests
// replace it with one that picks a printer as a user would.
using PrinterDialog = std::function<void(QWidget* parent, QPrinter& printer, const QString& title,
                                         std::function<void(bool)> done)>;
void setPrinterDialog(PrinterDialog dialog); // an empty one restores the program's own

// Asks for the printer: without a default printer, the alert NoDfltPrtrTitle / NoDfltPrtrText
// ("&Não" gives up); then the printer dialog titled PrinterDlgTitle, starting at `copies`.
// `done` gets the setup, or nothing when the user gave up.
void choosePrinter(QWidget* parent, const report::ReportTexts& texts, int copies,
                   std::function<void(std::optional<PrintSetup>)> done);

// One print job: pages drawn as they are handed over, sent to the printer when it ends.
class PrintJob {
  public:
    PrintJob(QPrinter& printer, std::string pictureFolder = {});
    ~PrintJob(); // a job not ended is aborted

    // Draws `page` on a new sheet (the first call starts the job). False when the printer fails.
    bool print(const report::Page& page);
    // Ends the job: the pages go to the printer.
    bool end();
    // Drops the job: nothing is printed.
    void abort();
    int printed() const { return printed_; }

  private:
    QPrinter& printer_;
    PagePainter painter_;
    QPainter qpainter_;
    int printed_ = 0;
    bool ended_ = false;
};

// Prints the kept pages `pages` (numbers from 0) once per copy of `setup`, in a progress window
// titled ProgWinTitlePrnt that reads "* Imprimindo Relatório..." while printing, screen-modal to
// `opener`. `done` gets whether the job reached the printer.
void printKeptPages(Screen& opener, const report::PageStore& store, std::vector<int> pages,
                    PrintSetup setup, const report::ReportTexts& texts, std::string pictureFolder,
                    std::function<void(bool printed)> done);

} // namespace saldora::ui
