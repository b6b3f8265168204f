#include "platform/window_animation.h"

#include <QGuiApplication>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace saldora::platform {
namespace {

std::optional<bool> gAnimations;

bool animates() {
    return gAnimations ? *gAnimations : QGuiApplication::platformName() != "offscreen";
}

// The window at `share` (0 to 1) of its size, about the same centre. Position and size are read
// and set the one way throughout (pos() and move(), size() and resize()), so that the window
// ends exactly where it started however the window manager frames it.
void scaleAbout(QWidget* w, QPoint pos, QSize size, qreal share) {
    const QSize least = w->minimumSize();
    const QSize now(std::max(least.width(), qRound(size.width() * share)),
                    std::max(least.height(), qRound(size.height() * share)));
    w->resize(now);
    w->move(pos + QPoint((size.width() - now.width()) / 2, (size.height() - now.height()) / 2));
}

constexpr const char* kAnimation = "windowAnimation";

void animate(QWidget* w, int ms, qreal from, qreal to, std::function<void()> done) {
    QPoint pos = w->pos();
    QSize size = w->size();
    // A window that closes while it is still growing goes from where it will rest, not from
    // where the growing has got to.
    if (auto* running = w->findChild<QVariantAnimation*>(kAnimation, Qt::FindDirectChildrenOnly)) {
        pos = running->property("restingPos").toPoint();
        size = running->property("restingSize").toSize();
        running->setObjectName(QString());
        running->stop();
    }
    auto* a = new QVariantAnimation(w);
    a->setObjectName(kAnimation);
    a->setProperty("restingPos", pos);
    a->setProperty("restingSize", size);
    a->setDuration(ms);
    a->setStartValue(from);
    a->setEndValue(to);
    QObject::connect(a, &QVariantAnimation::valueChanged, w,
                     [w, pos, size](const QVariant& v) { scaleAbout(w, pos, size, v.toReal()); });
    // Whatever the steps did, the window is left where and as big as it was.
    QObject::connect(a, &QVariantAnimation::finished, w, [w, a, pos, size, done] {
        a->setObjectName(QString());
        w->resize(size);
        w->move(pos);
        if (done) done();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void growOpen(QWidget* w, int ms) {
    if (!animates()) return;
    animate(w, ms, 0.0, 1.0, {});
}

void shrinkClosed(QWidget* w, int ms, std::function<void()> done) {
    if (!animates() || !w->isVisible()) {
        done();
        return;
    }
    animate(w, ms, 1.0, 0.0, std::move(done));
}

void setWindowAnimations(bool on) {
    gAnimations = on;
}

} // namespace saldora::platform
