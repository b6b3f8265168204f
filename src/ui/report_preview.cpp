/*
 * Shows a report's pages one at a time at a chosen zoom and lets the user pick which pages to
 * print, search their text, save them to a file, or leave. ReportPreview builds the toolbars, the
 * optional page list, the search results and a scroll area holding a PageView; every route to
 * another page goes through showPage, which keeps current_, the spin box, the list row and the
 * print check box in step. toPrint_ holds one print flag per page and is shown as text in the
 * page-list field by redisplayPrinting; found_ and searched_ keep the last search for markFound.
 * Printing fills choice_ with page indexes and copies, then finishes the screen as completed.
 */
#include "ui/report_preview.h"

#include "data/message_service.h"
#include "data/settings_keys.h"
#include "messages/qt_text.h"
#include "reports/page_selection.h"
#include "ui/list_format.h"
#include "ui/pictures.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace saldora::ui {

// The page shown: drawn from the page model at the preview's zoom whenever it is painted.
class PageView : public QWidget {
  public:
    // The page store is held by reference, so it must outlive the view; the picture folder goes to
    // the PagePainter that draws pictures on the page.
    PageView(const report::PageStore& pages, report::PageSize sheet, std::string pictureFolder,
             QWidget* parent)
        : QWidget(parent), pages_(pages), sheet_(sheet), painter_(std::move(pictureFolder)) {
        setObjectName("PageView");
    }
    // The page is fetched again only when the index changes, so a zoom change just resizes and
    // repaints. Sheet sizes are in thousandths of an inch: a width of 8500 at 96 logical dpi and
    // zoom 1.0 gives 8500 * 96 / 1000 = 816 pixels.
    void show(int index, double zoom) {
        if (index != index_) {
            auto page = pages_.page(index);
            // An index the store has no page for leaves an empty page, so only the white sheet is
            // painted.
            page_ = page ? *page : report::Page{};
            index_ = index;
        }
        zoom_ = zoom;
        // The fixed size is what lets the enclosing scroll area show scroll bars once the zoomed
        // sheet outgrows the viewport.
        setFixedSize(static_cast<int>(sheet_.width * dotsPerInch() / 1000.0),
                     static_cast<int>(sheet_.height * dotsPerInch() / 1000.0));
        update();
    }
    // Pixels per inch at the current zoom, used both for sizing and for drawing, so the painted
    // page and the widget size always agree.
    double dotsPerInch() const { return logicalDpiX() * zoom_; }

  protected:
    // White is filled first because the page painter draws only the page's contents onto the
    // widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        painter_.paint(p, page_, dotsPerInch());
    }

  private:
    const report::PageStore& pages_;
    report::PageSize sheet_;
    PagePainter painter_;
    report::Page page_;
    // -1 matches no page, so the first call to show always loads a page.
    int index_ = -1;
    double zoom_ = 1.0;
};

namespace {

constexpr const char* kPageListFormat = "28R(2)|M~Página~@n_6@40R(2)|M~Tamanho~@n_10@";

// SP_CustomBase is the default that means no icon. Tab focus keeps a mouse click from taking focus
// away from the scroll area, which handles the paging keys.
QPushButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& tip,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* b = makeButton(parent, name, text, tip);
    if (icon != QStyle::SP_CustomBase) b->setIcon(parent->style()->standardIcon(icon));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// "Texto|*.TXT|Todos|*.*" -> "Texto (*.TXT);;Todos (*.*)".
QString fileFilter(const std::string& masks) {
    const QStringList parts = QString::fromStdString(masks).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + parts[i + 1] + ")";
    return filters.join(";;");
}

} // namespace

