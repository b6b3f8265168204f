/*
 * Builds one record's form from a RecordFormSpec: a page with a form layout per tab, then for each
 * field a label, a line entry or a box of radio buttons. The widgets are kept in editors_ and
 * groups_ at the field's own index, so index i always addresses spec_.fields[i]. The record is
 * held twice: buffer_ takes what the entries read, and copy_ keeps the record as it was opened and
 * goes to the save beside it. OK runs beforeAccept, read, validate and the save in that order, and
 * the save's outcome decides whether the form closes, shows the stored record again or keeps the
 * focus. The last record each procedure saved is kept in one map for the whole process, which the
 * history key reads.
 */
#include "ui/record_form.h"
#include "messages/qt_text.h"

#include "data/field_text.h"
#include "data/ini.h"
#include "data/picture.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "ui/auto_entry.h"
#include "ui/entry_check.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace saldora::ui {
namespace {

// Built on first use and shared by every form in the process: one record per procedure name,
// replaced on each save that completes.
std::map<std::string, store::Record>& histories() {
    static std::map<std::string, store::Record> h;
    return h;
}

} // namespace

// Any request other than Insert, Change and View (a Select, say) keeps the design's own title.
QString formCaption(Request request, const QString& designTitle) {
    switch (request) {
    case Request::Insert:
        return "Registo será incluido";
    case Request::Change:
        return "Registro será alterado";
    case Request::View:
        return "Visualiza Registro";
    default:
        return designTitle;
    }
}

// An empty string means the control gets no tip. An insert offers only Insert and Down, both as
// "save and insert another". A change offers a tip for each move. Every other request gets none.
QString saveAndMoveTip(Request request, int control) {
    if (request == Request::Insert)
        return control == nav::Insert || control == nav::Down ? "Grava registro e inclui outro"
                                                              : QString();
    if (request != Request::Change) return {};
    switch (control) {
    case nav::Bottom:
        return "Grava alterações e vai para o último registro";
    case nav::Top:
        return "Grava alterações e vai para o primeiro registro";
    case nav::PageDown:
        return "Grava alterações e avança uma página";
    case nav::PageUp:
        return "Grava alerações e recua uma página";
    case nav::Down:
        return "Grava alterações e vai para o próximo registro";
    case nav::Up:
        return "Grava alterações e vai para o registro anterior";
    case nav::Insert:
        return "Grava este registro e inclui um novo";
    default:
        return {};
    }
}

// Returns a copy, or nullopt until a form of this procedure has saved during the run.
std::optional<store::Record> RecordForm::history(const std::string& procedure) {
    auto it = histories().find(procedure);
    if (it == histories().end()) return std::nullopt;
    return it->second;
}

