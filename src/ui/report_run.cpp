/*
 * Drives one report run from the preview question to its end. A Run lives through the shared_ptr
 * captures of its callbacks, so its state carries through the chain start, printer choice,
 * progress, work per event, ended, then preview or printing, and end. Direct printing with one
 * copy streams each finished page to a PrintJob and clears the store; with more copies, or after
 * the preview, the kept pages are printed by printKeptPages. end puts back the working folder and
 * reports the outcome.
 */
#include "ui/report_run.h"

#include "data/message_service.h"
#include "ui/process_window.h"
#include "ui/report_preview.h"
#include "ui/report_printing.h"
#include "ui/screen.h"

#include <QDir>
#include <QPrinter>

#include <memory>
#include <optional>

namespace saldora::ui {
namespace {

// Answers of the questions with text buttons: the button's position.
constexpr int kFirst = 1, kSecond = 2, kThird = 3;

// Owned only by the shared_ptrs its callbacks capture, so each step that waits on a window or
// dialog captures shared_from_this to keep the run alive.
struct Run : std::enable_shared_from_this<Run> {
    Run(Screen& o, ReportJob j, std::function<void(const ReportOutcome&)> d)
        : opener(o), job(std::move(j)), done(std::move(d)) {}

    Screen& opener;
    ReportJob job;
    std::function<void(const ReportOutcome&)> done;
    report::ReportTexts texts;
    ReportOutcome outcome;
    QString folder;
    // preview: the user asked for the preview; began: job.open has run; partial: the user kept the
    // pages of a cancelled preview; totalKnown: the window has a total.
    bool preview = false, began = false, partial = false, totalKnown = false;
    // Counts work events; a cancel offers the partial preview only after at least one.
    int steps = 0;
    std::optional<PrintSetup> setup;
    std::unique_ptr<PrintJob> direct; // pages going to the printer as they are produced
    int sent = 0;
    ProcessWindow* window = nullptr;

    int ask(const std::string& text, const std::string& title, Icon icon,
            const std::string& buttons, int defaultButton) {
        return messages().show(Message{text, title, icon, buttons, defaultButton});
    }
    void note(const std::string& text, const std::string& title) {
        ask(text, title, Icon::Asterisk, texts.buttonOk, kFirst);
    }

    void start() {
        texts = report::loadReportTexts(job.arguments, job.textsFile);
        // The folder at the start, which end() puts back if the report changed it.
        folder = QDir::currentPath();
        const int answer = ask(texts.askPrvwDialogText, texts.askPrvwDialogTitle, Icon::Question,
                               texts.buttonYesNoCancel, kFirst);
        if (answer == kFirst) {
            preview = true;
            return progress();
        }
        // Anything but the first two buttons, the third or a closed box, ends the run with nothing
        // done.
        if (answer != kSecond) return end();
        choosePrinter(&opener, texts, 1, [self = shared_from_this()](std::optional<PrintSetup> s) {
            if (!s) return self->end();
            self->setup = std::move(s);
            self->setup->printer->setDocName(QString::fromStdString(self->job.jobTitle));
            // Only one copy streams pages as they are made; with more copies the pages are kept
            // and printed once per copy in ended().
            if (self->setup->copies == 1)
                self->direct = std::make_unique<PrintJob>(*self->setup->printer,
                                                          self->job.output.pictureFolder);
            self->progress();
        });
    }

    void progress() {
        ProcessWindow::Options options;
        options.title =
            QString::fromStdString(preview ? texts.progWinTitlePrvw : texts.progWinTitlePrnt);
        options.userText = QString::fromStdString(texts.progWinUsrText);
        options.percentText = QString::fromStdString(texts.progWinPctText);
        const auto total = job.total();
        // Without a total yet the window starts at 0; work() sets it once the job knows it.
        totalKnown = total.has_value();
        options.total = total.value_or(0);
        options.recordsPerEvent = 25;
        window = new ProcessWindow(options,
                                   [self = shared_from_this()](int n) { return self->work(n); });
        window->setCancelHandler([self = shared_from_this()] { self->cancel(); });
        opener.openChild(window, [self = shared_from_this()](int result) {
            self->window = nullptr;
            self->ended(result == result::Completed);
        });
    }

    Progress work(int records) {
        if (!began) {
            began = true;
            outcome.opened = job.open();
            // A report with nothing to read ends at the first event and asks for no more.
            if (!outcome.opened) return {0, false};
        }
        const bool more = job.step(records);
        ++steps;
        if (!totalKnown) {
            if (const auto total = job.total()) {
                window->setTotal(*total);
                totalKnown = true;
            }
        }
        sendPages();
        return {job.recordsRead(), more};
    }

