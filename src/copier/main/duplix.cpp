// duplix: the copier. Makes and checks backups of the data folder saldora uses, from the
// command line for scheduled backups.
#include "copier/backup_archive.h"
#include "copier/copier_settings.h"
#include "copier/copier_window.h"
#include "copier/restore.h"
#include "messages/hook_switches.h"
#include "messages/message_boxes.h"
#include "messages/toolkit_translation.h"

#include <QApplication>
#include <QDir>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace saldora;

namespace {

// Exit codes: 0 success, 1 the operation failed, 2 a bad command line or no destination.
constexpr int kOk = 0, kFailure = 1, kUsage = 2;

int usage() {
    std::cerr << "uso: duplix --backup [--destino PASTA] [--manter N] [--dados PASTA]\n"
                 "     duplix --verificar ARQUIVO.zip\n"
                 "     duplix --restaurar ARQUIVO.zip [--dados PASTA]\n";
    return kUsage;
}

// The executable's own folder from /proc/self/exe; if that link cannot be read, argv[0] is made
// absolute against the current directory instead.
std::string programFolder(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

int backup(const copier::CopierSettings& settings, std::string destination, int keep) {
    // --destino wins; otherwise the destination remembered from the last backup is used.
    if (destination.empty()) destination = settings.destination;
    if (destination.empty()) {
        std::cerr << "Informe a pasta de destino do backup com --destino PASTA.\n";
        return kUsage;
    }
    // Built without a progress callback, so nothing is printed while copying.
    copier::BackupRequest request;
    request.dataFolder = settings.dataFolder;
    request.destination = destination;
    request.system = settings.system;
    auto made = copier::makeBackup(request);
    if (!made) {
        std::cerr << made.error().text << "\n";
        return kFailure;
    }
    (void)copier::rememberDestination(settings.programFolder, destination);
    std::cout << "Backup de " << settings.dataFolder << " gravado em " << *made << "\n";
    // Pruning happens only after a successful backup, and only with --manter. For example,
    // --manter 3 keeps the three newest archives of this system in the destination. A keep of 0
    // prunes nothing.
    if (keep > 0) {
        auto removed = copier::keepNewest(destination, settings.system, keep);
        if (!removed) {
            std::cerr << removed.error().text << "\n";
            return kFailure;
        }
        if (*removed > 0) std::cout << *removed << " backup(s) antigo(s) apagado(s)\n";
    }
    return kOk;
}

int verify(const std::string& archive) {
    auto manifest = copier::verifyArchive(archive);
    if (!manifest) {
        std::cerr << manifest.error().text << "\n";
        return kFailure;
    }
    std::cout << archive << ": backup de " << manifest->createdAt << " (" << manifest->station
              << ") em ordem\n";
    // Lists each file's record count and size as written in the manifest.
    for (const auto& f : manifest->files)
        std::cout << "  " << f.name << ": " << f.records << " registros, " << f.bytes << " bytes\n";
    return kOk;
}

int restore(const std::string& archive, const std::string& dataFolder) {
    auto restored = copier::restoreArchive(archive, dataFolder);
    if (!restored) {
        std::cerr << restored.error().text << "\n";
        return kFailure;
    }
    std::cout << "Backup de " << restored->manifest.createdAt << " restaurado em " << dataFolder
              << "; os arquivos anteriores estão em " << restored->aside << "\n";
    return kOk;
}

// The window, for a person: started by saldora after it closed its files, or by hand.
int window(int argc, char** argv, const copier::CopierSettings& settings) {
    // The QApplication exists only in this mode, so the command-line modes run without a display.
    QApplication app(argc, argv);
    app.setApplicationName("duplix");
    message_box::loadToolkitTranslation();
    QDir::setCurrent(QString::fromStdString(settings.programFolder));
    message_box::MessageBoxes::Setup setup;
    setup.hooks = message_box::readHookSwitches();
    auto boxes = std::make_unique<message_box::MessageBoxes>(std::move(setup));
    // The service is set before the window opens and cleared only after the event loop ends, so
    // every message the window shows finds it; the choices users made in the boxes are saved
    // before it goes.
    setMessageService(boxes.get());
    int code = 0;
    {
        auto* w = new copier::CopierWindow(settings);
        w->open();
        code = app.exec();
    }
    (void)message_box::writeHookSwitches(boxes->switches());
    setMessageService(nullptr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string folder = programFolder(argv[0]);
    auto settings = copier::readCopierSettings(folder);
    // A restore cut short is undone first, whatever was asked.
    if (auto undone = copier::finishInterruptedRestores(settings.dataFolder); !undone)
        std::cerr << undone.error().text << "\n";
    else if (*undone > 0)
        std::cout << "Uma restauração interrompida foi desfeita em " << settings.dataFolder << "\n";
    if (args.empty()) return window(argc, argv, settings);
    if (args[0] == "--verificar" && args.size() == 2) return verify(args[1]);
    // --dados is accepted for a restore only as the third and fourth arguments, e.g. "--restaurar
    // B.zip --dados /x"; any other shape falls through to usage.
    if (args[0] == "--restaurar" &&
        (args.size() == 2 || (args.size() == 4 && args[2] == "--dados")))
        return restore(args[1], args.size() == 4 ? args[3] : settings.dataFolder);
    if (args[0] != "--backup") return usage();
    std::string destination;
    int keep = 0;
    // Options after --backup come in name/value pairs. "--backup --destino" with no value, an
    // unknown name, or a --manter that is not a number or is below 1 all end in usage. A repeated
    // option keeps its last value.
    for (size_t i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return usage();
        if (args[i] == "--destino")
            destination = args[i + 1];
        else if (args[i] == "--dados")
            settings.dataFolder = args[i + 1];
        else if (args[i] == "--manter") {
            try {
                keep = std::stoi(args[i + 1]);
            } catch (...) {
                return usage();
            }
            if (keep < 1) return usage();
        } else
            return usage();
    }
    return backup(settings, destination, keep);
}
