/*
 * Shows one page of a table's records in one key's order. Each movement opens a store cursor,
 * seeks from the records already on the page or from an end of the range, and reads just enough
 * accepted records to fill or shift the page. BrowseListModel holds that page for the table view.
 * atStart_ and atEnd_ record whether the page is known to touch either end of the order, and they
 * place the separate scroll bar. Keys, the wheel and viewport resizes reach the movements through
 * the event filter, and every new page passes through showPage. setSource must come before any
 * movement.
 */
#include "ui/browse_list.h"

#include "data/field_text.h"
#include "data/key_values.h"
#include "data/picture.h"
#include "data/text.h"
#include "messages/neat_message.h"
#include "ui/screen.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QWhatsThis>

#include <algorithm>

namespace saldora::ui {

QColor stripeColor() {
    return QColor(147, 201, 255);
}

// Builds a new menu on each call. WA_DeleteOnClose lets it delete itself once dismissed, so
// repeated popups do not pile up as children of owner.
void popupRecordMenu(QWidget* owner, const BrowseList& list, const QPoint& at,
                     const RecordCommands& commands, const QString& whatsThis,
                     const std::function<void(QMenu&)>& more) {
    auto* menu = new QMenu(owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Insert stays enabled on an empty list, since it needs no current record.
    const bool any = !list.isEmpty();
    menu->addAction("F2 Inclui", owner, commands.insert);
    menu->addAction("F4 Altera", owner, commands.change)->setEnabled(any);
    menu->addAction("F6 Exclui", owner, commands.remove)->setEnabled(any);
    menu->addSeparator();
    // Whatever `more` adds lands between the separator and the help entry.
    if (more) more(*menu);
    QWidget* view = list.view();
    menu->addAction("&O que é isto ?", owner,
                    [at, whatsThis, view] { QWhatsThis::showText(at, whatsThis, view); });
    menu->popup(at);
}

// Returning true tells the caller the control was consumed here.
bool moveList(BrowseList& list, int control) {
    switch (control) {
    case nav::Top:
        list.toFirst();
        return true;
    case nav::PageUp:
        list.pageUp();
        return true;
    case nav::Up:
        list.up();
        return true;
    case nav::Down:
        list.down();
        return true;
    case nav::PageDown:
        list.pageDown();
        return true;
    case nav::Bottom:
        list.toLast();
        return true;
    default:
        return false;
    }
}

// A read-only model over the current page only. rows are the records the list last read and
// columns are the specs BrowseList gave it; it never reads the store itself.
class BrowseListModel : public QAbstractTableModel {
  public:
    std::vector<store::Record> rows;
    std::vector<BrowseColumn> columns;

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows.size()); }
    int columnCount(const QModelIndex& = {}) const override {
        return static_cast<int>(columns.size());
    }