// copy_ is initialised from buffer_, which works because buffer_ is declared first. Without a
// record, both start as a blank record of the table.
RecordForm::RecordForm(RecordFormSpec design, Request request, std::optional<store::Record> record)
    : Screen(design.procedure), spec_(std::move(design)), request_(request),
      buffer_(record ? *record : store::Record(*spec_.table)), copy_(buffer_) {
    setWindowTitle(formCaption(request_, spec_.title));
    setResizable(false);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("CurrentTab");
    // One layout per tab, in tab order, so that a field's tab index picks its layout.
    std::vector<QFormLayout*> forms;
    for (const FormTab& t : spec_.tabs) {
        auto* page = new QWidget(tabs_);
        page->setObjectName(QString::fromStdString(t.objectName));
        auto* form = new QFormLayout(page);
        if (!t.heading.isEmpty()) {
            auto* heading = new QLabel(t.heading, page);
            heading->setFont(QFont("Times New Roman", 12, QFont::Bold));
            form->addRow(heading);
        }
        tabs_->addTab(page, t.text);
        forms.push_back(form);
    }
    for (const FormField& f : spec_.fields) {
        // A tab index past the last tab puts the field on the last tab: with two tabs, tab 5 lands
        // on tab 1.
        const int tab = std::clamp(f.tab, 0, static_cast<int>(forms.size()) - 1);
        QWidget* page = tabs_->widget(tab);
        QFormLayout* form = forms[tab];
        // Each of the three branches pushes exactly one widget and one group (or null). This keeps
        // editors_ and groups_ aligned with spec_.fields, which showField, read, bound and
        // firstEntry all index by.
        if (f.isNote()) {
            auto* label = new QLabel(f.note, page);
            label->setObjectName(QString::fromStdString(f.control));
            form->addRow(label);
            editors_.push_back(label);
            groups_.push_back(nullptr);
        } else if (f.choices.empty()) {
            auto* e = new QLineEdit(page);
            e->setObjectName(QString::fromStdString(f.control));
            auto width = picture::width(f.picture);
            const int field = spec_.table->fieldIndex(f.control);
            // The picture's width comes first; a picture without one falls back to the field's
            // text capacity. A control naming no field keeps QLineEdit's own maximum, which the
            // fifty-character cap below then limits.
            if (width.ok())
                e->setMaxLength(*width);
            else if (field >= 0)
                e->setMaxLength(spec_.table->fields[field].textCapacity());
            // Wide enough for what the picture shows (up to fifty characters).
            const int chars = std::min(e->maxLength(), 50);
            // For a picture eight characters wide, the entry is at least eight average character
            // widths plus 12 pixels.
            e->setMinimumWidth(e->fontMetrics().averageCharWidth() * chars + 12);
            e->setToolTip(f.tip);
            e->setStatusTip(f.status);
            if (f.upperCase) keepUpperCase(e);
            // A fixed value is shown but can never be typed over. A View request makes every entry
            // read-only.
            e->setReadOnly(request_ == Request::View || f.fixedValue);
            if (f.autoEntry) auto_entry::attach(e, spec_.procedure, f.control);
            applyPicture(e, f.picture);
            form->addRow(f.prompt, e);
            editors_.push_back(e);
            groups_.push_back(nullptr);
        } else {
            auto* box = new QGroupBox(f.prompt, page);
            box->setObjectName(QString::fromStdString(f.control));
            box->setToolTip(f.tip);
            box->setStatusTip(f.status);
            auto* group = new QButtonGroup(box);
            auto* boxLayout = new QHBoxLayout(box);
            int n = 0;
            for (const auto& [value, text] : f.choices) {
                auto* radio = new QRadioButton(text, box);
                // The radio buttons are numbered from 1, so the second choice of "TAB1:CODMOV" is
                // named "TAB1:CODMOV:Radio2". The stored value rides on the "value" property,
                // which showField compares and read writes back.
                radio->setObjectName(QString::fromStdString(f.control) + ":Radio" +
                                     QString::number(++n));
                radio->setProperty("value", QString::fromStdString(value));
                radio->setEnabled(request_ != Request::View);
                group->addButton(radio);
                boxLayout->addWidget(radio);
            }
            form->addRow(f.choicePrompt, box);
            editors_.push_back(box);
            groups_.push_back(group);
        }
    }

    auto* ok = makeButton(this, "OK", "OK", "Grava e Fecha a Tela", "ok.ico");
    auto* cancel = makeButton(this, "Cancel", "&Cancela", "Cancela Esta Operação", "cancela.ico");
    auto* help = makeButton(this, "Help", "&Ajuda", "Ajuda desta Tela", "Ajuda.ico");
    // OK is the default button, so Enter in an entry submits the form. In View there is nothing to
    // save, so OK is disabled.
    cancel->setFocusPolicy(Qt::ClickFocus); // left out of the Tab order
    ok->setDefault(true);
    ok->setEnabled(request_ != Request::View);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(result::Cancelled); });
    // Help is sent as an F12 press to the focused widget, falling back to the form, so it reaches
    // whatever answers F12 there.
    connect(help, &QPushButton::clicked, this, [this] {
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        QApplication::sendEvent(target, &f12);
    });
    // The entries are filled before the tab is chosen and the focus set.
    show(buffer_);

    // The tab the form was left on, with the focus on its first field.
    int tab = 0;
    if (!spec_.tabKey.empty())
        tab = static_cast<int>(ini::readNumber(settings::kvelt::file,
                                               settings::preferences::section, spec_.tabKey, 0));
    // A stored index from a design that had more tabs lands on the last tab.
    tabs_->setCurrentIndex(std::clamp(tab, 0, tabs_->count() - 1));
    colourTabs();
    // Recolours on each tab change, so the caption colour always follows the selected tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { colourTabs(); });
    if (QWidget* first = firstEntry(tabs_->currentIndex())) first->setFocus();
}

// Only the first show sets the focus. It is queued so it runs after activation, which would
// otherwise take the focus back. It checks isFinished in case the form closed before the queued
// call ran.
void RecordForm::showEvent(QShowEvent* e) {
    Screen::showEvent(e);
    // The window takes the focus as it is activated: the first field of the tab gets it then.
    if (shown_) return;
    shown_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QWidget* first = firstEntry(tabs_->currentIndex()); first && !isFinished())
                focusField(first);
        },
        Qt::QueuedConnection);
}

void RecordForm::colourTabs() {
    // An invalid colour leaves the style's colours alone. Otherwise the selected tab takes the
    // colour and the others get an invalid QColor, which returns them to the palette's text
    // colour.
    if (!spec_.selectedTabText.isValid()) return;
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->tabBar()->setTabTextColor(i, i == tabs_->currentIndex() ? spec_.selectedTabText
                                                                       : QColor());
}

