#pragma once
// The life of the menu_kvelt process: the embedded browser's switches, the application, the
// program folder as the current folder, the hook switches read and the message boxes put in
// place, the window, and the switches written back when the window has closed.
#include <functional>
#include <string>

namespace saldora::launcher {

class LauncherWindow;

struct LauncherOptions {
    // The folder whose files the buttons start and whose INI files the launcher reads; the
    // executable's own folder when blank.
    std::string programFolder;
    // Runs once the window exists, just before it is shown (tests drive it from there).
    std::function<void(LauncherWindow&)> ready;
};

// Runs the launcher until its window closes; returns the exit code.
int runLauncher(int argc, char** argv, LauncherOptions options = {});

} // namespace saldora::launcher
