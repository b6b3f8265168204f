#include "ui/screen.h"

#include "messages/enter_as_tab.h"
#include "messages/screen_font.h"
#include "messages/window_theme.h"
#include "ui/window_state.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace saldora::ui {
namespace {

QPointer<QMdiArea> gWorkspace;
std::function<void(const PopupHelpRequest&)> gPopupHelp;

} // namespace

std::string helpControlName(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith("qt_")) return name.toStdString();
    }
    return window ? window->objectName().toStdString() : std::string();
}

void setWorkspace(QMdiArea* area) {
    gWorkspace = area;
}
QMdiArea* workspace() {
    return gWorkspace;
}

void setPopupHelpHandler(std::function<void(const PopupHelpRequest&)> handler) {
    gPopupHelp = std::move(handler);
}

void Screen::helpKey(bool edit, QWidget* control) {
    if (gPopupHelp)
        gPopupHelp(
            PopupHelpRequest{procedure_, helpControlName(control, this), edit, this, control});
}

Screen::Screen(std::string procedure, QWidget* parent)
    : QWidget(parent), procedure_(std::move(procedure)) {
    setObjectName(QString::fromStdString(procedure_));
    setAttribute(Qt::WA_DeleteOnClose);
}

Screen::~Screen() {
    if (&message_box::currentMessageOptions() == &messageOptions_)
        message_box::setCurrentMessageOptions(nullptr);
    if (!finished_) {
        finished_ = true;
        if (opener_) opener_->childFinished(result_);
    }
}

bool Screen::enterAsTab() const {
    return keys::enterAsTab();
}

void Screen::dress() {
    // Inside the workspace the frame window takes the colours, and the screen the font.
    const auto& theme = message_box::windowTheme();
    message_box::applyWindowTheme(
        *this, theme, subWindow_ ? message_box::Part::FontOnly : message_box::Part::Whole);
    if (subWindow_) message_box::applyWindowTheme(*subWindow_, theme);
    auto& font = message_box::screenFont();
    message_box::loadScreenFont(font);
    message_box::applyScreenFont(*this, font);
}

QWidget* Screen::frameWindow() const {
    return subWindow_ ? static_cast<QWidget*>(subWindow_) : const_cast<Screen*>(this);
}

namespace {
// The close command of a window's system menu and the separator just above it.
void removeCloseCommand(QMenu* menu) {
    if (!menu) return;
    const auto actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->shortcut() != QKeySequence(QKeySequence::Close)) continue;
        menu->removeAction(actions[i]);
        if (i > 0 && actions[i - 1]->isSeparator()) menu->removeAction(actions[i - 1]);
        return;
    }
}

} // namespace

void Screen::setClosable(bool closable) {
    closable_ = closable;
    QWidget* w = frameWindow();
    w->setWindowFlag(Qt::WindowCloseButtonHint, closable);
}

namespace {
// A window grown or shrunk for the screen font, or restored to a size of the user's, never
// smaller than its controls need.
void keepContentsWhole(QWidget* w) {
    if (w->isMaximized() || w->isMinimized()) return;
    const QSize needed = w->minimumSizeHint();
    if (needed.isValid()) w->resize(w->size().expandedTo(needed));
}
} // namespace

void Screen::open() {
    opening_ = true;
    QPointer<Screen> self(this);
    // Every window takes the theme and the screen font as it opens; a size it was designed with
    // grows with the text, so that its lists keep their rows.
    const int designedText = fontMetrics().height();
    dress();
    if (testAttribute(Qt::WA_Resized) && fontMetrics().height() > designedText)
        resize(size() * fontMetrics().height() / designedText);
    qApp->installEventFilter(this);
    WindowState state = readWindowState(procedure_);
    if (maximizedAtFirst_ && !state.stored) state.maximized = true;
    if (QMdiArea* area = ownWindow_ ? nullptr : workspace()) {
        subWindow_ = area->addSubWindow(this);
        dress();
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == subWindow_ && !finished_) becameActive();
        });
        subWindow_->setAttribute(Qt::WA_DeleteOnClose);
        subWindow_->setWindowTitle(windowTitle());
        subWindow_->setWindowIcon(windowIcon());
        subWindow_->installEventFilter(this);
        if (!closable_) {
            // The title bar follows the hints only when told it is customised; the styles draw
            // a close box wherever a window menu is offered, so the window offers none.
            subWindow_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint |
                                       Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
            removeCloseCommand(subWindow_->systemMenu());
        }
        if (!testAttribute(Qt::WA_Resized))
            subWindow_->adjustSize();
        else
            subWindow_->resize(size() + (subWindow_->size() - subWindow_->contentsRect().size()));
        showInState(subWindow_, state, resizable_);
        if (self) keepContentsWhole(subWindow_);
        if (self) area->setActiveSubWindow(subWindow_);
    } else {
        setWindowFlag(Qt::Window, true);
        if (!closable_) setWindowFlag(Qt::WindowCloseButtonHint, false);
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        showInState(this, state, resizable_);
        if (self) keepContentsWhole(this);
        if (self) activateWindow();
    }
    if (!self) return;
    message_box::setCurrentMessageOptions(&messageOptions_);
    opening_ = false;
    // The opening's own work runs from the event loop, never inside the showing above (whose
    // activation may already run code of the screen), and a failure there closes it once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!finished_ && !closeWhenOpened_) {
                opening_ = true;
                opened();
                opening_ = false;
            }
            openedRun_ = true;
            if (closeWhenOpened_) frameWindow()->close();
        },
        Qt::QueuedConnection);
    if (closeWhenOpened_) {
        closeWhenOpened_ = false;
        frameWindow()->close();
    }
}

