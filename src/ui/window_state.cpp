/*
 * Reads and writes a window's placement in KVELT.INI and puts a widget into a placement.
 * readWindowState turns the section's strings into a WindowState, treating blank or unparsable
 * numbers as absent. writeWindowState writes the whole section in one call, blanking the position
 * and size that do not apply. stateOf takes the placement from a live widget, and showInState
 * applies one through applyState and then keeps a normal window inside its space before showing
 * it.
 */
#include "ui/window_state.h"

#include "data/ini.h"
#include "data/settings_keys.h"
#include "messages/on_desktop.h"

#include <QWidget>

#include <cstdlib>

namespace saldora::ui {
namespace ws = settings::window_state;

namespace {
// Takes the leading decimal number, so "120px" reads as 120; a blank value, or one with no digits
// at its start, returns false and leaves out unchanged.
bool readInt(std::string_view section, std::string_view key, int& out) {
    std::string v = ini::read(settings::kvelt::file, section, key, "");
    if (v.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (end == v.c_str()) return false;
    out = static_cast<int>(n);
    return true;
}
} // namespace

WindowState readWindowState(std::string_view section) {
    const auto& file = settings::kvelt::file;
    WindowState s;
    const std::string maximize = ini::read(file, section, ws::maximize, "");
    // A stored state always has a Maximize value, so its presence marks a window that has left its
    // state before.
    s.stored = !maximize.empty();
    s.maximized = maximize == ws::yes;
    s.minimized = ini::read(file, section, ws::minimize, ws::no) == ws::yes;
    // Both coordinates must read, and && skips y when x fails. A width or height of zero or less
    // counts as no size, so the window keeps its own.
    s.hasPosition = readInt(section, ws::xPos, s.x) && readInt(section, ws::yPos, s.y);
    s.hasSize = readInt(section, ws::width, s.width) && readInt(section, ws::height, s.height) &&
                s.width > 0 && s.height > 0;
    return s;
}

void writeWindowState(std::string_view section, const WindowState& s, bool resizable) {
    const auto& file = settings::kvelt::file;
    const bool normal = !s.maximized && !s.minimized;
    // Empty text for a value that does not apply. A maximised window writes Maximize=Yes with
    // blank XPos to Height; a normal window that cannot be resized writes its position with blank
    // Width and Height, which read back as no size.
    auto number = [&](bool show, int v) { return show ? std::to_string(v) : std::string(); };
    // One writing of the file for the whole state: every window writes it as it closes.
    (void)ini::write(file, section,
                     {{ws::maximize, std::string(s.maximized ? ws::yes : ws::no)},
                      {ws::minimize, std::string(s.minimized ? ws::yes : ws::no)},
                      {ws::xPos, number(normal, s.x)},
                      {ws::yPos, number(normal, s.y)},
                      {ws::width, number(normal && resizable, s.width)},
                      {ws::height, number(normal && resizable, s.height)}});
}

WindowState stateOf(const QWidget* w) {
    WindowState s;
    s.maximized = w->isMaximized();
    s.minimized = w->isMinimized();
    // For a top-level window normalGeometry() is its restored geometry even while maximised; an
    // invalid one falls back to the current geometry.
    QRect g = w->isWindow() ? w->normalGeometry() : w->geometry();
    if (!g.isValid()) g = w->geometry();
    s.hasPosition = s.hasSize = true;
    QPoint pos = w->pos(); // of the frame, as the user sees it
    s.x = pos.x();
    s.y = pos.y();
    s.width = g.width();
    s.height = g.height();
    return s;
}

void applyState(QWidget* w, const WindowState& s, bool resizable) {
    // The size is set before the position. Maximised is tested first, so it wins over minimised; a
    // normal window is not shown here.
    if (resizable && s.hasSize) w->resize(s.width, s.height);
    if (s.hasPosition) w->move(s.x, s.y);
    if (s.maximized)
        w->showMaximized();
    else if (s.minimized)
        w->showMinimized();
}

void showInState(QWidget* w, const WindowState& s, bool resizable) {
    applyState(w, s, resizable);
    // applyState has already shown a maximised or minimised window.
    if (s.maximized || s.minimized) return;
    // Placed before it shows, while a position given is still that of its frame, whatever frame
    // the window manager gives it.
    desktop::keepInPlace(w, resizable);
    w->show();
}

} // namespace saldora::ui
