#pragma once
// Menu styles: the look of the frame's menu bar and menus, chosen by name in "&X-Estilos de Menu"
// and kept in MENUTHEME.INI. Each name is a small table of colours and gradients from which a
// style sheet is drawn; "OFF" and "DEFAULT" (and a name the program does not know) leave the
// platform's own look; "AUTO" and "AUTONOBAR" take the desktop's palette, the first with a bar of
// its own, the second with the bar flat on the window. Names compare without regard to case.
#include "data/result.h"
#include "data/settings_keys.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace saldora::ui {

struct MenuLook {
    std::string_view name;
    QColor barTop, barBottom, barText, barLine;   // the menu bar: a vertical gradient
    QColor menu, menuText, menuBorder;            // the drop-down menus
    QColor hotTop, hotBottom, hotText, hotBorder; // the item under the mouse, bar and menus
    int radius = 0;                               // of the hot item's corners
    bool flatBar = false;                         // the bar drawn as the window, without a line
};

// The styles the program draws, in the menu's order.
std::span<const MenuLook> menuLooks();
// The look of a style name; none for the platform's own.
std::optional<MenuLook> menuLook(std::string_view name, const QPalette& desktop);
// The style sheet for the frame's menu bar (its menus take it too); empty for the platform's own.
QString menuStyleSheet(std::string_view name, const QPalette& desktop);

// The stored style name, "OFF" when none is stored (up to 100 characters are read).
std::string readMenuTheme(std::string_view file = settings::menu_theme::file);
// Replaces the file with one holding only the style name.
Status saveMenuTheme(std::string_view name, std::string_view file = settings::menu_theme::file);

} // namespace saldora::ui
