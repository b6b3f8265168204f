/*
 * Builds the fixed-size launcher window: a column of buttons over a painted background, the
 * embedded browser panel beside it, and wiring from each button to a file start or a web page. The
 * browser area moves from Loading to Page or Notice. The load finishing or the patience timer
 * firing drives the move. setArea shows the page or the offline notice and emits areaFilled. The
 * page is requested on the turn of the event loop after the first show.
 */
#include "launcher/launcher_window.h"

#include "browser/embedded_browser.h"
#include "data/file_names.h"
#include "launcher/start_rules.h"
#include "platform/programs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace saldora::launcher {
namespace {

QString picture(const std::string& folder, std::string_view name) {
    return QString::fromStdString(file_names::resolveIn(folder, name));
}

// Builds the notice HTML: a bold title and an optional paragraph, each decoded from UTF-8 and
// HTML-escaped, in dark blue.
QString notice(const char* title, const char* text = nullptr) {
    QString html = QString("<div style=\"color:#1c3d5e\"><p style=\"font-size:13pt\"><b>%1</b></p>")
                       .arg(QString::fromUtf8(title).toHtmlEscaped());
    if (text) html += QString("<p>%1</p>").arg(QString::fromUtf8(text).toHtmlEscaped());
    return html + "</div>";
}

} // namespace

LauncherWindow::LauncherWindow(std::string folder, Addresses addresses)
    : folder_(std::move(folder)), addresses_(std::move(addresses)) {
    setWindowTitle("Saldora - Vexa");
    setWindowIcon(QIcon(picture(folder_, "menu_kvelt.ico")));
    setObjectName("MenuKvelt");
    setFont(QFont("MS Sans Serif", 9));
    // A missing picture leaves a null pixmap, which paintEvent replaces with a plain fill.
    background_ = QPixmap(picture(folder_, "Fundo_menu.jpg"));
    setFixedSize(800, 520);

    // In window order.
    auto* leave = button("BMTCLOSE", "Saída", {});
    auto* site = button("VEXASITE", QString::fromStdString(shownAddress(addresses_.site)), {});
    site->setFlat(true);
    site->setCursor(Qt::PointingHandCursor);
    site->setStyleSheet("QPushButton { color: #ffffff; text-decoration: underline; border: none;"
                        " font-weight: normal; } QPushButton:hover { color: #ffe27a; }");
    auto* program = button("BUTTON1", "Acesso ao Sistema", "Chama o programa para utilização");
    auto* manual =
        button("BUTTON4", "Manual do Sistema", "Explicações detalhadas sobre o programa");
    auto* videos =
        button("BUTTON5", "Vídeos aula", "Diversos vídeos explicativos das rotinas do sistema");
    auto* opinion =
        button("BUTTON7", "Opinião",
               "Dê a sua opinião sobre o sistema. Nos ajude a melhorar nossos programas.");
    auto* info = button("BUTTON8", "Informações", "Informações que você deveria saber");
    auto* network = button("BUTTON9", "Instalar em Rede", "Como instalar nossos programas em rede");
    panel_ = new browser::BrowserPanel(this);
    panel_->setObjectName("URL");
    panel_->notice()->setAutoFillBackground(true);
    panel_->notice()->setStyleSheet("QLabel { background: #fbfcfe; }");
    // With engine error pages off, a failed load leaves no page of the engine's own; the
    // loadFinished handler puts the offline notice there instead.
    panel_->view()->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    auto* prompt = new QLabel("Notificação ...", this);
    prompt->setObjectName("PROMPT1");
    prompt->setFont(QFont("Microsoft Sans Serif", 10, QFont::Bold));
    prompt->setStyleSheet("QLabel { color: #ffffff; }");
    // The loading notice fills the area at once, before any request is made.
    panel_->showNotice(notice(kLoadingNotice));

    // The column of buttons below the name drawn in the background; the announcement beside it.
    auto* column = new QVBoxLayout;
    column->setSpacing(9);
    column->addSpacing(150);
    for (QPushButton* b : {program, manual, videos, opinion, info, network})
        column->addWidget(b);
    column->addStretch(1);
    column->addWidget(leave);
    column->addSpacing(6);
    column->addWidget(site);
    auto* area = new QVBoxLayout;
    area->setSpacing(4);
    area->addWidget(prompt);
    area->addWidget(panel_, 1);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(28, 20, 20, 16);
    layout->setHorizontalSpacing(30);
    layout->addLayout(column, 0, 0);
    layout->addLayout(area, 0, 1);
    layout->setColumnMinimumWidth(0, 200);
    layout->setColumnStretch(1, 1);

    // Closing the window ends app.exec in runLauncher.
    connect(leave, &QPushButton::clicked, this, &QWidget::close);
    connect(site, &QPushButton::clicked, this, [this] { platform::openWebPage(addresses_.site); });
    connect(program, &QPushButton::clicked, this, [this] { startFile(kProgram); });
    connect(manual, &QPushButton::clicked, this, [this] { startFile(kTutorial); });
    connect(videos, &QPushButton::clicked, this,
            [this] { platform::openWebPage(addresses_.videos); });
    connect(opinion, &QPushButton::clicked, this, [this] { startFile(kOpinion); });
    connect(info, &QPushButton::clicked, this, [this] { startFile(kInformation); });
    connect(network, &QPushButton::clicked, this,
            [this] { platform::openWebPage(addresses_.network); });

    patience_.setSingleShot(true);
    patience_.setInterval(kPatienceMs);
    // Acts only while still Loading, so it never replaces a page already shown. Example: the page
    // arrives at 2000 ms; at 1500 ms the notice appears, and at 2000 ms loadFinished(true) puts
    // the page in its place.
    connect(&patience_, &QTimer::timeout, this, [this] {
        if (area_ == Area::Loading) setArea(Area::Notice);
    });
    // A success always shows the page. A failure shows the notice unless a page is already shown,
    // so a later failing load leaves the page in place.
    connect(panel_->view(), &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            setArea(Area::Page);
        else if (area_ != Area::Page)
            setArea(Area::Notice);
    });
}

