#include "app/startup.h"

#include "app/data_files.h"
#include "app/data_path_manager.h"
#include "app/main_frame.h"
#include "app/select_path.h"
#include "app/session.h"
#include "app/splash_login.h"
#include "browser/embedded_browser.h"
#include "data/file_names.h"
#include "data/folder_check.h"
#include "data/globals.h"
#include "data/ini.h"
#include "data/message_service.h"
#include "data/restore_mark.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "messages/hook_switches.h"
#include "messages/message_boxes.h"
#include "messages/toolkit_translation.h"
#include "messages/window_theme.h"
#include "platform/single_instance.h"
#include "security/component.h"
#include "security/security_files.h"
#include "ui/auto_entry.h"
#include "ui/pictures.h"
#include "ui/popup_help.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace saldora::app {
namespace {

struct Run {
    StartupOptions options;
    std::unique_ptr<message_box::MessageBoxes> boxes;
};
Run* gRun = nullptr;

// What the run holds open, closed in order: the session and the users' files, the data files
// the screens still hold (an unfinished transaction is rolled back), the typed values, and the
// mark that keeps a second copy away. Every end of the program goes through here.
void closeRun() {
    security::ds_CloseTables();
    closeDataFiles();
    ui::auto_entry::stop();
    platform::releaseSingleInstance(kSingleInstanceName);
}

void finalSteps() {
    closeRun();
    if (gRun->boxes) (void)message_box::writeHookSwitches(gRun->boxes->switches());
    if (gRun->boxes) setMessageService(nullptr);
    const int code = session().exitCode;
    session().exitCode = 0;
    gRun->options.end(code);
}

// At the first start in a data folder (no security file there yet) the program creates its files
// there: a folder it cannot write in, or a full disk, is told once, and the program ends. Told
// before the message files move into that folder, where recording the message would fail too.
bool refusedAtFirstStart(const std::string& folder) {
    std::error_code ec;
    const auto& seguranca = security::files::layouts::seguranca();
    if (std::filesystem::exists(
            file_names::resolveIn(folder, store::withDefaultExtension(seguranca.physicalName)), ec))
        return false;
    auto refusal = folderWriteRefusal(folder);
    if (!refusal) return false;
    messages().show(Message::withButtons("Não é possível gravar na pasta de dados " + folder +
                                             ": " + *refusal + ".|O programa será encerrado.",
                                         "Atenção", Icon::Hand, button::Ok));
    return true;
}

// Applies the chosen data folder to every registered file and to the security component; false
// when the program ends instead.
bool applyDataFolder() {
    auto& manager = dataPathManager();
    if (!manager.applyPaths()) DataPathManager::ask(2); // ends the program
    // A restore of the folder not ended leaves it half old, half the backup's: nothing opens.
    if (auto refusal = restore_mark::restoreRefusal(manager.dataFolder())) {
        messages().show(Message::withButtons(*refusal + "|O programa será encerrado.", "Atenção",
                                             Icon::Hand, button::Ok));
        gRun->options.end(1);
        return false;
    }
    if (refusedAtFirstStart(manager.dataFolder())) {
        gRun->options.end(1);
        return false;
    }
    security::setDataFolder(manager.dataFolder());
    if (gRun->boxes)
        gRun->boxes->setMessageFiles(
            message_box::messageFilesIn(manager.dataFolderWithSlash(), "Messages", "MesContr"));
    return true;
}

void runFrame();

void afterFrame() {
    // Holding Shift as the frame ends: another data folder, and the frame again.
    if (gRun->options.shiftHeld()) {
        auto* select = new SelectPath(true);
        QObject::connect(select, &ui::Screen::finished, [](int) {
            if (!dataPathManager().chosen) {
                finalSteps();
                return;
            }
            if (applyDataFolder()) runFrame();
        });
        select->open();
        return;
    }
    finalSteps();
}

void runFrame() {
    MainFrame::run(afterFrame);
}

void chosen() {
    if (!applyDataFolder()) return;
    // Typed values are offered again from AutoEntry.tps in the program folder; without it the
    // program goes on without completions.
    (void)ui::auto_entry::start(dataPathManager().startFolder());
    QApplication::setWindowIcon(ui::programIcon("kvelt.ico"));
    security::ds_SetLogo("kvelt.ico", -1);
    security::ds_SetPath("", "", "", 1, 1, 1);
    security::ds_SetDefaultFont("Ms Sans Serif", 8, 400, 0xFF0000);
    runFrame();
}

} // namespace

void startProgram(StartupOptions options) {
    static Run run;
    gRun = &run;
    run.options = std::move(options);
    // Leaving the event loop: queued, since start-up may end before the loop has begun.
    if (!run.options.end)
        run.options.end = [](int code) {
            QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
        };
    if (!run.options.shiftHeld)
        run.options.shiftHeld = [] {
            return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
        };

    SplashLogin::beginRun();
    // The program folder becomes the current folder; the data files are registered.
    auto& manager = dataPathManager();
    manager.init(true, run.options.programPath);
    registerDataFiles();
    // The window theme of ESTILOS.INI, beside the program folder, dresses the login already.
    message_box::startWindowTheme(message_box::windowTheme());
    // F12 and Ctrl+F12 in every window, over the help file of the program folder.
    ui::installPopupHelp(file_names::resolveIn(manager.startFolder(), ui::help::FileName));

    // The message, stop and halt boxes, as preferences.ini says.
    run.boxes.reset();
    if (run.options.messages) {
        setMessageService(run.options.messages);
    } else {
        message_box::MessageBoxes::Setup setup;
        setup.hooks = message_box::readHookSwitches();
        setup.endProgram = [](int) { closeRun(); };
        run.boxes = std::make_unique<message_box::MessageBoxes>(std::move(setup));
        setMessageService(run.boxes.get());
    }

    auto& g = globals();
    g.defaultPath = ini::read(settings::kvelt::file, settings::kvelt::defaultPath);
    if (g.defaultPath.empty()) g.defaultPath = manager.startFolder();
    g.setDefaultPath = static_cast<uint8_t>(
        ini::readNumber(settings::kvelt::file, settings::kvelt::setDefaultPath));

    if (g.setDefaultPath != 0 && !fixed::isBlank(g.defaultPath)) {
        if (DataPathManager::ensureFolder(g.defaultPath)) {
            manager.setDataFolder(g.defaultPath);
            manager.chosen = true;
            chosen();
        } else {
            run.options.end(0); // no data folder: end without a message and without the end steps
        }
        return;
    }
    auto* select = new SelectPath(true);
    QObject::connect(select, &ui::Screen::finished, [](int) {
        if (!dataPathManager().chosen) {
            gRun->options.end(0); // without a message and without the end steps
            return;
        }
        chosen();
    });
    select->open();
}

int runProgram(int argc, char** argv, StartupOptions options, const std::function<void()>& ready) {
    browser::prepareEmbeddedBrowser();
    // The embedded browsers of the About and support windows need this before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName("saldora");
    message_box::loadToolkitTranslation();
    if (ready) ready();
    startProgram(std::move(options));
    return app.exec();
}

} // namespace saldora::app