void RecordForm::closing() {
    // The tab index goes back to the preferences file under tabKey; a failed write is ignored.
    if (!spec_.tabKey.empty())
        (void)ini::write(settings::kvelt::file, settings::preferences::section, spec_.tabKey,
                         std::to_string(tabs_->currentIndex()));
}

bool RecordForm::bound(size_t i) const {
    const FormField& f = spec_.fields[i];
    // A note, a fixed value or a control that names no field of the table is never read into the
    // record.
    return !f.isNote() && !f.fixedValue && spec_.table->fieldIndex(f.control) >= 0;
}

// Notes are skipped. With fields on tabs 0, 0 and 1, tab 1 gives the third editor, while tab 2
// gives the first. The result is null only when every field is a note.
QWidget* RecordForm::firstEntry(int tab) const {
    QWidget* first = nullptr;
    for (size_t i = 0; i < spec_.fields.size(); ++i) {
        if (spec_.fields[i].isNote()) continue;
        if (spec_.fields[i].tab == tab) return editors_[i];
        if (!first) first = editors_[i];
    }
    return first;
}

void RecordForm::focusField(QWidget* editor) {
    if (!editor) return;
    // Switches to the tab holding the editor, so a refused entry on a hidden tab becomes visible.
    // Selecting all the text lets typing replace it.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(editor)) tabs_->setCurrentIndex(i);
    editor->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
}

QLineEdit* RecordForm::entry(const std::string& control) const {
    // Searches the form's whole widget tree by object name; null when no QLineEdit has that name.
    return findChild<QLineEdit*>(QString::fromStdString(control));
}

void RecordForm::show(const store::Record& r) {
    for (size_t i = 0; i < spec_.fields.size(); ++i)
        showField(i, r);
}

void RecordForm::showField(size_t i, const store::Record& r) {
    const FormField& f = spec_.fields[i];
    if (f.isNote()) return;
    // A fixed value goes through the same picture as typed text. If converting or formatting it
    // fails, the entry shows nothing.
    if (f.fixedValue) {
        std::string text;
        if (auto plain = cp1252::fromUtf8(*f.fixedValue))
            if (auto formatted = picture::formatPlain(f.picture, *plain))
                text = fixed::clip(*formatted);
        auto* e = static_cast<QLineEdit*>(editors_[i]);
        e->setText(shown(text));
        e->setCursorPosition(0);
        return;
    }
    const int field = spec_.table->fieldIndex(f.control);
    // A control that names no field of the table shows nothing.
    if (field < 0) return;
    const store::Field& def = spec_.table->fields[field];
    if (auto* e = qobject_cast<QLineEdit*>(editors_[i])) {
        auto text = picture::format(f.picture, store::toPictureValue(def, r[field]));
        // When the picture cannot format the value, the record's own text is shown instead.
        e->setText(shown(text ? std::string(fixed::clip(*text)) : r.text(field)));
        e->setCursorPosition(0);
    } else if (groups_[i]) {
        // The button whose "value" equals the field's plain text gets checked.
        const std::string value = store::plainText(def, r[field]);
        for (auto* b : groups_[i]->buttons())
            b->setChecked(b->property("value").toString().toStdString() == value);
    }
}

bool RecordForm::read() {
    for (size_t i = 0; i < spec_.fields.size(); ++i) {
        const FormField& fixed = spec_.fields[i];
        // Fixed values are handled before the bound check, because bound rejects them. A value
        // that fails to convert is skipped without a refusal.
        if (const int field = spec_.table->fieldIndex(fixed.control);
            fixed.fixedValue && field >= 0) {
            // A fixed value goes into the record whatever the entry shows.
            if (auto value = store::fromPlainText(spec_.table->fields[field], *fixed.fixedValue))
                (void)buffer_.set(field, *value);
            continue;
        }
        if (!bound(i)) continue;
        const FormField& f = spec_.fields[i];
        const int field = spec_.table->fieldIndex(f.control);
        const store::Field& def = spec_.table->fields[field];
        if (auto* e = qobject_cast<QLineEdit*>(editors_[i])) {
            auto refuse = [&](const std::string& reason) {
                refuseEntry(e, reason);
                focusField(e); // on its own tab
                return false;
            };
            // Read through the picture first: a pattern shows more characters than it stores.
            auto bytes = cp1252::fromUtf8(pictureText(e).toStdString());
            // The checks run in this order: conversion to the file's code page, the picture, the
            // required rule, the field's own conversion, then the buffer. Fields before a refused
            // one have already been written into buffer_.
            if (!bytes) return refuse(bytes.error().text);
            auto typed = picture::readPlain(f.picture, fixed::clip(*bytes));
            if (!typed) return refuse(typed.error().text);
            // The required check sees the text after the picture has read it, so a pattern's
            // literal characters do not count as typed.
            if (!f.required.isEmpty() && typed->empty()) return refuse(f.required.toStdString());
            // fromPlainText refuses what is too long for the field.
            auto value = store::fromPlainText(def, cp1252::toUtf8(*typed));
            if (!value) return refuse(value.error().text);
            if (!buffer_.set(field, *value)) return refuse("Valor inválido.");
        } else if (groups_[i]) {
            // A choice nobody made keeps the value the record had.
            if (auto* checked = groups_[i]->checkedButton())
                if (auto value = store::fromPlainText(
                        def, checked->property("value").toString().toStdString()))
                    (void)buffer_.set(field, *value);
        }
    }
    return true;
}