ReportPreview::ReportPreview(const report::PageStore& pages, report::PageSize sheet,
                             report::ReportTexts texts, report::OutputOptions output,
                             std::string pdfName)
    : Screen(std::string(settings::window::previewer1)), pages_(pages), sheet_(sheet),
      texts_(std::move(texts)), output_(std::move(output)), pdfName_(std::move(pdfName)),
      toPrint_(pages.count(), true) {
    setWindowTitle("Previsão do Relatório");
    setMaximizedAtFirst(true); // a page wants all the room there is

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu("&Arquivo");
    file->setToolTipsVisible(true);
    QAction* printAction = file->addAction("&Imprimir");
    printAction->setObjectName("Imprimir");
    printAction->setToolTip("Imprime o relatório");
    QAction* leaveAction = file->addAction("&Sair");
    leaveAction->setObjectName("Sair");
    leaveAction->setToolTip("Sai sem imprimr o relatório");

    auto* printAll =
        toolButton(this, "PrintAll", "Imprime", "Imprime o relatório", QStyle::SP_DialogSaveButton);
    auto* printPage = toolButton(this, "PrintPage", "Página", "Imprime apenas a página mostrada",
                                 QStyle::SP_FileIcon);
    auto* leave = toolButton(this, "Exit", "Sai", "Sai sem imprimir", QStyle::SP_DialogCloseButton);
    auto* first = toolButton(this, "First", {}, "Recupa para a primeira página",
                             QStyle::SP_MediaSkipBackward);
    auto* previous = toolButton(this, "Previous", {}, "Recupera para a página anterior",
                                QStyle::SP_MediaSeekBackward);
    auto* next =
        toolButton(this, "Next", {}, "Avança para a próxima pagina", QStyle::SP_MediaSeekForward);
    auto* last =
        toolButton(this, "Last", {}, "Avança para a última página", QStyle::SP_MediaSkipForward);
    auto* pagePrompt = new QLabel("Pág.:", this);
    pageNumber_ = new QSpinBox(this);
    pageNumber_->setObjectName("PageNumber");
    // The lower bound of 1 keeps the range valid when the store has no pages.
    pageNumber_->setRange(1, std::max(1, pages.count()));
    pageCount_ = new QLabel(QString("/ %1").arg(pages.count()), this);
    auto* showList = toolButton(this, "ShowList", "Lista", "Mostra lista");
    showList->setCheckable(true);
    auto* zoomInButton = toolButton(this, "ZoomIn", "+", "Mais Zoom");
    auto* zoomOutButton = toolButton(this, "ZoomOut", "-", "Menos Zoom");
    auto* width = toolButton(this, "PageWidth", "Largura", "Zoom para a largura da página");
    auto* height = toolButton(this, "PageHeight", "Altura", "Zoom para a altura da página");
    auto* full = toolButton(this, "Zoom100", "100%", "Zoom 100%");
    auto* stepPrompt = new QLabel("+/-:", this);
    zoomStep_ = new QSpinBox(this);
    zoomStep_->setObjectName("ZoomStep");
    zoomStep_->setRange(1, 100);
    zoomStep_->setValue(10);
    zoomStep_->setSuffix("%");

    auto* printListPrompt = new QLabel("Págs. Imprimir:", this);
    printList_ = new QLineEdit(this);
    printList_->setObjectName("PagesToPrint");
    auto* findPrompt = new QLabel("Acha:", this);
    find_ = new QLineEdit(this);
    find_->setObjectName("Find");
    find_->setToolTip("Digite texto a pesquisar");
    auto* searchButton = toolButton(this, "Search", "Pesquisa", {});
    auto* markWith =
        toolButton(this, "MarkWith", "Com", "Marcar todas as páginas com o texto a imprimir");
    auto* markWithout =
        toolButton(this, "MarkWithout", "Sem", "Marcar todas as páginas sem o texto a imprimir");
    auto* copiesPrompt = new QLabel("Cópias:", this);
    copies_ = new QSpinBox(this);
    copies_->setObjectName("Copies");
    copies_->setRange(1, 999);
    printThis_ = new QCheckBox("Imprimir", this);
    printThis_->setObjectName("PrintThisPage");
    printThis_->setToolTip("Selecione Imprimir/Não imprimir esta página");
    auto* savePdf = toolButton(this, "SavePdf", "PDF", "Salva o relatório em PDF");
    auto* saveHtml = toolButton(this, "SaveHtml", "HTML", "Salva o relatório em HTML");
    auto* saveText = toolButton(this, "SaveText", "Texto", "Salva o relatório em texto");

    auto* row1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             printAll, printPage, leave, first, previous, next, last, pagePrompt, pageNumber_,
             pageCount_, showList, zoomInButton, zoomOutButton, width, height, full, stepPrompt,
             zoomStep_})
        row1->addWidget(w);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             printListPrompt, printList_, printThis_, copiesPrompt, copies_, findPrompt, find_,
             searchButton, markWith, markWithout, savePdf, saveHtml, saveText})
        row2->addWidget(w);
    row2->addStretch();

    pageList_ = new QTreeWidget(this);
    pageList_->setObjectName("List2");
    pageList_->setRootIsDecorated(false);
    pageList_->setColumnCount(2);
    // If the saved column layout cannot be parsed, the built-in default is used instead, so format
    // is never empty below.
    auto format =
        parseListFormat(restoreListFormat(settings::preferences::previewer1List2, kPageListFormat));
    if (!format) format = parseListFormat(kPageListFormat);
    const int unit = std::max(1, fontMetrics().averageCharWidth()); // 4 dialog units
    QStringList headers;
    for (const auto& c : *format)
        headers << QString::fromStdString(c.header);
    pageList_->setHeaderLabels(headers);
    // Only the first two columns exist in the tree. Stored widths are in quarter character units:
    // a width of 40 with an average character width of 7 gives 40 * 7 / 4 = 70 pixels.
    for (int i = 0; i < int(format->size()) && i < 2; ++i)
        pageList_->setColumnWidth(i, (*format)[i].width * unit / 4);
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < pages.count(); ++i) {
        // Rows show 1-based page numbers and each page's byte size. The row order matches the page
        // index, which the list's selection handler depends on.
        auto* row = new QTreeWidgetItem(
            {QString::number(i + 1), QString::number(qulonglong(pages.pageBytes(i)))});
        row->setTextAlignment(0, Qt::AlignRight);
        row->setTextAlignment(1, Qt::AlignRight);
        rows << row;
    }
    pageList_->addTopLevelItems(rows);
    pageList_->hide();
    auto* resultsBox = new QWidget(this);
    auto* resultsLayout = new QVBoxLayout(resultsBox);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(new QLabel("Resultados", resultsBox));
    results_ = new QListWidget(resultsBox);
    results_->setObjectName("ITP:FoundPage");
    resultsLayout->addWidget(results_);
    resultsBox->setMaximumWidth(160);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("PreviewArea");
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(pages, sheet, output_.pictureFolder, scroll_);
    scroll_->setWidget(view_);
    // Both the scroll area and its viewport are filtered: key presses arrive at the scroll area,
    // wheel events at the viewport.
    scroll_->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);

    auto* body = new QHBoxLayout;
    body->addWidget(pageList_);
    body->addWidget(scroll_, 1);
    body->addWidget(resultsBox);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(body, 1);

    connect(printAction, &QAction::triggered, this, [this] { print(false); });
    connect(leaveAction, &QAction::triggered, this, [this] { finish(result::Cancelled); });
    connect(printAll, &QPushButton::clicked, this, [this] { print(false); });
    connect(printPage, &QPushButton::clicked, this, [this] { print(true); });
    connect(leave, &QPushButton::clicked, this, [this] { finish(result::Cancelled); });
    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pages_.count() - 1); });
    // The spin box is 1-based and showPage is 0-based.
    connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int n) { showPage(n - 1); });
    connect(showList, &QPushButton::toggled, pageList_, &QWidget::setVisible);
    // The current item is null when the list is cleared, so a null item is ignored.
    connect(pageList_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) showPage(pageList_->indexOfTopLevelItem(item));
    });
    connect(zoomInButton, &QPushButton::clicked, this, &ReportPreview::zoomIn);
    connect(zoomOutButton, &QPushButton::clicked, this, &ReportPreview::zoomOut);
    connect(width, &QPushButton::clicked, this, &ReportPreview::fitWidth);
    connect(height, &QPushButton::clicked, this, &ReportPreview::fitHeight);
    connect(full, &QPushButton::clicked, this, [this] { setZoom(1.0); });
    connect(printList_, &QLineEdit::editingFinished, this, &ReportPreview::pageListEdited);
    connect(printThis_, &QCheckBox::toggled, this, [this](bool on) {
        // The flag is changed and the page-list text rewritten only when the box really differs,
        // so setting the box from code cannot loop back here.
        if (current_ < int(toPrint_.size()) && toPrint_[current_] != on) {
            toPrint_[current_] = on;
            redisplayPrinting();
        }
    });
    connect(searchButton, &QPushButton::clicked, this, &ReportPreview::search);
    connect(find_, &QLineEdit::returnPressed, this, &ReportPreview::search);
    // A row of -1 arrives when the results list is cleared, so rows outside found_ are ignored.
    connect(results_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(found_.size())) showPage(found_[row]);
    });
    connect(markWith, &QPushButton::clicked, this, [this] { markFound(true); });
    connect(markWithout, &QPushButton::clicked, this, [this] { markFound(false); });
    connect(savePdf, &QPushButton::clicked, this, [this] { saveAs("PDF"); });
    connect(saveHtml, &QPushButton::clicked, this, [this] { saveAs("HTM"); });
    connect(saveText, &QPushButton::clicked, this, [this] { saveAs("TXT"); });

    resize(900, 700);
    // The print-list text is filled before the first page is shown, and focus goes to the scroll
    // area so the paging keys work at once.
    redisplayPrinting();
    showPage(0);
    scroll_->setFocus();
}

