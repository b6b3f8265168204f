/*
 * Builds the "Seleção de Estilos" window: three buttons on a sunken panel, each bound through a
 * member pointer to one action, and OK and Cancel below, where OK only finishes the screen. Each
 * action changes the shared theme that message_box::windowTheme() returns, writes the matching
 * setting through store(), which reports a failed write in a message box, and calls dress() so
 * this window takes the change at once. chooseTheme() and switchOn() also post kThemeRefresh to
 * the workspace's window. A chosen file is first loaded into a copy of the theme, so a failed load
 * or write leaves the theme in use as it was.
 */
#include "ui/temas.h"

#include "data/ini.h"
#include "data/message_service.h"
#include "data/settings_keys.h"
#include "messages/window_theme.h"
#include "ui/button_row.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::ui {
namespace {

// Every action reads and changes this one theme object, so a change here is what every later
// reader of windowTheme() sees.
message_box::WindowTheme& theme() {
    return message_box::windowTheme();
}

// The name ESTILOS.INI keeps: a file of the styles folder by its name, any other by its path.
std::string storedName(const QString& chosen) {
    const QFileInfo file(chosen);
    const QFileInfo folder(QString::fromStdString(theme().folder));
    // Only the file's own directory is compared, after both paths are made canonical, so a file in
    // a subfolder keeps its full path. With the styles folder at /p/estilos, /p/estilos/Azul.sty
    // is stored as "Azul.sty" and /p/outros/Azul.sty as the whole path. A styles folder that does
    // not exist has an empty canonical path, so the full path is kept.
    if (file.absoluteDir().canonicalPath() == folder.canonicalFilePath())
        return file.fileName().toStdString();
    return file.absoluteFilePath().toStdString();
}

} // namespace

// The window is not resizable, so its size is not kept with its state.
Temas::Temas() : Screen(std::string(settings::window::temas)) {
    setWindowTitle("Seleção de Estilos");
    setResizable(false);
    setFont(QFont("MS Sans Serif", 8));

    auto* panel = new QFrame(this);
    panel->setObjectName("PANEL1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inner = new QVBoxLayout(panel);
    const struct {
        const char* name;
        const char* text;
        void (Temas::*action)();
    } buttons[] = {
        {"TEMA1", "1-Seleciona um tema", &Temas::chooseTheme},
        {"TEMA2", "2-Desativa o tema selecionado", &Temas::switchOff},
        {"TEMA3", "3-Ativa o tema selecionado", &Temas::switchOn},
    };
    for (const auto& b : buttons) {
        auto* button = makeButton(panel, b.name, QString::fromUtf8(b.text));
        button->setMinimumWidth(220);
        // The member pointer is captured by value for each button. The action runs only while this
        // window is enabled, not while chooseTheme's dialog holds it disabled.
        connect(button, &QPushButton::clicked, this, [this, action = b.action] {
            if (isEnabled()) (this->*action)();
        });
        inner->addWidget(button);
    }

    // "&Sim" only completes the window; each button has done its work already.
    layOutOkCancel(this, panel, [this] { finish(result::Completed); },
                   {.ok = "&Sim",
                    .okTip = "Confirma a ação",
                    .okIcon = "ok.ico",
                    .cancel = "&Cancela",
                    .cancelTip = "Cancela Esta Operação",
                    .cancelIcon = "cancela.ico"});
}

void Temas::refreshFrame() {
    // Without a workspace nothing is posted. The event is posted rather than sent, so the frame
    // handles it after the current handler returns.
    if (QMdiArea* area = workspace())
        QCoreApplication::postEvent(area->window(), new QEvent(kThemeRefresh));
}

bool Temas::store(std::string_view file, const ini::Setting& setting, std::string_view value) {
    // Returns whether the write succeeded; on failure the user sees the error text after the fixed
    // line.
    Status s = ini::write(file, setting, value);
    if (!s.ok())
        messages().show(
            Message::withButtons("Não foi possível gravar a escolha do tema:|" + s.error().text,
                                 "Aviso", Icon::Exclamation, button::Ok));
    return s.ok();
}

void Temas::chooseTheme() {
    // Starts the dialog in the styles folder, made absolute.
    const QString folder = QFileInfo(QString::fromStdString(theme().folder)).absoluteFilePath();
    // The dialog stands for this window only; the frame and the other screens stay usable.
    auto* dialog = new QFileDialog(this, "Selecione Arquivo de Estilo", folder);
    dialog->setWindowFlag(Qt::Dialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter("Arquivos de Estilos (*.Sty *.sty *.STY)");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The screen takes no input while the dialog stands; the handler enables it again however the
    // dialog ends, accepted or not.
    setEnabled(false);
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int accepted) {
        setEnabled(true);
        const QStringList files = dialog->selectedFiles();
        // A cancelled dialog, or one with nothing selected, changes nothing and goes straight to
        // the refresh.
        if (accepted == QDialog::Accepted && !files.isEmpty()) {
            const std::string name = storedName(files.front());
            message_box::WindowTheme chosen = theme();
            chosen.file = name;
            // The load is tried on the copy, so the theme in use stays untouched when the file
            // cannot be read.
            if (Status s = message_box::loadTheme(chosen); !s.ok()) {
                // A file that is no theme is told, and the theme in use stays stored.
                messages().show(Message::withButtons(
                    "O arquivo escolhido não é um estilo que o programa possa usar:|" +
                        s.error().text,
                    "Aviso", Icon::Exclamation, button::Ok));
            } else if (store(message_box::estilosFile(theme()), settings::estilos::theme, name)) {
                theme() = std::move(chosen);
                dress();
            }
        }
        // Posted on every outcome, a cancelled dialog included.
        refreshFrame();
    });
    dialog->show();
}

void Temas::switchOff() {
    // The flag is cleared in memory before either write and stays cleared even if a write fails;
    // two files are written, ESTILOS.INI for the theme and saldora.INI for the frame's start.
    theme().enabled = false;
    store(message_box::estilosFile(theme()), settings::estilos::enabled, "0");
    dress();
    store(settings::saldora_ini::file, settings::saldora_ini::estilo, "0");
}

void Temas::switchOn() {
    theme().enabled = true;
    // A theme that cannot be read is reported, but the flag, both writes, the redress and the
    // refresh still go ahead.
    if (Status s = message_box::loadTheme(theme()); !s.ok())
        messages().show(Message::withButtons("O tema selecionado não pôde ser lido:|" +
                                                 s.error().text +
                                                 "||As telas ficam com a aparência padrão.",
                                             "Aviso", Icon::Exclamation, button::Ok));
    store(message_box::estilosFile(theme()), settings::estilos::enabled, "1");
    dress();
    refreshFrame();
    store(settings::saldora_ini::file, settings::saldora_ini::estilo, "1");
}

} // namespace saldora::ui
