/*
 * Starts other programs and opens documents and web addresses without waiting for them. A
 * Windows-style name from the records is trimmed to a bare file name and looked up in a folder,
 * with ".exe" added or removed as needed. Documents and addresses go to xdg-open when it exists,
 * otherwise to Qt's opener. The calculator comes from a configured command or, when none is set,
 * from a list of common desktop calculators.
 */
#include "platform/programs.h"

#include "data/file_names.h"
#include "data/ini.h"
#include "data/text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace saldora::platform {
namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    auto slash = s.find_last_of("\\/");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

bool startExecutable(const QString& path) {
    QFileInfo info(path);
    // Checked first so a missing or non-executable file returns false; the program starts in its
    // own folder.
    if (!info.exists() || !info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

// The desktop's "open": xdg-open, which every Linux desktop provides, started the same way under
// any display (the toolkit's own opener does nothing without a desktop session); the toolkit's
// opener where xdg-open is missing.
bool openWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
}

} // namespace

bool openDocumentIn(const std::string& folder, const std::string& windowsName) {
    std::string name = trimmed(windowsName);
    if (name.empty()) return false;
    QFileInfo info(QString::fromStdString(file_names::resolveIn(folder, name)));
    // Folders and missing files are refused.
    if (!info.isFile()) return false;
    return openWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool openWebPage(const std::string& address) {
    QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // StrictMode refuses malformed text, and an address without a scheme is refused as well.
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    return openWithDesktop(url);
}

bool startProgramIn(const std::string& folder, const std::string& windowsName) {
    std::string name = trimmed(windowsName);
    if (name.empty()) return false;
    // The second candidate toggles the extension: "Duplix.exe" also tries "Duplix", and "Agenda"
    // also tries "Agenda.exe". A bare ".exe" is not over four characters, so it tries ".exe.exe".
    std::string candidates[] = {name, name.size() > 4 && cp1252::compareNoCase(
                                                            name.substr(name.size() - 4), ".exe") == 0
                                          ? name.substr(0, name.size() - 4)
                                          : name + ".exe"};
    for (const auto& c : candidates) {
        std::string path = file_names::resolveIn(folder, c);
        if (startExecutable(QString::fromStdString(path))) return true;
    }
    return false;
}

bool startCalculator() {
    // The file name has no folder, so it is read relative to the current directory; an empty value
    // means no command is set.
    std::string command = ini::read("saldora.INI", "Programas", "Calculadora", "");
    QStringList choices;
    // A configured command replaces the default list entirely, so if it is not found nothing else
    // is tried.
    if (!command.empty()) choices << QString::fromStdString(command);
    else choices << "gnome-calculator" << "kcalc" << "galculator" << "mate-calc" << "xcalc";
    for (const QString& c : choices) {
        // splitCommand honours quotes; the first word is searched on PATH and the rest become its
        // arguments.
        QStringList parts = QProcess::splitCommand(c);
        if (parts.isEmpty()) continue;
        QString program = QStandardPaths::findExecutable(parts.takeFirst());
        // The first choice that is found and starts wins.
        if (!program.isEmpty() && QProcess::startDetached(program, parts)) return true;
    }
    return false;
}

} // namespace saldora::platform
