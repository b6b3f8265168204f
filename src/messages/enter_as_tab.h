#pragma once
// Enter as Tab: while the setting (GLO:EnterTab, kept in the company data) is on, Enter on a
// button presses it, in a multi-line text breaks the line, on a list that is not a drop-down
// presses the window's default button (a list marked with the property "enterMovesNext" moves to
// the next control), elsewhere moves to the next control. Every open window follows the setting
// as it stands at each key.
class QWidget;

namespace saldora::keys {

bool enterAsTab();

// Enter in `window` with the focus on `focus`, the setting being on. True when the key was taken.
bool handleEnterAsTab(QWidget* focus, QWidget* window);

// For a window outside the screen framework (the security windows): its Enter key follows the
// setting from now on.
void followEnterAsTab(QWidget* window);

} // namespace saldora::keys
