#include "messages/on_desktop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace saldora::desktop {
namespace {

// One axis: a window from `start` of `length` inside a space from `from` of `room`.
void fit(int& start, int& length, int from, int room, bool resizable) {
    if (length > room) {
        if (resizable) length = room;
        start = from;
        return;
    }
    if (start + length > from + room) start = from + room - length;
    if (start < from) start = from;
}

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// A window the window manager has not framed yet has no known outer rectangle: it is placed
// again, once, as soon as its frame is known (by its first painting, at the latest, as the
// window manager shows a window only once it has framed it).
class PlaceWhenFramed : public QObject {
  public:
    PlaceWhenFramed(QWidget* window, bool resizable) : QObject(window), resizable_(resizable) {
        setObjectName(kName);
        window->installEventFilter(this);
    }
    static constexpr const char* kName = "placeWhenFramed";
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = static_cast<QWidget*>(watched);
        const auto type = event->type();
        if (type == QEvent::Hide) {
            done(w);
        } else if ((type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize ||
                    type == QEvent::WindowActivate) &&
                   framed(w)) {
            done(w);
            keepInside(w, visibleDesktopFor(w->frameGeometry()), resizable_);
        }
        return false;
    }
    void done(QWidget* w) {
        w->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }
    static bool framed(const QWidget* w) { return w->frameGeometry() != w->geometry(); }

  private:
    bool resizable_;
};

} // namespace

QRect insideSpace(const QRect& window, const QRect& space, bool resizable) {
    if (space.isEmpty()) return window;
    int x = window.x(), y = window.y(), width = window.width(), height = window.height();
    fit(x, width, space.x(), space.width(), resizable);
    fit(y, height, space.y(), space.height(), resizable);
    return QRect(x, y, width, height);
}

QRect visibleDesktopFor(const QRect& window) {
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 most = 0;
    for (QScreen* s : QGuiApplication::screens())
        if (qint64 o = overlap(window, s->geometry()); o > most) {
            most = o;
            best = s;
        }
    return best ? best->availableGeometry() : QRect();
}

void keepInside(QWidget* w, const QRect& space, bool resizable) {
    if (space.isEmpty()) return;
    const QRect outer = w->frameGeometry();
    QRect target = insideSpace(outer, space, resizable);
    if (target.size() != outer.size()) {
        // The frame keeps its thickness: the window inside it gives up what the frame must.
        w->resize(w->size() - (outer.size() - target.size()));
        // A window that cannot be made as small as that goes to the top-left corner.
        target = insideSpace(QRect(target.topLeft(), w->frameGeometry().size()), space, false);
    }
    if (target.topLeft() != outer.topLeft()) w->move(target.topLeft());
}

void keepInPlace(QWidget* w, bool resizable) {
    if (w->isWindow()) {
        keepInside(w, visibleDesktopFor(w->frameGeometry()), resizable);
        if (!PlaceWhenFramed::framed(w) && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            !w->findChild<QObject*>(PlaceWhenFramed::kName, Qt::FindDirectChildrenOnly))
            new PlaceWhenFramed(w, resizable);
    } else if (QWidget* parent = w->parentWidget())
        keepInside(w, parent->rect(), resizable);
}

} // namespace saldora::desktop