    // There is no bounds check: this relies on the view asking only for indexes inside rowCount
    // and columnCount.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto& column = columns[index.column()];
        const auto& record = rows[index.row()];
        switch (role) {
        case Qt::DisplayRole: {
            std::string text;
            // A computed column's text goes through its picture. When format yields nothing, the
            // raw text is shown unformatted.
            if (column.text) {
                std::string value = column.text(record);
                auto shown = picture::format(column.picture, picture::Value(value));
                text = shown ? *shown : value;
            } else {
                // A field column formats the stored value through the picture. If that fails, it
                // falls back to the record's own text for the field.
                const auto& field = record.table().fields[column.field];
                auto shown = picture::format(column.picture,
                                             store::toPictureValue(field, record[column.field]));
                text = shown ? *shown : record.text(column.field);
            }
            // For centred text, only the part from the first non-space onward goes through
            // fixed::clip. An all-blank value becomes empty instead of reaching substr with npos.
            if (column.alignment & Qt::AlignLeft)
                text = std::string(fixed::clip(text));
            else if (column.alignment & Qt::AlignHCenter) {
                size_t a = text.find_first_not_of(' ');
                text = a == std::string::npos ? std::string()
                                              : std::string(fixed::clip(text.substr(a)));
            }
            // The column text is cp1252, so it is converted to UTF-8 before it becomes a QString.
            QString s = QString::fromStdString(cp1252::toUtf8(text));
            // The indent is in dialog units and four of them make one space, e.g. an indent of 12
            // prepends 3 spaces. It applies to left-aligned columns only.
            if ((column.alignment & Qt::AlignLeft) && column.indent > 0)
                s.prepend(QString(column.indent / 4, ' '));
            return s;
        }
        case Qt::TextAlignmentRole:
            // Every cell is centred vertically, whatever horizontal alignment the column asked
            // for.
            return static_cast<int>(column.alignment | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // A column with its own background keeps it; the others are striped on rows 1, 3,
            // 5 … of the page.
            if (column.background.isValid()) return column.background;
            if (index.row() % 2 == 0) return stripeColor();
            return {};
        case Qt::ForegroundRole:
            if (column.foreground.isValid()) return column.foreground;
            return {};
        default:
            return {};
        }
    }

    // Only horizontal display headers have text; the vertical header is hidden by BrowseList.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return columns[section].header;
        return {};
    }

    // The reset drops every index, the current one included, which is why showPage sets the
    // current row again afterwards.
    void reset(std::vector<store::Record> r) {
        beginResetModel();
        rows = std::move(r);
        endResetModel();
    }
    void setColumns(std::vector<BrowseColumn> c) {
        beginResetModel();
        columns = std::move(c);
        endResetModel();
    }
};

// The view's own vertical scroll bar is off because the model never holds more than one page.
// scroll_ beside it stands for the place in the whole order instead.
BrowseList::BrowseList(QWidget* parent) : QWidget(parent), model_(new BrowseListModel) {
    view_ = new QTableView(this);
    view_->setObjectName("list");
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setStretchLastSection(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTabKeyNavigation(false);
    view_->setWordWrap(false);
    // A fixed row height of font height + 6 lets pageSize find the row count by plain division.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    // The view itself gets key and font events; resize and wheel events arrive on its viewport, so
    // both are filtered.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    // The range 0..100 is only a scale for the three positions updateScrollBar uses.
    scroll_->setRange(0, 100);
    scroll_->setPageStep(10);
    connect(scroll_, &QScrollBar::actionTriggered, this, &BrowseList::scrollBarAction);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(scroll_);
    setFocusProxy(view_);
    connect(view_, &QTableView::doubleClicked, this, [this] { emit activated(); });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit currentChanged(); });
}

// model_ has no QObject parent, so the list deletes it itself.
BrowseList::~BrowseList() {
    delete model_;
}

// Only stores the source and reads nothing. A movement such as toFirst must follow before the page
// shows any rows.
void BrowseList::setSource(store::Database* db, const store::Table* table, const store::Key* key,
                           std::vector<store::Value> range) {
    db_ = db;
    table_ = table;
    key_ = key;
    range_ = std::move(range);
}

// The page is read again from the start of the new order, since the old page's neighbours mean
// nothing in it.
void BrowseList::setKey(const store::Key* key) {
    key_ = key;
    toFirst();
}

// The page is not re-read here; an empty function makes accepts pass every record.
void BrowseList::setFilter(std::function<bool(const store::Record&)> accept) {
    filter_ = std::move(accept);
}

// Widths are converted from dialog units in the current font. columnUnit_ remembers that font's
// unit so eventFilter can rescale the widths when the font changes.
void BrowseList::setColumns(std::vector<BrowseColumn> columns) {
    columns_ = std::move(columns);
    model_->setColumns(columns_);
    const auto units = message_box::DialogUnits::of(view_->font());
    columnUnit_ = units.baseX;
    for (size_t i = 0; i < columns_.size(); ++i)
        view_->setColumnWidth(static_cast<int>(i), units.x(columns_[i].width));
}