// Stores the page list's current column widths, turning pixels back into quarter character units:
// 70 pixels at an average character width of 7 gives 70 * 4 / 7 = 40. Integer division truncates,
// so a width can shrink by one unit each time it is saved.
void ReportPreview::closing() {
    auto format =
        parseListFormat(restoreListFormat(settings::preferences::previewer1List2, kPageListFormat));
    // An unreadable saved layout is left as it is rather than overwritten.
    if (!format) return;
    const int unit = std::max(1, fontMetrics().averageCharWidth());
    for (int i = 0; i < int(format->size()) && i < 2; ++i)
        (*format)[i].width = pageList_->columnWidth(i) * 4 / unit;
    saveListFormat(settings::preferences::previewer1List2, writeListFormat(*format),
                   kPageListFormat);
}

void ReportPreview::showPage(int index) {
    // Out-of-range requests from the previous, next and last buttons or keys stop at the first or
    // last page; with no pages the index becomes 0.
    index = std::clamp(index, 0, std::max(0, pages_.count() - 1));
    current_ = index;
    view_->show(index, zoom_);
    {
        // Blocking these signals keeps the spin box and list from calling showPage again, and
        // keeps the check box from changing the page's print flag when it only mirrors it.
        const QSignalBlocker a(pageNumber_), b(pageList_), c(printThis_);
        pageNumber_->setValue(index + 1);
        if (index < pageList_->topLevelItemCount())
            pageList_->setCurrentItem(pageList_->topLevelItem(index));
        printThis_->setChecked(index < int(toPrint_.size()) && toPrint_[index]);
    }
}