    // Direct printing: the pages finished so far go to the printer, and the store lets them go.
    void sendPages() {
        if (!direct) return;
        // Every page the store holds is sent, then the store is cleared and the count starts again
        // at 0, so it only holds the pages made since.
        for (; sent < job.pages->count(); ++sent) {
            auto page = job.pages->page(sent);
            if (!page || !direct->print(*page)) {
                direct.reset(); // the printer failed; told by the job
                break;
            }
        }
        job.pages->clear();
        sent = 0;
    }

    void cancel() {
        // Any answer but the first leaves the report running; the second button is the default.
        if (ask(texts.cancelAreYouSureText, texts.cancelAreYouSureTitle, Icon::Question,
                texts.buttonYesNo, kSecond) != kFirst)
            return;
        window->slowDown();
        // The partial preview is offered only when previewing, after the report opened and at
        // least one event ran.
        if (preview && outcome.opened && steps > 0) {
            const int answer = ask(texts.cancelPrvwPartialText, texts.cancelPrvwPartialTitle,
                                   Icon::Question, texts.buttonYesNoIgnore, kThird);
            if (answer == kFirst)
                partial = true;
            else if (answer != kSecond)
                return; // "&Ignora": the report goes on
        }
        // The window closes with Cancelled, which leads to ended(false); partial then decides
        // whether the preview opens.
        window->stop(result::Cancelled);
    }

    void ended(bool completed) {
        outcome.completed = completed;
        // finish runs only after a successful open, and runs even after a cancel so the last page
        // is closed.
        if (outcome.opened) job.finish();
        if (preview) {
            if (completed || partial) {
                // Kept pages go to the preview; an empty store gets the nothing-to-preview note
                // instead.
                if (job.pages->count() > 0) return showPreview();
                note(texts.nothingToPrvwText, texts.nothingToPrvwTitle);
            } else if (!outcome.opened) {
                note(texts.nothingToPrvwText, texts.nothingToPrvwTitle);
            }
            return end();
        }
        if (!completed) { // after a cancel nothing is printed
            if (direct) direct->abort();
            return end();
        }
        if (!outcome.opened) {
            if (direct) direct->abort();
            note(texts.nothingToPrntText, texts.nothingToPrntTitle);
            return end();
        }
        if (direct) {
            // Pages finished by job.finish() are sent before the job ends; if the printer failed
            // earlier, direct is null and printed stays false.
            sendPages();
            outcome.printed = direct && direct->end();
            return end();
        }
        if (!setup) return end();
        // More than one copy: every kept page goes to printKeptPages.
        printKept(allPages(), *setup);
    }

    std::vector<int> allPages() const {
        // Every kept page in order: a store of 3 pages gives {0,1,2}.
        std::vector<int> pages(job.pages->count());
        for (int i = 0; i < int(pages.size()); ++i)
            pages[i] = i;
        return pages;
    }

    void showPreview() {
        auto* window = new ReportPreview(*job.pages, job.sheet, texts, job.output, job.pdfName);
        // childFinished runs from the closing preview's closeEvent, so `window` is still there
        // when its choice is copied.
        opener.openChild(window, [self = shared_from_this(), window](int result) {
            if (result != result::Completed) return self->end();
            const ReportPreview::Choice choice = window->choice();
            // The printer dialog starts at the copies set in the preview.
            choosePrinter(&self->opener, self->texts, choice.copies,
                          [self, choice](std::optional<PrintSetup> s) {
                              if (!s) return self->end();
                              s->printer->setDocName(QString::fromStdString(self->job.jobTitle));
                              self->printKept(choice.pages, *s);
                          });
        });
    }

    void printKept(std::vector<int> pages, PrintSetup s) {
        printKeptPages(opener, *job.pages, std::move(pages), std::move(s), texts,
                       job.output.pictureFolder, [self = shared_from_this()](bool printed) {
                           self->outcome.printed = printed;
                           self->end();
                       });
    }

    void end() {
        // Resetting a direct job not ended runs its destructor, which aborts it; the kept pages
        // are freed too.
        direct.reset();
        job.pages->clear();
        if (QDir::currentPath() != folder) QDir::setCurrent(folder);
        if (done) done(outcome);
    }
};

} // namespace

void runReport(Screen& opener, ReportJob job, std::function<void(const ReportOutcome&)> done) {
    // The shared_ptr made here is dropped on return; the callbacks start() hands out keep the run
    // alive.
    auto run = std::make_shared<Run>(opener, std::move(job), std::move(done));
    run->start();
}

} // namespace saldora::ui
