/*
 * Holds the program-wide screen font settings, reads them once from the settings file and writes
 * them back, and lays them over a window and its controls. Style values pack a font weight with
 * italic, underline and strike-out bits, and colours are stored as BGR numbers. loadScreenFont
 * must run before applyScreenFont for the file's values to take effect.
 */
#include "messages/screen_font.h"

#include "data/ini.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace saldora::message_box {

ScreenFont& screenFont() {
    // A function-local static: every caller shares the one instance, built on the first call.
    static ScreenFont font;
    return font;
}

void loadScreenFont(ScreenFont& font, std::string_view file) {
    // After the first load this returns at once, so a changed file is not read again in the same
    // run unless loaded is cleared.
    if (font.loaded) return;
    namespace k = settings::screen_font;
    font.name = ini::read(file, k::section, k::name.key, font.name);
    font.size = ini::readNumber(file, k::section, k::size.key, font.size);
    font.color = ini::readNumber(file, k::section, k::color.key, font.color);
    font.style = ini::readNumber(file, k::section, k::style.key, font.style);
    font.charset = ini::readNumber(file, k::section, k::charset.key, font.charset);
    font.disable = ini::readNumber(file, k::section, k::disable.key, font.disable);
    font.loaded = true;
}

QFont screenFontFor(const QFont& own, const ScreenFont& settings) {
    QFont font = own;
    if (!settings.name.empty()) font.setFamily(QString::fromStdString(settings.name));
    // Zero or negative sizes, the default -1 included, leave the window's own point size.
    if (settings.size > 0) font.setPointSize(static_cast<int>(settings.size));
    if (settings.style != -1) font = styledFont(font, settings.style);
    return font;
}

void applyScreenFont(QWidget& window, const ScreenFont& settings) {
    // A nonzero disable skips the font and the colour alike.
    if (settings.disable != 0) return;
    // Controls given a font of their own do not inherit the window's: each takes it itself.
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->testAttribute(Qt::WA_SetFont))
            control->setFont(screenFontFor(control->font(), settings));
    // The window's own font then reaches every control that has no font of its own.
    window.setFont(screenFontFor(window.font(), settings));
    if (settings.color != -1) {
        QPalette palette = window.palette();
        // The low byte is red: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
        const QColor color = colorFromBgr(settings.color);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, color);
        window.setPalette(palette);
    }
}

void chooseScreenFont(ScreenFont& settings, const QFont& chosen) {
    settings.name = chosen.family().toStdString();
    const double points = chosen.pointSizeF();
    // pointSizeF is -1 for a font sized in pixels; the stored size then stays as it was.
    if (points > 0) settings.size = std::lround(points);
    settings.style = styleOf(chosen);
}

Status saveScreenFont(const ScreenFont& font, std::string_view file) {
    namespace k = settings::screen_font;
    // Disable is not among these keys; toggleScreenFont writes it on its own.
    return ini::write(file, k::section,
                      {{k::name.key, font.name},
                       {k::size.key, std::to_string(font.size)},
                       {k::color.key, std::to_string(font.color)},
                       {k::style.key, std::to_string(font.style)},
                       {k::charset.key, std::to_string(font.charset)}});
}

bool toggleScreenFont(ScreenFont& font, std::string_view file) {
    font.disable = font.disable != 0 ? 0 : 1;
    (void)ini::write(file, settings::screen_font::disable, std::to_string(font.disable));
    return font.disable == 0;
}

QFont styledFont(QFont font, long style) {
    // Style 0x12BC gives weight 0x2BC (700) with the italic bit set; the clamp keeps the weight
    // within Qt's range of 1 to 1000.
    const long weight = style & 0xFFF;
    if (weight != 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1L, 1000L)));
    font.setItalic(style & 0x1000);
    font.setUnderline(style & 0x2000);
    font.setStrikeOut(style & 0x4000);
    return font;
}

long styleOf(const QFont& font) {
    // Qt weights run from 1 to 1000, so they fit in the low twelve bits without touching the flag
    // bits.
    long style = font.weight();
    if (font.italic()) style |= 0x1000;
    if (font.underline()) style |= 0x2000;
    if (font.strikeOut()) style |= 0x4000;
    return style;
}

QColor colorFromBgr(long bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

} // namespace saldora::message_box
