#include "messages/window_theme.h"

#include "data/file_names.h"
#include "data/ini.h"
#include "messages/screen_font.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <filesystem>

namespace saldora::message_box {
namespace {

// What a window looked like before its first theme, to go back to when themes are switched off.
constexpr const char* kOwnFont = "saldoraFontBeforeTheme";
constexpr const char* kOwnSheet = "saldoraSheetBeforeTheme";

QColor rgb(uint32_t c) {
    return QColor(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
}

QPalette paletteOf(const style_file::Theme& theme) {
    using style_file::Role;
    QPalette p = QApplication::palette();
    const struct {
        Role role;
        QPalette::ColorRole qt;
    } roles[] = {
        {Role::Window, QPalette::Window},
        {Role::WindowText, QPalette::WindowText},
        {Role::Base, QPalette::Base},
        {Role::AlternateBase, QPalette::AlternateBase},
        {Role::Text, QPalette::Text},
        {Role::Button, QPalette::Button},
        {Role::ButtonText, QPalette::ButtonText},
        {Role::Highlight, QPalette::Highlight},
        {Role::HighlightedText, QPalette::HighlightedText},
        {Role::ToolTipBase, QPalette::ToolTipBase},
        {Role::ToolTipText, QPalette::ToolTipText},
    };
    for (const auto& r : roles)
        if (auto c = theme.colour(r.role)) {
            p.setColor(QPalette::Active, r.qt, rgb(*c));
            p.setColor(QPalette::Inactive, r.qt, rgb(*c));
            // Disabled controls keep their surfaces; their text has its own role below.
            if (r.qt != QPalette::WindowText && r.qt != QPalette::Text &&
                r.qt != QPalette::ButtonText)
                p.setColor(QPalette::Disabled, r.qt, rgb(*c));
        }
    if (auto c = theme.colour(Role::Disabled))
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, rgb(*c));
    // Bevels follow the button's colour, so a dark theme has no light edges left over.
    if (auto c = theme.colour(Role::Button)) {
        const QColor button = rgb(*c);
        p.setColor(QPalette::Light, button.lighter(150));
        p.setColor(QPalette::Midlight, button.lighter(125));
        p.setColor(QPalette::Mid, button.darker(130));
        p.setColor(QPalette::Dark, button.darker(160));
    }
    return p;
}

} // namespace

WindowTheme& windowTheme() {
    static WindowTheme theme;
    return theme;
}

std::string themePath(const WindowTheme& t, const std::string& file) {
    std::filesystem::path p = file_names::nativeSeparators(file);
    if (p.is_relative()) p = std::filesystem::path(t.folder) / p;
    return file_names::resolve(p.string());
}

Status loadTheme(WindowTheme& t) {
    t.theme.reset();
    // "*.Sty" is the name that stands until a file is chosen: no theme.
    if (t.file.empty() || t.file.find('*') != std::string::npos)
        return Error{2, "Nenhum arquivo de estilo foi escolhido."};
    auto theme = style_file::load(themePath(t, t.file));
    if (!theme) return Status(theme.error());
    t.theme = std::move(*theme);
    return {};
}

std::string estilosFile(const WindowTheme& t) {
    return file_names::resolveIn(t.folder, std::string(settings::estilos::fileName));
}

void startWindowTheme(WindowTheme& t) {
    const std::string estilos = estilosFile(t);
    t.file = ini::read(estilos, settings::estilos::theme);
    t.enabled = ini::readNumber(estilos, settings::estilos::enabled) != 0;
    (void)loadTheme(t); // the platform's look when the file cannot be read
}

void applyWindowTheme(QWidget& window, const WindowTheme& t, Part part) {
    const style_file::Theme* theme = t.current();
    const bool dressed = window.property(kOwnFont).isValid();
    if (!theme && !dressed) return; // never themed: nothing to take back
    if (!dressed) {
        window.setProperty(kOwnFont, window.font());
        window.setProperty(kOwnSheet, window.styleSheet());
    }
    QFont font = window.property(kOwnFont).value<QFont>();
    const QString ownSheet = window.property(kOwnSheet).toString();
    // Back to the window's own look first. A style sheet fixes the palette its widgets had when
    // it came and gives it back when it goes, so it goes before the palette, and a new one comes
    // after the palette and the font.
    window.setStyleSheet(ownSheet);
    window.setPalette(QPalette()); // the parent's, as before
    window.setFont(font);
    if (!theme) return;
    if (!theme->fontFamily.empty()) font.setFamily(QString::fromStdString(theme->fontFamily));
    if (theme->fontSize > 0) font.setPointSize(theme->fontSize);
    window.setFont(font);
    if (part == Part::FontOnly) return;
    window.setPalette(paletteOf(*theme));
    // Without this the style sheet would hand every control the application's palette, not
    // the window's.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    window.setStyleSheet(QString::fromStdString(theme->styleSheet) + ownSheet);
}

void dressWindow(QWidget& window) {
    applyWindowTheme(window, windowTheme());
    auto& font = screenFont();
    loadScreenFont(font);
    applyScreenFont(window, font);
}

} // namespace saldora::message_box
