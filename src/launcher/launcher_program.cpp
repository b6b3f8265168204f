/*
 * Runs the launcher process from start to finish. The embedded browser is prepared before the
 * QApplication exists, and the program folder becomes the current folder so relative names resolve
 * there. The message boxes are installed as the message service, and the window runs until the
 * event loop ends. Afterwards the hook switches are written back and the service is removed.
 */
#include "launcher/launcher_program.h"

#include "browser/embedded_browser.h"
#include "data/file_names.h"
#include "launcher/addresses.h"
#include "launcher/launcher_window.h"
#include "messages/hook_switches.h"
#include "messages/message_boxes.h"
#include "messages/toolkit_translation.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <memory>

namespace saldora::launcher {

int runLauncher(int argc, char** argv, LauncherOptions options) {
    browser::prepareEmbeddedBrowser();
    // Qt WebEngine needs shared OpenGL contexts set before the QApplication is constructed, so
    // this and the browser preparation must come first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName("menu_kvelt");
    message_box::loadToolkitTranslation();

    // The buttons' files, preferences.ini and the message files are those of the program folder.
    const QString folder = options.programFolder.empty()
                               ? QCoreApplication::applicationDirPath()
                               : QString::fromStdString(options.programFolder);
    // The "." passed to the message files and the icon below, and the window's folder, all rely on
    // this.
    QDir::setCurrent(folder);

    message_box::MessageBoxes::Setup setup;
    setup.variant = &message_box::launcherVariant;
    setup.hooks = message_box::readHookSwitches();
    setup.files =
        message_box::messageFilesIn(".", setup.variant->messagesFile, setup.variant->mesContrFile);
    // The boxes are owned here and outlive the window; the service pointer is cleared before they
    // are destroyed at return.
    auto boxes = std::make_unique<message_box::MessageBoxes>(std::move(setup));
    setMessageService(boxes.get());

    QApplication::setWindowIcon(
        QIcon(QString::fromStdString(file_names::resolveIn(".", "Vexa_logo.ico"))));
    int code = 0;
    {
        LauncherWindow window(QDir::currentPath().toStdString(), readAddresses());
        if (options.ready) options.ready(window);
        window.show();
        code = app.exec();
    } // the window and its browser go before the application does

    (void)message_box::writeHookSwitches(boxes->switches());
    setMessageService(nullptr);
    return code;
}

} // namespace saldora::launcher
