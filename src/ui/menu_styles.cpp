/*
 * Holds a fixed table of named menu looks and turns one of them into a Qt style sheet for the menu
 * bar and its menus. menuLook matches a name without regard to case. AUTO and AUTONOBAR are built
 * from the desktop palette at call time, other names come from the table, and anything else gives
 * no look. For no look, menuStyleSheet returns an empty sheet. The chosen name is read from an INI
 * file, and saving replaces the whole file.
 */
#include "ui/menu_styles.h"

#include "data/file_names.h"
#include "data/ini.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cctype>

namespace saldora::ui {
namespace {

// Takes 0xRRGGBB. QColor::fromRgb ignores the alpha byte and gives an opaque colour.
QColor c(unsigned rgb) {
    return QColor::fromRgb(QRgb(rgb));
}

// Hot items: the blue of the classic desktops, a soft blue, the warm amber of the light themes.
// clang-format off
const std::array<MenuLook, 17> kLooks = {{
    {"WindowsClassic", c(0xD4D0C8), c(0xD4D0C8), c(0x000000), c(0x808080),
     c(0xD4D0C8), c(0x000000), c(0x808080), c(0x0A246A), c(0x0A246A), c(0xFFFFFF), c(0x0A246A)},
    {"WindowsClassicLight", c(0xF1EFE2), c(0xE3E0D0), c(0x000000), c(0xACA899),
     c(0xF7F6F0), c(0x000000), c(0xACA899), c(0x316AC5), c(0x316AC5), c(0xFFFFFF), c(0x245AAF)},
    {"WindowsClassicLightWhite", c(0xFFFFFF), c(0xF4F4F4), c(0x000000), c(0xC8C8C8),
     c(0xFFFFFF), c(0x000000), c(0xA0A0A0), c(0x316AC5), c(0x316AC5), c(0xFFFFFF), c(0x245AAF)},
    {"VistaBlack", c(0x4A4A4A), c(0x0E0E0E), c(0xFFFFFF), c(0x000000),
     c(0x2B2B2B), c(0xF0F0F0), c(0x111111), c(0x5A8AD0), c(0x2C5A9E), c(0xFFFFFF), c(0x7FA8E6), 3},
    {"VistaAero", c(0xF5F9FD), c(0xD5E1F1), c(0x1E395B), c(0xA0B4CF),
     c(0xF0F0F0), c(0x000000), c(0x979797), c(0xF2F7FD), c(0xCFE2FA), c(0x000000), c(0x7DA2CE), 3},
    {"VistaAeroWhite", c(0xFFFFFF), c(0xEEF3FA), c(0x1E395B), c(0xD0DBEA),
     c(0xFFFFFF), c(0x000000), c(0xB8B8B8), c(0xF2F7FD), c(0xCFE2FA), c(0x000000), c(0x7DA2CE), 3},
    {"Windows2K", c(0xD4D0C8), c(0xC0BCB4), c(0x000000), c(0x808080),
     c(0xD4D0C8), c(0x000000), c(0x404040), c(0x0A246A), c(0xA6CAF0), c(0xFFFFFF), c(0x0A246A)},
    {"XPLunaBlue", c(0x3C8CF3), c(0x1A4FBF), c(0xFFFFFF), c(0x0F3A9A),
     c(0xFFFFFF), c(0x000000), c(0x8AA6D6), c(0xC1D2EE), c(0xC1D2EE), c(0x000000), c(0x316AC5), 2},
    {"XPLunaBlueLight", c(0xE3EFFF), c(0xC4DAFA), c(0x15315F), c(0x9EBBE5),
     c(0xFCFDFF), c(0x000000), c(0x9EBBE5), c(0xFFF4CC), c(0xFFD77A), c(0x000000), c(0xC2A05C), 2},
    {"XPLunaGreen", c(0xA5C26E), c(0x5E7F2E), c(0xFFFFFF), c(0x4A6624),
     c(0xFFFFFF), c(0x000000), c(0x97AE6E), c(0xD8E7BE), c(0xD8E7BE), c(0x000000), c(0x6E8E3A), 2},
    {"XPLunaGreenLight", c(0xF4F7E8), c(0xDCE6C2), c(0x3A4A1C), c(0xB4C48E),
     c(0xFDFEFA), c(0x000000), c(0xB4C48E), c(0xFFF4CC), c(0xFFD77A), c(0x000000), c(0xC2A05C), 2},
    {"XPLunaSilver", c(0xF7F7FA), c(0xC9C9D9), c(0x2C2C44), c(0x9E9EB8),
     c(0xFFFFFF), c(0x000000), c(0x9E9EB8), c(0xE2E2EE), c(0xC6C6DE), c(0x000000), c(0x7C7C9C), 2},
    {"XPEnergyBlue", c(0x2A5298), c(0x0B1F4A), c(0xFFFFFF), c(0x061536),
     c(0xF6F8FC), c(0x0B1F4A), c(0x2A5298), c(0x3F7FDB), c(0x1F56B0), c(0xFFFFFF), c(0x173F86), 2},
    {"VistaEnergyBlue", c(0x5A80BC), c(0x132C55), c(0xFFFFFF), c(0x0A1A36),
     c(0xEEF2F9), c(0x10254A), c(0x5A80BC), c(0x8FB4EC), c(0x2F63B8), c(0xFFFFFF), c(0x244E94), 4},
    {"EnergyBlueLight", c(0xEEF4FD), c(0xBCD3F2), c(0x10305C), c(0x8DAEDC),
     c(0xFFFFFF), c(0x10305C), c(0x8DAEDC), c(0x8AB2EA), c(0x4F86D2), c(0xFFFFFF), c(0x3A6FBD), 3},
    {"BabyBlue", c(0xCDEAFF), c(0x9ED3FA), c(0x0E3355), c(0x7CB9E6),
     c(0xEAF6FF), c(0x0E3355), c(0x7CB9E6), c(0x9DD6FF), c(0x6CBDF5), c(0x0E3355), c(0x3E9BDB), 4},
    {"BabyBlueWhite", c(0xFFFFFF), c(0xE3F3FF), c(0x0E3355), c(0xB6DDF7),
     c(0xFFFFFF), c(0x0E3355), c(0xB6DDF7), c(0xDDF0FF), c(0xBFE3FF), c(0x0E3355), c(0x7CC4F5), 4},
}};
// clang-format on

bool same(std::string_view a, std::string_view b) {
    // The four-iterator std::equal returns false when the lengths differ. Case is folded byte by
    // byte with std::tolower.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// With flatBar both ends of the bar gradient are the window colour. Otherwise the bar runs from a
// slightly lighter to a slightly darker window colour. Hot items use the highlight, lightened at
// the top and darkened for the border, with a corner radius of 3.
MenuLook desktopLook(const QPalette& p, bool flatBar) {
    const QColor window = p.color(QPalette::Window);
    MenuLook l{flatBar ? "AUTONOBAR" : "AUTO",
               flatBar ? window : window.lighter(106),
               flatBar ? window : window.darker(112),
               p.color(QPalette::WindowText),
               p.color(QPalette::Mid),
               p.color(QPalette::Base),
               p.color(QPalette::Text),
               p.color(QPalette::Mid),
               p.color(QPalette::Highlight).lighter(115),
               p.color(QPalette::Highlight),
               p.color(QPalette::HighlightedText),
               p.color(QPalette::Highlight).darker(120),
               3};
    // Set after the aggregate initialisation, whose list stops at radius.
    l.flatBar = flatBar;
    return l;
}

QString hex(const QColor& c) {
    // Gives the #rrggbb form that style sheets accept.
    return c.name(QColor::HexRgb);
}

QString gradient(const QColor& top, const QColor& bottom) {
    // A gradient from top to bottom across the item's own height.
    return QString("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(hex(top), hex(bottom));
}

QColor between(const QColor& a, const QColor& b) {
    // Integer mean of each channel. E.g. bar 0xD4D0C8 with black text gives (106, 104, 100); it
    // serves as the colour of disabled items.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

std::span<const MenuLook> menuLooks() {
    return kLooks;
}

std::optional<MenuLook> menuLook(std::string_view name, const QPalette& desktop) {
    // The automatic names are tried before the table, so the desktop palette is read on every
    // call.
    if (same(name, "AUTO")) return desktopLook(desktop, false);
    if (same(name, "AUTONOBAR")) return desktopLook(desktop, true);
    for (const MenuLook& l : kLooks)
        if (same(l.name, name)) return l;
    return std::nullopt; // "OFF", "DEFAULT" and names the program does not draw
}

QString menuStyleSheet(std::string_view name, const QPalette& desktop) {
    const auto look = menuLook(name, desktop);
    // No look means the platform draws the menus, so no sheet is set.
    if (!look) return {};
    const MenuLook& l = *look;
    const QString radius = QString::number(l.radius);
    const QString hot = gradient(l.hotTop, l.hotBottom);
    // The first arg call fills %1 to %9, and the second fills %10 to %12, because QString::arg
    // with several arguments replaces the lowest markers left. %4, %5, %6, %7 and %11 each occur
    // twice and take one value.
    return QString("QMenuBar { background: %1; color: %2; border-bottom: %3; }\n"
                   "QMenuBar::item { background: transparent; padding: 3px 9px; margin: 2px 1px;"
                   " border: 1px solid transparent; border-radius: %4px; }\n"
                   "QMenuBar::item:selected, QMenuBar::item:pressed { background: %5; color: %6;"
                   " border-color: %7; }\n"
                   "QMenuBar::item:disabled { color: %8; }\n"
                   "QMenu { background: %9; color: %10; border: 1px solid %11; padding: 3px; }\n"
                   "QMenu::item { padding: 4px 28px 4px 26px; border: 1px solid transparent;"
                   " border-radius: %4px; background: transparent; }\n"
                   "QMenu::item:selected { background: %5; color: %6; border-color: %7; }\n"
                   "QMenu::item:disabled { color: %12; }\n"
                   "QMenu::separator { height: 1px; background: %11; margin: 3px 6px 3px 26px; }\n"
                   "QMenu::icon { padding-left: 5px; }\n"
                   "QMenu::right-arrow { width: 8px; height: 8px; }\n")
        .arg(l.flatBar ? hex(l.barTop) : gradient(l.barTop, l.barBottom), hex(l.barText),
             l.flatBar ? QString("none") : "1px solid " + hex(l.barLine), radius, hot,
             hex(l.hotText), hex(l.hotBorder), hex(between(l.barTop, l.barText)), hex(l.menu))
        .arg(hex(l.menuText), hex(l.menuBorder), hex(between(l.menu, l.menuText)));
}

std::string readMenuTheme(std::string_view file) {
    std::string name = ini::read(file, settings::menu_theme::theme);
    // Longer stored names are cut to 100 characters.
    if (name.size() > 100) name.resize(100);
    // An empty or missing value counts as the setting's off name.
    return name.empty() ? std::string(settings::menu_theme::off) : name;
}

Status saveMenuTheme(std::string_view name, std::string_view file) {
    const QString path = QString::fromStdString(file_names::resolve(ini::locate(file)));
    // The old file is removed first, so the written file holds only this one key. If the file
    // cannot be removed, the save stops with error 1 and the file stays as it was.
    if (QFile::exists(path) && !QFile::remove(path))
        return Error{1, "Não foi possível substituir " + ini::locate(file) + "."};
    // The write's status is returned as it is.
    return ini::write(file, settings::menu_theme::theme, name);
}

} // namespace saldora::ui
