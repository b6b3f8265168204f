/*
 * Asks for a printer and drives print jobs on it. choosePrinter checks for a default printer,
 * prepares an A4 portrait full-page QPrinter and runs the replaceable dialog, handing back the
 * copies the user asked for while leaving the driver set to one copy. PrintJob holds one QPainter
 * over that printer: the first page begins painting, each later page starts a new sheet, and end
 * or abort close it once. printKeptPages repeats the page list once per copy through a PrintJob, a
 * page per progress event, and ends or aborts the job when the progress window closes.
 */
#include "ui/report_printing.h"

#include "data/message_service.h"
#include "ui/process_window.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace saldora::ui {
namespace {

// A function-local static, so the hook set by setPrinterDialog lasts across calls; while it is
// empty, Qt's own dialog is used.
PrinterDialog& printerDialog() {
    static PrinterDialog dialog;
    return dialog;
}

void qtPrinterDialog(QWidget* parent, QPrinter& printer, const QString& title,
                     std::function<void(bool)> done) {
    auto* dialog = new QPrintDialog(&printer, parent);
    dialog->setWindowTitle(title);
    // Without a parent there is no window to be modal to, so the dialog blocks the whole
    // application instead.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished,
                     [done = std::move(done)](int r) { done(r == QDialog::Accepted); });
    // open() returns at once; the dialog deletes itself when closed, and `done` gets true only for
    // Accepted.
    dialog->open();
}

// `what` names the step the printer refused, e.g. "início" when the painter could not begin.
void failed(const char* what) {
    messages().show(Message{std::string("A impressora não aceitou o relatório (") + what +
                                ").|Nada foi impresso.",
                            "Impressão", Icon::Exclamation, "", 0});
}

} // namespace

void setPrinterDialog(PrinterDialog dialog) {
    printerDialog() = std::move(dialog);
}

void choosePrinter(QWidget* parent, const report::ReportTexts& texts, int copies,
                   std::function<void(std::optional<PrintSetup>)> done) {
    // The user is asked only when there is no default printer; any answer but the first button
    // ends with no setup.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        const int answer = messages().show(Message{texts.noDfltPrtrText, texts.noDfltPrtrTitle,
                                                   Icon::Exclamation, texts.buttonYesNo, 1});
        if (answer != 1) return done(std::nullopt);
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true); // the page model's origin is the sheet's corner
    // A copy count below 1 becomes 1, so the dialog never starts at 0 copies.
    printer->setCopyCount(std::max(1, copies));
    auto then = [printer, done = std::move(done)](bool accepted) {
        if (!accepted) return done(std::nullopt);
        // The copies are made by the program: the driver prints each page once.
        PrintSetup setup{printer, std::max(1, printer->copyCount())};
        // Reset after reading: with 3 copies the setup carries 3 and the driver 1, so the pages
        // print 3 times, not 9.
        printer->setCopyCount(1);
        done(setup);
    };
    const QString title = QString::fromStdString(texts.printerDlgTitle);
    // A hook set through setPrinterDialog takes the place of Qt's dialog.
    if (printerDialog())
        printerDialog()(parent, *printer, title, std::move(then));
    else
        qtPrinterDialog(parent, *printer, title, std::move(then));
}

PrintJob::PrintJob(QPrinter& printer, std::string pictureFolder)
    : printer_(printer), painter_(std::move(pictureFolder)) {}

PrintJob::~PrintJob() {
    // A job dropped without end() is aborted, so a half-drawn document is not sent.
    if (!ended_) abort();
}

bool PrintJob::print(const report::Page& page) {
    if (ended_) return false;
    // The first page begins the painter on the printer; a failed begin marks the job ended, so
    // later calls return false at once.
    if (printed_ == 0) {
        if (!qpainter_.begin(&printer_)) {
            ended_ = true;
            failed("início");
            return false;
        }
    } else if (!printer_.newPage()) {
        abort();
        failed("página");
        return false;
    }
    // Drawn at the printer's resolution, which is high because the printer was made with
    // HighResolution.
    painter_.paint(qpainter_, page, printer_.resolution());
    ++printed_;
    return true;
}

bool PrintJob::end() {
    if (ended_) return false;
    ended_ = true;
    // A job with no pages never began the painter, so there is nothing to end and it counts as not
    // printed.
    if (printed_ == 0) return false;
    if (!qpainter_.end()) {
        failed("fim");
        return false;
    }
    return true;
}

void PrintJob::abort() {
    // A second abort, or one after end(), finds the job ended and the painter inactive and does
    // nothing.
    if (ended_ && !qpainter_.isActive()) return;
    ended_ = true;
    // Once pages were drawn, a printer that drops the job is enough; otherwise the painter is
    // closed here.
    if (printed_ > 0 && printer_.abort()) return;
    // A printer that cannot drop a job (printing to a file) gets its file removed.
    if (qpainter_.isActive()) qpainter_.end();
    if (printed_ > 0 && !printer_.outputFileName().isEmpty())
        QFile::remove(printer_.outputFileName());
}

void printKeptPages(Screen& opener, const report::PageStore& store, std::vector<int> pages,
                    PrintSetup setup, const report::ReportTexts& texts, std::string pictureFolder,
                    std::function<void(bool printed)> done) {
    // Shared because the progress callback and the window's continuation both use it after this
    // function returns.
    struct State {
        State(std::vector<int> p, PrintSetup s, std::string folder)
            : pages(std::move(p)), setup(std::move(s)), job(*setup.printer, std::move(folder)) {}
        std::vector<int> pages;
        PrintSetup setup;
        PrintJob job;
        int64_t next = 0;
        bool failed = false;
    };
    auto state = std::make_shared<State>(std::move(pages), setup, std::move(pictureFolder));
    // Sheets to send are pages times copies: 3 pages at 2 copies give 6.
    const int64_t total = static_cast<int64_t>(state->pages.size()) * setup.copies;
    // With nothing to print, `done` gets false and no window opens.
    if (total == 0) return done(false);
    ProcessWindow::Options options;
    options.title = QString::fromStdString(texts.progWinTitlePrnt);
    options.userText = "* Imprimindo Relatório...";
    options.percentText = QString::fromStdString(texts.progWinPctText);
    options.total = total;
    options.recordsPerEvent = 1;
    auto* window = new ProcessWindow(options, [&store, state, total](int n) {
        for (int i = 0; i < n && state->next < total && !state->failed; ++i) {
            // Copies cycle through the list: with pages {4,7,9} and next = 4, 4 % 3 = 1 picks page
            // 7, giving 4-7-9-4-7-9.
            const int number = state->pages[state->next % state->pages.size()];
            auto page = store.page(number);
            if (!page) {
                messages().show(Message{page.error().text, "Impressão", Icon::Exclamation, "", 0});
                state->failed = true;
                break;
            }
            if (!state->job.print(*page)) {
                state->failed = true;
                break;
            }
            ++state->next;
        }
        // More events are asked for only while sheets remain and nothing has failed.
        return Progress{state->next, state->next < total && !state->failed};
    });
    opener.openChild(window, [state, done = std::move(done)](int result) {
        // A cancelled window or a failed page drops the job; only a complete run calls end(), and
        // its result is what `done` gets.
        if (result != result::Completed || state->failed) {
            state->job.abort();
            return done(false);
        }
        done(state->job.end());
    });
}

} // namespace saldora::ui