// For example, a 200 px viewport with 20 px rows gives 10. The result is never below 1, even
// before layout when the height is 0.
int BrowseList::pageSize() const {
    int rowHeight = view_->verticalHeader()->defaultSectionSize();
    int height = view_->viewport()->height();
    return std::max(1, height / std::max(1, rowHeight));
}

bool BrowseList::accepts(const store::Record& r) const {
    return !filter_ || filter_(r);
}

// Rejected records are skipped without counting, so a strict filter may read many records for one
// page. Reading stops at the end of the order, at the first record outside range_, or at an error.
// range_ matches leading key components, so the records in range sit together and one mismatch
// ends them. readError_ is cleared on entry, so it reflects only the latest read.
std::vector<store::Record> BrowseList::read(store::Cursor& c, int n, bool forward) {
    std::vector<store::Record> out;
    readError_.reset();
    while (static_cast<int>(out.size()) < n) {
        // A false result is a read error, while a result holding no record is the end of the
        // order.
        auto r = forward ? c.next() : c.previous();
        if (!r) {
            readError_ = r.error();
            emit readFailed(r.error());
            break;
        }
        if (!r->has_value()) break;
        if (!range_.empty() && store::compareKeyPrefix(*table_, *key_, **r, range_) != 0) break;
        if (accepts(**r)) out.push_back(std::move(**r));
    }
    return out;
}

// The highlight is clamped, e.g. 12 on a 5-row page becomes 4. emptinessChanged fires only when
// emptiness flips. currentChanged always fires, because a reset model can keep the same row number
// while showing another record.
void BrowseList::showPage(std::vector<store::Record> rows, int highlight) {
    model_->reset(std::move(rows));
    int n = model_->rowCount();
    if (n > 0) setCurrentRow(std::clamp(highlight, 0, n - 1));
    bool empty = n == 0;
    if (empty != wasEmpty_) {
        wasEmpty_ = empty;
        emit emptinessChanged(empty);
    }
    updateScrollBar();
    emit currentChanged();
}

void BrowseList::toFirst() {
    if (!db_) return;
    store::Cursor c(*db_, *table_, *key_);
    c.seekAtOrAfter(range_);
    auto rows = read(c, pageSize(), true);
    atStart_ = true;
    // A short read means the order ended within this page, e.g. 7 rows with pageSize 10 sets
    // atEnd_.
    atEnd_ = static_cast<int>(rows.size()) < pageSize();
    showPage(std::move(rows), 0);
}

void BrowseList::toLast() {
    if (!db_) return;
    store::Cursor c(*db_, *table_, *key_);
    // Reading backward from the end of the range yields the last record first, hence the reverse
    // into ascending order.
    c.seekAtOrBefore(range_);
    auto rows = read(c, pageSize(), false);
    std::reverse(rows.begin(), rows.end());
    atEnd_ = true;
    atStart_ = static_cast<int>(rows.size()) < pageSize();
    int last = static_cast<int>(rows.size()) - 1;
    showPage(std::move(rows), last);
}

// The following page is read onward from the last shown record; the highlight keeps its row number
// on the new page.
void BrowseList::pageDown() {
    const auto& rows = model_->rows;
    if (rows.empty()) return;
    int row = currentRow();
    store::Cursor c(*db_, *table_, *key_);
    c.seekTo(rows.back());
    auto next = read(c, pageSize(), true);
    // Nothing follows, so only the highlight moves to the bottom row.
    if (next.empty()) {
        setCurrentRow(static_cast<int>(rows.size()) - 1);
        return;
    }
    if (static_cast<int>(next.size()) < pageSize()) { // the last page, full
        toLast();
        return;
    }
    atStart_ = false;
    showPage(std::move(next), row);
}

