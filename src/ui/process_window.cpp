/*
 * Runs a long job in slices on a timer while showing a progress bar and a percentage. On each tick
 * runEvent calls the work with a batch size and shows the reported done count. In fill-slice mode
 * it sizes the next batch to fill the time slice; otherwise it repeats small batches until the
 * slice runs out. When the work reports no more, or the cancel handler stops it, stop() halts the
 * timer and calls finish on a later event-loop turn. inWork_ keeps ticks from nesting, and
 * stopped_ keeps work from running after the end.
 */
#include "ui/process_window.h"

#include "data/batch_pace.h"
#include "data/picture.h"
#include "messages/qt_text.h"
#include "ui/pictures.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace saldora::ui {

// Truncates, so 100 appears only once done reaches total; for example 1 of 3 gives 33, and a total
// of 0 gives 0.
int percentOf(int64_t done, int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    return static_cast<int>(done * 100 / total);
}

ProcessWindow::ProcessWindow(Options options, Work work)
    : Screen("ProcessWindow"), options_(std::move(options)), work_(std::move(work)) {
    setWindowTitle(options_.title);
    setResizable(false);
    setSavesState(false);
    setClosable(false); // "Cancela" and Esc end it, through the caller's rules
    // A batch is never smaller than one record, and batch_ starts from this value.
    if (options_.recordsPerEvent < 1) options_.recordsPerEvent = 1;
    batch_ = options_.recordsPerEvent;

    user_ = new QLabel(options_.userText, this);
    user_->setObjectName("UserString");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("ProgressThermometer");
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(300);
    line_ = new QLabel(this);
    line_->setObjectName("PctText");
    line_->setAlignment(Qt::AlignCenter);
    cancel_ = makeButton(this, "Progress:Cancel", "Cancela");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(user_);
    layout->addWidget(bar_);
    layout->addWidget(line_);
    layout->addWidget(cancel_, 0, Qt::AlignCenter);

    connect(cancel_, &QPushButton::clicked, this, &ProcessWindow::cancel);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &ProcessWindow::cancel);

    onCancel_ = [this] { stop(result::Cancelled); };
    timer_.setInterval(options_.pauseMs);
    connect(&timer_, &QTimer::timeout, this, &ProcessWindow::runEvent);
    show(0);
}

void ProcessWindow::setUserText(const QString& text) {
    user_->setText(text);
}

QString ProcessWindow::userText() const {
    return user_->text();
}

void ProcessWindow::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    // The timer starts at the first showing and never restarts once stopped.
    if (!stopped_ && !timer_.isActive()) timer_.start();
}

QString ProcessWindow::percentLine() const {
    // Formats the number with the "@N3" picture, falling back to a plain number if formatting
    // fails.
    auto number = picture::format("@N3", picture::Value(int64_t{percent_}));
    return (number ? shown(*number) : QString::number(percent_)) + options_.percentText;
}

void ProcessWindow::show(int64_t done) {
    done_ = done;
    const int p = percentOf(done, options_.total);
    // An unchanged percentage skips the redraw, so redraws_ counts only real updates.
    if (p == percent_) return;
    percent_ = p;
    bar_->setValue(p);
    line_->setText(percentLine());
    ++redraws_;
}

// One record per call and a zero slice, so each tick makes exactly one call.
void ProcessWindow::slowDown() {
    options_.recordsPerEvent = 1;
    options_.timeSliceMs = 0;
    options_.fillSlice = false;
}

void ProcessWindow::runEvent() {
    // Skips a tick that arrives while the work is still running or after the end.
    if (inWork_ || stopped_) return; // a message box shown by the work runs its own loop
    inWork_ = true;
    QElapsedTimer slice;
    slice.start();
    Progress p;
    if (options_.fillSlice) {
        p = work_(batch_);
        show(p.done);
        // Sizes the next batch from how long this one took, measured against the time slice.
        batch_ = batchFillingSlice(batch_, slice.elapsed(), options_.timeSliceMs,
                                   options_.recordsPerEvent);
    } else {
        // Runs at least one batch even when the slice is zero.
        do {
            p = work_(options_.recordsPerEvent);
            show(p.done);
        } while (p.more && !stopped_ && slice.elapsed() < options_.timeSliceMs);
    }
    inWork_ = false;
    if (!p.more && !stopped_) {
        line_->setText("Processo Completado");
        stop(result::Completed);
    }
}

void ProcessWindow::cancel() {
    if (stopped_) return;
    // The handler may ask questions: no batch runs while they stand.
    timer_.stop();
    // The handler may end the work through stop(); if it does not, the timer resumes.
    onCancel_();
    if (!stopped_ && isVisible()) timer_.start();
}

void ProcessWindow::stop(int result) {
    if (stopped_) return;
    stopped_ = true;
    timer_.stop();
    // The last line stays up while the event that ended the work returns.
    QTimer::singleShot(0, this, [this, result] { finish(result); });
}

} // namespace saldora::ui
