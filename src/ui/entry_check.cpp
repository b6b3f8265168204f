/*
 * Checks what a line edit holds before the program takes it. refuseEntry is the common way out of
 * every check: it beeps, shows the reason, and returns the focus to the entry with its text
 * selected so it can be retyped. acceptText converts the text to cp1252 and measures it against
 * the field. applyPicture either gives a pattern an input mask or, through onAccepted, reads the
 * text back when the entry is accepted. onAccepted decides from where the focus went whether
 * editingFinished counts as acceptance, and a flag shared by the connection's calls keeps a
 * refusal's own message from starting the check again.
 */
#include "ui/entry_check.h"

#include "data/message_service.h"
#include "data/picture.h"
#include "data/text.h"
#include "messages/qt_text.h"
#include "ui/screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <optional>

namespace saldora::ui {

void refuseEntry(QLineEdit* entry, const std::string& reason) {
    QApplication::beep();
    messages().show(Message::withButtons(reason, "Atenção", Icon::Exclamation, button::Ok));
    entry->setFocus();
    entry->selectAll();
}

std::optional<std::string> acceptText(QLineEdit* entry, const store::Field& field) {
    // A conversion failure is tested before the length, so text that cp1252 cannot hold is refused
    // with the converter's own reason.
    auto bytes = cp1252::fromUtf8(entry->text().toStdString());
    if (!bytes) {
        refuseEntry(entry, bytes.error().text);
        return std::nullopt;
    }
    std::string value(fixed::clip(*bytes));
    // Measured after clipping, in cp1252 bytes: with a capacity of 10, a 12-character text is
    // refused with a message naming 12 and 10.
    if (static_cast<int>(value.size()) > field.textCapacity()) {
        refuseEntry(entry, "O texto tem " + std::to_string(value.size()) +
                               " caracteres; este campo aceita no máximo " +
                               std::to_string(field.textCapacity()) + ".");
        return std::nullopt;
    }
    return value;
}

namespace {

// The window an entry belongs to: its screen, or its top-level window.
QWidget* windowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<Screen*>(p) || p->isWindow()) return p;
    return w->window();
}

// The buttons that close a window or explain it without taking what was typed.
bool leavesUnchecked(const QWidget* w) {
    if (!qobject_cast<const QAbstractButton*>(w)) return false;
    const QString name = w->objectName().toLower();
    return name.startsWith("cancel") || name == "help" || name == "ajuda" || name == "close";
}

} // namespace

void onAccepted(QLineEdit* entry, std::function<void()> accepted) {
    // Shared by every run of the connection's lambda, so one run can see that another is still in
    // progress.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(entry, &QLineEdit::editingFinished, entry, [entry, accepted, busy] {
        // A message shown from here takes the focus, which may report the entry as left again.
        if (*busy) return;
        QWidget* window = windowOf(entry);
        QWidget* to = QApplication::focusWidget();
        // A disabled window or a read-only entry accepts nothing, as when the window disables
        // itself while one of its dialogs is open.
        if (!window->isEnabled() || entry->isReadOnly()) return;
        // Focus still on the entry means Enter was pressed; otherwise only a move to another
        // widget inside the same window counts.
        if (to != entry) {
            if (!to || !window->isAncestorOf(to)) return;
            if (leavesUnchecked(to)) return;
        }
        *busy = true;
        accepted();
        *busy = false;
    });
}

namespace {

// The input mask of a pattern: a digit (or a blank) in each position, the literals fixed.
QString patternMask(const std::string& pattern) {
    QString mask;
    for (char c : pattern) {
        // Each '#' or '<' becomes a required digit '0', and literals the mask syntax would read as
        // rules are escaped; "#####-###" gives "00000-000; ".
        if (c == '#' || c == '<') {
            mask += '0';
        } else {
            if (QString(">!<AaNnXx90Dd#HhBb\\[]{}").contains(QChar(c))) mask += '\\';
            mask += shown(std::string(1, c));
        }
    }
    return mask + "; "; // blank positions show as blanks
}

} // namespace

void keepUpperCase(QLineEdit* entry) {
    QObject::connect(entry, &QLineEdit::textEdited, entry, [entry](const QString& t) {
        // setText leaves the cursor at the end and clears the modified flag, so both are put back;
        // setText does not emit textEdited, so this does not run again.
        const int at = entry->cursorPosition();
        entry->setText(t.toUpper());
        entry->setCursorPosition(at);
        entry->setModified(true); // still typed by the user
    });
}

QString pictureText(const QLineEdit* entry) {
    // With a mask, displayText keeps the literals and shows each empty position as a blank, which
    // the picture needs to read the positions.
    return entry->inputMask().isEmpty() ? entry->text() : entry->displayText();
}

void applyPicture(QLineEdit* entry, const std::string& pictureText_) {
    auto p = picture::parse(pictureText_);
    // A picture that does not parse leaves the entry without any checks.
    if (!p) return;
    if (p->kind == picture::Kind::Pattern) {
        entry->setInputMask(patternMask(p->pattern));
        return;
    }
    // Text pictures are only checked; numbers, dates and times are also rewritten in their
    // picture's form.
    const bool reshow = p->kind != picture::Kind::Text;
    onAccepted(entry, [entry, pictureText_, reshow] {
        auto bytes = cp1252::fromUtf8(entry->text().toStdString());
        if (!bytes) return refuseEntry(entry, bytes.error().text);
        auto plain = picture::readPlain(pictureText_, fixed::clip(*bytes));
        if (!plain) return refuseEntry(entry, plain.error().text);
        if (!reshow) return;
        if (auto text = picture::formatPlain(pictureText_, *plain)) {
            // setText clears the modified flag, so the flag is carried over and the reformat
            // neither counts as an edit by the user nor hides one.
            const bool modified = entry->isModified();
            entry->setText(shown(*text));
            entry->setModified(modified);
        }
    });
}

} // namespace saldora::ui