QPushButton* LauncherWindow::button(const char* name, const QString& text, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    if (!tip.isEmpty()) b->setToolTip(tip);
    b->setFont(QFont("Microsoft Sans Serif", 9, QFont::Bold));
    b->setMinimumHeight(34);
    b->setAutoDefault(false);
    return b;
}

// Nothing is said when nothing starts; the window stays as it is, ready for the next button.
void LauncherWindow::startFile(std::string_view command) {
    (void)launcher::startFile(folder_, command);
    raise();
    activateWindow();
}

// The page is asked for once the window stands, so the window does not wait for the engine.
void LauncherWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent runs on every show, including a restore after minimising; the page is requested
    // only once.
    if (loadStarted_) return;
    loadStarted_ = true;
    // A zero-delay single shot runs after the show event has been handled, once the window is on
    // screen.
    QTimer::singleShot(0, this, &LauncherWindow::loadAnnouncement);
}

void LauncherWindow::loadAnnouncement() {
    // The patience interval counts from the request.
    patience_.start();
    panel_->view()->load(QUrl(QString::fromStdString(addresses_.announcement)));
}

void LauncherWindow::setArea(Area area) {
    // When the panel reports its engine stopped, its current content is left and no offline notice
    // replaces it.
    if (area == Area::Page)
        panel_->showPage();
    else if (!panel_->engineStopped())
        panel_->showNotice(notice(kOfflineTitle, kOfflineText));
    // areaFilled fires when Loading is first left and on every Page; a later move to Notice is
    // silent. Example: Loading to Notice emits Notice, then Notice to Page emits Page.
    const bool first = area_ == Area::Loading;
    area_ = area;
    if (first || area == Area::Page) emit areaFilled(area);
}

void LauncherWindow::paintEvent(QPaintEvent*) {
    // The background is scaled to the whole window on every paint; without a picture the window
    // gets a solid blue.
    QPainter p(this);
    if (background_.isNull())
        p.fillRect(rect(), QColor(18, 70, 120));
    else
        p.drawPixmap(rect(), background_);
}

} // namespace saldora::launcher
