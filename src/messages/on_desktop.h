#pragma once
// Every window of the program, once open, lies inside the space it lives in: the visible desktop
// of the screen it lands on (the screen less its panels and task bars), or the area of the
// workspace that holds it. A window is placed by its outer rectangle, frame included, as the
// user sees it: never by the rectangle inside its frame.
#include <QRect>

class QWidget;

namespace saldora::desktop {

// Where a window whose outer rectangle is `window` goes inside `space`: moved back over every
// edge it crosses; when it is bigger than the space, shrunk to it if the user may resize it, or
// else put at the space's top-left corner so that its title and its first controls show.
QRect insideSpace(const QRect& window, const QRect& space, bool resizable);

// The visible desktop of the screen a window's outer rectangle lands on: the screen it overlaps
// most, or the primary screen when it overlaps none.
QRect visibleDesktopFor(const QRect& window);

// Moves (and, if it may, shrinks) a window inside `space`, in the coordinates of its parent.
void keepInside(QWidget* window, const QRect& space, bool resizable);
// The same inside the space the window lives in: its parent's area, or the visible desktop.
void keepInPlace(QWidget* window, bool resizable);

} // namespace saldora::desktop