// Reads backward from the first shown record, so the nearest record comes first and must be
// reversed before display.
void BrowseList::pageUp() {
    const auto& rows = model_->rows;
    if (rows.empty()) return;
    int row = currentRow();
    store::Cursor c(*db_, *table_, *key_);
    c.seekTo(rows.front());
    auto before = read(c, pageSize(), false);
    if (before.empty()) {
        setCurrentRow(0);
        return;
    }
    // Too few records remain before this page to fill one, so the first page is rebuilt from the
    // start of the range instead.
    if (static_cast<int>(before.size()) < pageSize()) {
        toFirst();
        return;
    }
    std::reverse(before.begin(), before.end());
    atEnd_ = false;
    showPage(std::move(before), row);
}

// Works on a copy of the rows, because showPage hands the list to the model, replacing the page
// the reference would point into.
void BrowseList::down() {
    auto rows = model_->rows;
    if (rows.empty()) return;
    int row = currentRow();
    if (row + 1 < static_cast<int>(rows.size())) {
        setCurrentRow(row + 1);
        return;
    }
    store::Cursor c(*db_, *table_, *key_);
    c.seekTo(rows.back());
    // At the bottom row the page scrolls by one: one more record is appended and the top one
    // dropped.
    auto next = read(c, 1, true);
    if (next.empty()) {
        // There is no next record, so the highlight stays put and only the scroll bar moves to the
        // bottom.
        atEnd_ = true;
        updateScrollBar();
        return;
    }
    rows.push_back(std::move(next.front()));
    // A page shorter than pageSize, e.g. after the view grew, simply gains the row without
    // dropping one.
    if (static_cast<int>(rows.size()) > pageSize()) rows.erase(rows.begin());
    atStart_ = false;
    showPage(std::move(rows), static_cast<int>(rows.size()) - 1);
}

void BrowseList::up() {
    auto rows = model_->rows;
    if (rows.empty()) return;
    int row = currentRow();
    if (row > 0) {
        setCurrentRow(row - 1);
        return;
    }
    store::Cursor c(*db_, *table_, *key_);
    c.seekTo(rows.front());
    auto before = read(c, 1, false);
    if (before.empty()) {
        atStart_ = true;
        updateScrollBar();
        return;
    }
    rows.insert(rows.begin(), std::move(before.front()));
    // Mirrors down: the new record goes on top and the bottom row is dropped only when the page
    // overflows.
    if (static_cast<int>(rows.size()) > pageSize()) rows.pop_back();
    atEnd_ = false;
    showPage(std::move(rows), 0);
}

// Fills the page from `first` on; when the rest of the order cannot fill a page, the page ends
// with the last record instead. The highlight goes to `keep` when it is on the page, else to
// `first`.
void BrowseList::fillFrom(const std::optional<store::Record>& first,
                          const std::optional<store::Record>& keep) {
    // Looks for `keep` first, then `first`, by store position, and falls back to `otherwise` when
    // neither is on the page.
    auto rowOf = [&](const std::vector<store::Record>& rows, int otherwise) {
        for (const auto* wanted : {&keep, &first})
            if (*wanted)
                for (size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].position == (*wanted)->position) return static_cast<int>(i);
        return otherwise;
    };
    store::Cursor c(*db_, *table_, *key_);
    std::vector<store::Record> rows;
    // With no `first`, rows stays empty and the last page of the range is shown.
    if (first) {
        rows.push_back(*first);
        c.seekTo(*first);
        // One fewer than a page, because `first` already fills the top row.
        auto more = read(c, pageSize() - 1, true);
        rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
    }
    if (static_cast<int>(rows.size()) < pageSize()) {
        // Not a full page: the last page, with the wanted record highlighted.
        store::Cursor back(*db_, *table_, *key_);
        // The last page is read again from the end of the range rather than topped up, so it ends
        // exactly at the final record.
        back.seekAtOrBefore(range_);
        auto last = read(back, pageSize(), false);
        std::reverse(last.begin(), last.end());
        int at = rowOf(last, static_cast<int>(last.size()) - 1);
        atEnd_ = true;
        // atStart_ is set only when the whole range fits on one page.
        atStart_ = static_cast<int>(last.size()) < pageSize();
        showPage(std::move(last), at);
        return;
    }
    atEnd_ = false;
    atStart_ = false;
    int at = rowOf(rows, 0);
    showPage(std::move(rows), at);
}

