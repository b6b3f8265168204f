/*
 * Makes Enter act as Tab in windows. handleEnterAsTab decides, from the focused widget, whether
 * Enter clicks a button, is left to the widget, presses the default button or moves the focus.
 * EnterAsTabFilter catches the Enter key presses of one window's controls and passes them to it,
 * and followEnterAsTab attaches one filter to a window. The setting is read again at each key
 * press.
 */
#include "messages/enter_as_tab.h"

#include "data/globals.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace saldora::keys {

bool enterAsTab() {
    return globals().enterTab == 1;
}

bool handleEnterAsTab(QWidget* focus, QWidget* window) {
    if (!focus) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(focus)) {
        b->click();
        return true;
    }
    if (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) return false;
    // Finds the first combo box among the focus and its parents. While its drop-down is open,
    // Enter is left to choose an item.
    for (QWidget* p = focus; p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p)) {
            if (static_cast<QComboBox*>(p)->view()->isVisible()) return false; // its drop-down
            break;
        }
    if (auto* list = qobject_cast<QAbstractItemView*>(focus)) {
        if (!list->property("enterMovesNext").toBool()) {
            // Clicks the first enabled default push button in the window. With none, the key is
            // not taken and the list handles Enter itself.
            for (auto* b : window->findChildren<QPushButton*>())
                if (b->isDefault() && b->isEnabled()) {
                    b->click();
                    return true;
                }
            return false;
        }
    }
    // Skips hidden, disabled and non-tab-focus widgets, and stops after going round to the focus
    // itself. Enter counts as taken even when nothing else can take the focus.
    QWidget* next = focus->nextInFocusChain();
    while (next && next != focus &&
           !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    if (next) next->setFocus(Qt::TabFocusReason);
    return true;
}

namespace {

// Watches the keys of one window's controls.
class EnterAsTabFilter : public QObject {
  public:
    // With the window as parent, Qt deletes the filter with the window.
    explicit EnterAsTabFilter(QWidget* window) : QObject(window), window_(window) {
        // Only controls that exist at this point are watched; controls created later are not.
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !enterAsTab()) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // Ctrl+Enter and Alt+Enter pass through unchanged; Shift does not stop the handling.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!enter) return false;
        return handleEnterAsTab(qobject_cast<QWidget*>(watched), window_);
    }

  private:
    QWidget* window_;
};

} // namespace

void followEnterAsTab(QWidget* window) {
    new EnterAsTabFilter(window);
}

} // namespace saldora::keys