void RecordForm::accept(int navigation) {
    // Viewing closes as Completed without reading or saving anything.
    if (request_ == Request::View) {
        finish(result::Completed);
        return;
    }
    // A false from a hook stops the steps after it. Hooks run in this order: beforeAccept, read,
    // validate, then the save.
    if (spec_.beforeAccept && !spec_.beforeAccept(*this, navigation)) return;
    if (!read()) return;
    if (spec_.validate && !spec_.validate(buffer_)) return;
    // Names a duplicate key for the save's warning, falling back to the key's own name.
    auto describe = [this](const std::string& key) {
        auto it = spec_.keyDescriptions.find(key);
        return it == spec_.keyDescriptions.end() ? key : it->second;
    };
    const SaveOutcome saved = spec_.save ? spec_.save(request_, buffer_, copy_)
                                         : saveRecord(*spec_.file, request_, buffer_, copy_, describe);
    switch (saved) {
    case SaveOutcome::Completed:
        // The history and the remembered entries change only on a completed save. navigation_ is
        // set only here, so a cancelled or refused form answers no navigation.
        histories().insert_or_assign(spec_.procedure, buffer_);
        auto_entry::rememberEntries(this);
        if (spec_.completed) spec_.completed(buffer_);
        navigation_ = navigation;
        finish(result::Completed);
        break;
    case SaveOutcome::Closed:
        finish(result::Cancelled);
        break;
    case SaveOutcome::ShowStored:
        // The save has stored the record and the form stays open. copy_ becomes the stored record,
        // so the next OK compares against it.
        copy_ = buffer_;
        show(buffer_);
        break;
    case SaveOutcome::Stay:
        // The focus goes to the first field of the first tab, not of the current tab.
        focusField(firstEntry());
        break;
    }
}

void RecordForm::fillFromHistory() {
    if (request_ == Request::View) return;
    // Before this form has saved anything in the run, the history is a blank record.
    const store::Record last = history(spec_.procedure).value_or(store::Record(*spec_.table));
    QWidget* focus = QApplication::focusWidget();
    for (size_t i = 0; i < editors_.size(); ++i) {
        // The focused widget may be the entry itself or a radio button inside a choice box. Only
        // the first editor that is or contains it is filled, and only when it is bound.
        if (focus != editors_[i] && !editors_[i]->isAncestorOf(focus)) continue;
        if (bound(i)) showField(i, last);
        return;
    }
}

QString RecordForm::navigationTip(int control) const {
    return spec_.navigationTip ? spec_.navigationTip(request_, control) : QString();
}

bool RecordForm::takesNavigation(int control) const {
    // With a spec tip function, a move is taken only when it yields a tip, and History and Help
    // fall through to the rules below. Viewing refuses History and Insert and takes every other
    // control. Otherwise only the listed controls are taken.
    if (spec_.navigationTip && control != nav::History && control != nav::Help)
        return !spec_.navigationTip(request_, control).isEmpty();
    if (request_ == Request::View) return control == nav::History ? false : control != nav::Insert;
    switch (control) {
    case nav::History:
    case nav::Help:
    case nav::Top:
    case nav::PageUp:
    case nav::Up:
    case nav::Down:
    case nav::PageDown:
    case nav::Bottom:
    case nav::Insert:
        return true;
    default:
        return false;
    }
}

void RecordForm::navigate(int control) {
    if (control == nav::History) {
        fillFromHistory();
        return;
    }
    if (control == nav::Help) {
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : this,
                                &f12);
        return;
    }
    // Save and move on: the browse moves (or inserts again) and calls the form for the record.
    accept(control);
}

bool RecordForm::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only key presses to widgets inside this form count, and not while the form is disabled
    // (under a child window).
    if (e->type() == QEvent::KeyPress && w && isAncestorOf(w) && isEnabled()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The field history key: Shift pressed while Ctrl is held.
        if (k->key() == Qt::Key_Shift && (k->modifiers() & Qt::ControlModifier)) {
            fillFromHistory();
            return true;
        }
    }
    return Screen::eventFilter(watched, e);
}

} // namespace saldora::ui