void BrowseList::locate(const std::vector<store::Value>& prefix) {
    if (!db_) return;
    // The seek target is range_ followed by the components of `prefix` beyond the range's length.
    // For example, range {A} and prefix {X, 5} give {A, 5}, so the fixed range always wins.
    std::vector<store::Value> at = range_;
    for (size_t i = range_.size(); i < prefix.size(); ++i)
        at.push_back(prefix[i]);
    if (range_.empty()) at = prefix;
    store::Cursor c(*db_, *table_, *key_);
    c.seekAtOrAfter(at);
    // The read applies the range and the filter, so the record found is one the list can show. If
    // none remains past the target, the last page is shown.
    auto found = read(c, 1, true);
    if (found.empty())
        toLast();
    else
        fillFrom(found.front(), std::nullopt);
}

void BrowseList::locateRecord(const store::Record& record) {
    if (!db_) return;
    // The record itself when it still stands, else the next one in the order.
    store::Cursor c(*db_, *table_, *key_);
    c.seekTo(record);
    // Steps back one record and then reads forward from there. This yields the record itself while
    // it exists, or else the record that now follows its place. Without a predecessor, the forward
    // read starts at the beginning of the range.
    auto before = read(c, 1, false);
    store::Cursor from(*db_, *table_, *key_);
    if (before.empty())
        from.seekAtOrAfter(range_);
    else
        from.seekTo(before.front());
    auto found = read(from, 1, true);
    if (found.empty()) {
        toLast();
        return;
    }
    fillFrom(found.front(), std::nullopt);
}

// An empty page is simply filled from the start.
void BrowseList::refresh() {
    const auto& rows = model_->rows;
    if (rows.empty()) {
        toFirst();
        return;
    }
    int row = currentRow();
    store::Record first = rows.front();
    // currentRow can be -1 with no selection; the top row stands in then.
    store::Record highlighted = rows[std::max(0, row)];
    store::Cursor c(*db_, *table_, *key_);
    c.seekTo(first);
    // As in locateRecord, a step back before the old first record, then a forward read, restarts
    // the page at that record or at its successor if it was removed.
    auto before = read(c, 1, false);
    store::Cursor from(*db_, *table_, *key_);
    if (before.empty())
        from.seekAtOrAfter(range_);
    else
        from.seekTo(before.front());
    auto page = read(from, pageSize(), true);
    // A short page means records were removed near the end; locateRecord shows the last page with
    // the old highlight or its successor.
    if (static_cast<int>(page.size()) < pageSize()) {
        locateRecord(highlighted);
        return;
    }
    // If the highlighted record is no longer on the page, the highlight keeps its old row number.
    int at = row;
    for (size_t i = 0; i < page.size(); ++i)
        if (page[i].position == highlighted.position) at = static_cast<int>(i);
    showPage(std::move(page), at);
}

std::optional<store::Record> BrowseList::current() const {
    int row = currentRow();
    // Empty when nothing is current, since an invalid index reports row -1.
    if (row < 0 || row >= static_cast<int>(model_->rows.size())) return std::nullopt;
    return model_->rows[row];
}

int BrowseList::currentRow() const {
    return view_->selectionModel() ? view_->selectionModel()->currentIndex().row() : -1;
}

// Out-of-range rows are ignored. Both the current index (which drives currentChanged) and the row
// selection are set.
void BrowseList::setCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    view_->setCurrentIndex(model_->index(row, 0));
    view_->selectRow(row);
}

const std::vector<store::Record>& BrowseList::page() const {
    return model_->rows;
}