void ReportPreview::setZoom(double zoom) {
    // Zoom stays between 5% and 800%, so repeated zoom-out never reaches zero or a negative size.
    zoom_ = std::clamp(zoom, 0.05, 8.0);
    view_->show(current_, zoom_);
}

void ReportPreview::zoomIn() {
    // The step spin box is a percentage added to the zoom factor: at 1.0 with a step of 10%, zoom
    // in gives 1.1.
    setZoom(zoom_ + zoomStep_->value() / 100.0);
}

void ReportPreview::zoomOut() {
    setZoom(zoom_ - zoomStep_->value() / 100.0);
}

void ReportPreview::fitWidth() {
    // Two pixels are held back for the viewport's edge. With 818 pixels of viewport, an 8.5 inch
    // sheet and 96 dpi, the zoom is 816 / (8.5 * 96) = 1.0.
    const int room = scroll_->viewport()->width() - 2;
    const double inches = sheet_.width / 1000.0;
    setZoom(room / (inches * view_->logicalDpiX()));
}

void ReportPreview::fitHeight() {
    const int room = scroll_->viewport()->height() - 2;
    const double inches = sheet_.height / 1000.0;
    setZoom(room / (inches * view_->logicalDpiX()));
}

// Rewrites the page-list field from toPrint_ and sets the check box for the shown page without
// firing its toggled handler.
void ReportPreview::redisplayPrinting() {
    printList_->setText(QString::fromStdString(report::formatPageList(toPrint_)));
    const QSignalBlocker block(printThis_);
    printThis_->setChecked(current_ < int(toPrint_.size()) && toPrint_[current_]);
}

void ReportPreview::pageListEdited() {
    const std::string typedList = printList_->text().toStdString();
    // The typed text is parsed against the page count; on success the whole selection is replaced.
    auto chosen = report::parsePageList(typedList, pages_.count());
    // Unparsable text or text longer than 60 characters is refused: the user is warned, the field
    // is reset to the current selection and keeps focus.
    if (!chosen || typedList.size() > 60) {
        messages().show(Message{"Páginas a imprimir inválidas: escreva números de 1 a " +
                                    std::to_string(pages_.count()) +
                                    " separados por vírgulas, ou faixas como 2-5 (até 60 "
                                    "caracteres).",
                                "Previsão do Relatório", Icon::Exclamation, "", 0});
        redisplayPrinting();
        printList_->setFocus();
        return;
    }
    toPrint_ = *chosen;
    redisplayPrinting();
}

void ReportPreview::search() {
    const std::string text = typed(find_);
    // found_ holds 0-based page indexes, shown in the results list as 1-based "Pág." entries.
    found_ = report::pagesWithText(pages_, text);
    // An empty search text counts as no search, so markFound will not use it.
    searched_ = !text.empty();
    results_->clear();
    for (int page : found_)
        results_->addItem(QString("Pág. %1").arg(page + 1));
    if (!found_.empty()) showPage(found_.front());
}

