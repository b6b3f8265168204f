/*
 * Sets up the embedded web engine's process flags and builds a panel that stacks the web view over
 * a notice label. prepareEmbeddedBrowser must run before the application object exists.
 * BrowserPanel shows the view first and switches to the notice when showNotice is called or when
 * the render process ends abnormally; after that, engineStopped reports true.
 */
#include "browser/embedded_browser.h"

#include <QLabel>
#include <QStackedLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace saldora::browser {

void prepareEmbeddedBrowser() {
    // Only an effective user id of 0 gets the flag. The existing variable is kept and the flag is
    // appended once, so repeated calls or a flag the user already set add nothing.
    if (geteuid() != 0) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--no-sandbox")) return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            flags.isEmpty() ? "--no-sandbox" : flags + " --no-sandbox");
}

BrowserPanel::BrowserPanel(QWidget* parent) : QWidget(parent) {
    stack_ = new QStackedLayout(this);
    view_ = new QWebEngineView(this);
    view_->setObjectName("Browser");
    notice_ = new QLabel(QString::fromUtf8(kBrowserUnavailable), this);
    notice_->setObjectName("LOC:NavegadorIndisponivel");
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setMargin(16);
    stack_->addWidget(view_);
    stack_->addWidget(notice_);
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status == QWebEnginePage::NormalTerminationStatus) return;
                engineStopped_ = true;
                showNotice(QString::fromUtf8(kBrowserUnavailable));
            });
}

// The page goes before the engine's profile does, at the end of the program.
BrowserPanel::~BrowserPanel() {
    delete view_;
}

void BrowserPanel::showNotice(const QString& html) {
    notice_->setText(html);
    stack_->setCurrentWidget(notice_);
}

void BrowserPanel::showPage() {
    stack_->setCurrentWidget(view_);
}

bool BrowserPanel::showingPage() const {
    return stack_->currentWidget() == view_;
}

} // namespace saldora::browser
