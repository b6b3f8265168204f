#pragma once
// The progress window every batch pass, report, mass deletion and export runs in: a title
// ("Processando Registros" unless the caller gives another), a bar from 0 to 100, the user line
// naming the work, the percentage line and "Cancela". The work is plain code the window calls a
// batch at a time from a zero-interval timer: each event runs batches of the caller's size for up
// to a short time slice, so the window stays responsive and a long pass runs at the speed of the
// bare work. The percentage line and the bar are redrawn only when the percent changes. At the
// end the line reads "Processo Completado" and the window closes with result Completed.
//
// "Cancela" and Esc call the caller's cancel handler, which decides: by default the process ends
// at once (what was done stays done) with result Cancelled. A report asks first, and may slow the
// run down to one record per event.
//
// Opened like every child: `opener.openChild(window, done)`; `done` gets the result.
#include "ui/screen.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace saldora::ui {

// What one batch of work reports: how much is done so far (of the window's total) and whether
// work remains.
struct Progress {
    int64_t done = 0;
    bool more = false;
};

// The percent of `done` over `total`, from 0 to 100 (0 while the total is unknown).
int percentOf(int64_t done, int64_t total);

class ProcessWindow : public Screen {
    Q_OBJECT
  public:
    struct Options {
        QString title = "Processando Registros";
        QString userText;                      // the line naming the work
        QString percentText = "% Completados"; // follows the percentage
        int64_t total = 0;                     // the progress total
        int recordsPerEvent = 25;
        int timeSliceMs = 20; // batches follow each other within one event for this long
        // One batch per event, its size grown or shrunk (never below recordsPerEvent) so that it
        // fills the time slice (`data/batch_pace.h`): for work whose batch is one transaction, so
        // that a slice costs one commit.
        bool fillSlice = false;
        // How long the window waits between batches, events going on meanwhile: for work whose
        // batch is one transaction, so that another station waiting for the file finds it free.
        int pauseMs = 0;
    };
    // Handles up to `records` records.
    using Work = std::function<Progress(int records)>;

    ProcessWindow(Options options, Work work);

    // What "Cancela" and Esc do; the default ends the process (result Cancelled).
    void setCancelHandler(std::function<void()> handler) { onCancel_ = std::move(handler); }
    // The progress total of work whose total becomes known while it runs (percentages show from
    // then on; 0 % before).
    void setTotal(int64_t total) { options_.total = total; }
    // The line naming the work, changed as the work moves on (the client being sent, say).
    void setUserText(const QString& text);
    QString userText() const;
    // One record per event from now on, one batch per event.
    void slowDown();
    // Ends the process now with `result`; no further batch runs.
    void stop(int result);
    // As the user pressing "Cancela".
    void cancel();

    int percent() const { return percent_; }
    QString percentLine() const;
    int64_t done() const { return done_; }
    // Times the percentage line was redrawn (it is redrawn only when the percent changes).
    int redraws() const { return redraws_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void runEvent();
    void show(int64_t done);

    Options options_;
    Work work_;
    std::function<void()> onCancel_;
    QTimer timer_;
    QLabel* user_;
    QLabel* line_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    int64_t done_ = 0;
    int batch_ = 0; // the batch size of a work that fills its slice
    int percent_ = -1;
    int redraws_ = 0;
    bool stopped_ = false, inWork_ = false;
};

} // namespace saldora::ui