void ReportPreview::markFound(bool withText) {
    // Runs a search first if none has been done; if the text is still empty nothing is marked.
    if (!searched_) search();
    if (!searched_) return;
    // Replaces the whole print selection: found pages get withText and all others its opposite.
    // With 5 pages and hits on indexes 1 and 3, marking with text prints only pages 2 and 4.
    std::vector<bool> marked(pages_.count(), !withText);
    for (int page : found_)
        marked[page] = withText;
    toPrint_ = marked;
    redisplayPrinting();
}

// Writes every page of the store to path, whatever is marked for printing, and warns with the
// writer's error text on failure. The return value tells whether the file was written.
bool ReportPreview::save(const QString& path) {
    const Status written = report::writeReport(pages_, sheet_, path.toStdString(), output_);
    if (!written) {
        messages().show(Message{"O relatório não foi salvo em " + path.toStdString() + ": " +
                                    written.error().text,
                                "Previsão do Relatório", Icon::Exclamation, "", 0});
        return false;
    }
    return true;
}

void ReportPreview::saveAs(const QString& extension) {
    // The suggested name keeps pdfName_'s base name and swaps the extension, so "rel.pdf" becomes
    // "rel.HTM" for HTML; completeBaseName keeps inner dots, as in "a.b.pdf" to "a.b".
    QString name = QFileInfo(QString::fromStdString(pdfName_)).completeBaseName() + "." + extension;
    QString filter = extension == "TXT"   ? fileFilter(texts_.asciiOutMasks)
                     : extension == "PDF" ? QString("PDF (*.PDF *.pdf)")
                                          : QString("HTML (*.HTM *.htm *.html)");
    auto* dialog =
        new QFileDialog(this, QString::fromStdString(texts_.asciiOutTitle), name, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The dialog is window modal and opened without blocking; it deletes itself on close, and
    // saving happens only when a file is chosen.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { save(path); });
    dialog->open();
}

void ReportPreview::print(bool shownPageOnly) {
    choice_.pages.clear();
    // Printing only the shown page ignores its print flag. Otherwise the marked pages are listed
    // in ascending order.
    if (shownPageOnly)
        choice_.pages.push_back(current_);
    else
        for (int i = 0; i < int(toPrint_.size()); ++i)
            if (toPrint_[i]) choice_.pages.push_back(i);
    choice_.copies = copies_->value();
    // With nothing to print the user is told and the preview stays open, so choice_ is handed on
    // only with at least one page.
    if (choice_.pages.empty()) {
        messages().show(Message{texts_.nothingToPrntText, texts_.nothingToPrntTitle, Icon::None,
                                texts_.buttonOk, 1});
        return;
    }
    finish(result::Completed);
}

// Returns true when the key is a paging key and has been handled, so callers can stop it from
// reaching other widgets.
bool ReportPreview::handleKey(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        showPage(current_ - 1);
        return true;
    case Qt::Key_PageDown:
        showPage(current_ + 1);
        return true;
    case Qt::Key_Home:
        showPage(0);
        return true;
    case Qt::Key_End:
        showPage(pages_.count() - 1);
        return true;
    default:
        return false;
    }
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    // Only keys without modifiers, apart from the keypad flag, page through the report, so keypad
    // Page Up and Page Down also work.
    if (!(event->modifiers() & ~Qt::KeypadModifier) && handleKey(event->key())) return;
    Screen::keyPressEvent(event);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    // Key presses that land on the scroll area would otherwise scroll it; paging keys are taken
    // here and turn pages instead.
    if (watched == scroll_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & ~Qt::KeypadModifier) && handleKey(key->key())) return true;
    }
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        // Ctrl with the wheel zooms by one step in the wheel's direction instead of scrolling.
        if (wheel->modifiers() & Qt::ControlModifier) {
            dy > 0 ? zoomIn() : zoomOut();
            return true;
        }
        // Past the page's edge the wheel turns the page.
        QScrollBar* bar = scroll_->verticalScrollBar();
        // A negative delta scrolls down. At the bottom of a page it moves to the next page and
        // puts the scroll bar at the top, so reading continues from the new page's start.
        if (dy < 0 && bar->value() >= bar->maximum() && current_ + 1 < pages_.count()) {
            showPage(current_ + 1);
            bar->setValue(bar->minimum());
            return true;
        }
        // Scrolling up at the top of a page goes to the previous page and puts the scroll bar at
        // the bottom; on the first or last page the wheel scrolls as usual.
        if (dy > 0 && bar->value() <= bar->minimum() && current_ > 0) {
            showPage(current_ - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

} // namespace saldora::ui