void Screen::openChild(Screen* child, std::function<void(int)> done) {
    child_ = child;
    childDone_ = std::move(done);
    child->opener_ = this;
    setEnabled(false);
    child->open();
}

void Screen::childFinished(int result) {
    child_ = nullptr;
    setEnabled(true);
    auto done = std::move(childDone_);
    childDone_ = nullptr;
    if (subWindow_ && workspace())
        workspace()->setActiveSubWindow(subWindow_);
    else
        activateWindow();
    message_box::setCurrentMessageOptions(&messageOptions_);
    if (done) done(result);
    // The child's window closes after this; the workspace then gives the focus back to what it
    // remembered of this screen. What the continuation focused keeps it.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        QPointer<QWidget> keep(focus);
        QMetaObject::invokeMethod(
            this,
            [this, keep] {
                if (keep && keep->isEnabled() && !child_ && keep != QApplication::focusWidget())
                    keep->setFocus();
            },
            Qt::QueuedConnection);
    }
}

void Screen::finish(int result) {
    if (finished_) return;
    // A child still open ends first (the frame closing ends every screen).
    if (child_) child_->finish(ui::result::Cancelled);
    result_ = result;
    closable_ = true; // finishing is always allowed
    if (opening_) {
        // The screen's opening is still on the stack: it closes when the opening is over.
        closeWhenOpened_ = true;
        return;
    }
    frameWindow()->close();
}

void Screen::closeEvent(QCloseEvent* event) {
    // A screen with a child open, or one the user may not close, stays.
    if (child_ || (!closable_ && !finished_)) {
        event->ignore();
        if (child_) child_->frameWindow()->activateWindow();
        return;
    }
    if (!finished_) {
        closing();
        if (savesState_) writeWindowState(procedure_, stateOf(frameWindow()), resizable_);
        finished_ = true;
        qApp->removeEventFilter(this);
        emit finished(result_);
        if (opener_) opener_->childFinished(result_);
    }
    event->accept();
}

namespace {
// The screen activated last, with its opener at the time (it may be gone since).
QPointer<Screen> gLastActive;
const Screen* gLastActiveOpener = nullptr;
} // namespace

void Screen::becameActive() {
    message_box::setCurrentMessageOptions(&messageOptions_);
    fromAnotherScreen_ =
        openedRun_ && gLastActive && gLastActive != this && gLastActiveOpener != this;
    gLastActive = this;
    gLastActiveOpener = opener_;
    emit activated();
    fromAnotherScreen_ = false;
}

bool Screen::event(QEvent* e) {
    // A screen in the workspace is activated with its subwindow (the window-wide activation
    // reaches every widget of the frame at once); a screen in a window of its own with that window.
    if (e->type() == QEvent::WindowActivate && !subWindow_) becameActive();
    return QWidget::event(e);
}

bool Screen::eventFilter(QObject* watched, QEvent* e) {
    if (watched == subWindow_ && e->type() == QEvent::Close) {
        // The subwindow's close box: the screen decides.
        if (child_ || (!closable_ && !finished_)) {
            e->ignore();
            return true;
        }
        if (!finished_) {
            QCloseEvent ce;
            closeEvent(&ce);
            if (!ce.isAccepted()) {
                e->ignore();
                return true;
            }
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != this && !isAncestorOf(w)) || !isEnabled()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_F12 && gPopupHelp) {
        // The key's receiver: the focused control, or the one a window's "Ajuda" button names.
        helpKey(key->modifiers() & Qt::ControlModifier, w);
        return true;
    }
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!enter) return false;
    if (keys::enterAsTab()) return keys::handleEnterAsTab(QApplication::focusWidget(), this);
    // Otherwise Enter presses the window's default button, as in any dialog.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QAbstractButton*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QTextEdit*>(focus) || qobject_cast<QAbstractItemView*>(focus))
        return false;
    for (auto* b : findChildren<QPushButton*>())
        if (b->isDefault() && b->isEnabled() && b->isVisible()) {
            b->click();
            return true;
        }
    return false;
}

} // namespace saldora::ui
