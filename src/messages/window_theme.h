#pragma once
// The window theme: one ".Sty" file (data/style_file.h) that dresses every window of the
// bookkeeping program as it opens: its colours, its font and a style sheet. Which file, and
// whether themes are on, is kept in ESTILOS.INI beside the program folder ("..\ESTILOS"); the
// frame also switches it off for the run unless saldora.INI says "Estilo" 1. It lives with the
// message box, which is dressed like every other window.
#include "data/result.h"
#include "data/settings_keys.h"
#include "data/style_file.h"

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace saldora::message_box {

struct WindowTheme {
    // The styles folder, from the program folder: the ".Sty" files and ESTILOS.INI.
    std::string folder = std::string(settings::estilos::folder);
    std::string file = "*.Sty";             // as ESTILOS.INI names it; "*.Sty": none chosen yet
    bool enabled = true;                    // themes on for this run
    std::optional<style_file::Theme> theme; // the file as read; none when it cannot be read

    // The theme windows take now: none while switched off or when nothing could be read.
    const style_file::Theme* current() const { return enabled && theme ? &*theme : nullptr; }
};

WindowTheme& windowTheme(); // the program-wide one

// ESTILOS.INI of the theme's styles folder.
std::string estilosFile(const WindowTheme& t);
// Before the login: the theme file and "Enabled" from ESTILOS.INI, and the file read. A file
// that is missing or cannot be read leaves the platform's look, without a word.
void startWindowTheme(WindowTheme& t);
// Reads the named file (relative names inside the styles folder) into the theme.
Status loadTheme(WindowTheme& t);
// The path a theme's file name stands for.
std::string themePath(const WindowTheme& t, const std::string& file);

// Dresses the window as the theme stands: the theme's colours, font and style sheet, or, with
// no theme in force, the look it had before any theme. Colours and style sheet go on the
// outermost window only (a window inside the frame's workspace takes them from its frame
// window): nested style sheets would each fix the colours they found.
enum class Part { Whole, FontOnly };
void applyWindowTheme(QWidget& window, const WindowTheme& t, Part part = Part::Whole);

// What every window of the program takes as it opens: the current theme, then the screen font
// over it (read once per run). Run again, it follows a change of either.
void dressWindow(QWidget& window);

} // namespace saldora::message_box