// The inverse of the conversion in setColumns, taken in the current font, so user-resized widths
// come back in dialog units.
std::vector<int> BrowseList::columnWidthsInUnits() const {
    const auto units = message_box::DialogUnits::of(view_->font());
    std::vector<int> out;
    for (size_t i = 0; i < columns_.size(); ++i)
        out.push_back(units.unitsOfX(view_->columnWidth(static_cast<int>(i))));
    return out;
}
bool BrowseList::isEmpty() const {
    return model_->rows.empty();
}

// Signals are blocked so that setting the value emits nothing. The thumb shows only three places:
// top at the start, bottom at the end and the middle otherwise, not a proportional position.
void BrowseList::updateScrollBar() {
    QSignalBlocker block(scroll_);
    if (atStart_ && atEnd_)
        scroll_->setValue(0);
    else if (atStart_)
        scroll_->setValue(0);
    else if (atEnd_)
        scroll_->setValue(scroll_->maximum());
    else
        scroll_->setValue(scroll_->maximum() / 2);
}

// Each slider action becomes a movement of the page, and the thumb is then put back to where the
// page stands.
void BrowseList::scrollBarAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        down();
        break;
    case QAbstractSlider::SliderSingleStepSub:
        up();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pageDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pageUp();
        break;
    case QAbstractSlider::SliderToMinimum:
        toFirst();
        break;
    case QAbstractSlider::SliderToMaximum:
        toLast();
        break;
    case QAbstractSlider::SliderMove: {
        // A drag acts only when it reaches either end; anything between is undone by the
        // updateScrollBar call below.
        int v = scroll_->sliderPosition();
        if (v <= scroll_->minimum())
            toFirst();
        else if (v >= scroll_->maximum())
            toLast();
        break;
    }
    default:
        break;
    }
    updateScrollBar();
}

bool BrowseList::eventFilter(QObject* watched, QEvent* e) {
    // columnUnit_ > 0 means setColumns has already sized the columns at least once.
    if (watched == view_ && e->type() == QEvent::FontChange && columnUnit_ > 0) {
        // A larger or smaller screen font: the columns grow or shrink with their text, the
        // widths the user gave them kept in proportion.
        const int unit = message_box::DialogUnits::of(view_->font()).baseX;
        if (unit > 0 && unit != columnUnit_)
            for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
                view_->setColumnWidth(i, view_->columnWidth(i) * unit / columnUnit_);
        columnUnit_ = unit;
        // Not consumed, so the view still handles the font change itself.
        return false;
    }
    if (watched == view_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt and Ctrl combinations are passed on, so shortcuts still reach the window.
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
        // The navigation keys are consumed so the view's own navigation never moves within or off
        // the page.
        switch (k->key()) {
        case Qt::Key_Down:
            down();
            return true;
        case Qt::Key_Up:
            up();
            return true;
        case Qt::Key_PageDown:
            pageDown();
            return true;
        case Qt::Key_PageUp:
            pageUp();
            return true;
        case Qt::Key_Home:
            toFirst();
            return true;
        case Qt::Key_End:
            toLast();
            return true;
        default:
            return false;
        }
    }
    // A taller list holds more rows: the page is read again from its first record once the rows'
    // own area has its new size (the list's resize comes before it).
    if (watched == view_->viewport() && e->type() == QEvent::Resize && db_ &&
        !model_->rows.empty()) {
        // The page is re-read only when its row count no longer matches. The current record is
        // passed as `keep` so the highlight stays on it.
        if (static_cast<int>(model_->rows.size()) != pageSize())
            fillFrom(model_->rows.front(), current());
        return false;
    }
    if (watched == view_->viewport() && e->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(e);
        // Each wheel event moves a single row whatever its delta; a negative y delta scrolls down.
        if (w->angleDelta().y() < 0)
            down();
        else
            up();
        return true;
    }
    return false;
}

} // namespace saldora::ui
