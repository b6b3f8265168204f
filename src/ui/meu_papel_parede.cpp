/*
 * A fixed-size screen where the user types or browses for a picture path, or ticks the box to go
 * back to the program's own wallpaper. opened loads the stored path into the global and the field.
 * The "..." button opens a non-modal file dialog while the window is disabled, and OK checks the
 * path before finishing. Saving happens only in closing, which writes whatever the field holds. So
 * confirm empties the field when the box is ticked, and every way of closing stores the current
 * text.
 */
#include "ui/meu_papel_parede.h"

#include "data/globals.h"
#include "data/message_service.h"
#include "data/settings_keys.h"
#include "ui/auto_entry.h"
#include "ui/button_row.h"
#include "ui/pictures.h"
#include "ui/wallpaper.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::ui {
namespace {

// The screen's procedure name, used by the Screen base and by the field's auto entry.
const std::string kProcedure(settings::window::meuPapelParede);

// Builds a word-wrapped label with the given object name.
QLabel* prompt(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

} // namespace

MeuPapelParede::MeuPapelParede() : Screen(kProcedure) {
    setWindowTitle("Meu Papel de Parede");
    setResizable(false);
    setFont(QFont("MS Sans Serif", 8));

    auto* panel = new QFrame(this);
    panel->setObjectName("PANEL1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* first = prompt(panel, "PROMPT1",
                         "O papel de parede do sistema é apresentado pelo Estilo que está ativo no "
                         "momento, mas você pode alterar essa imagem colocando em seu lugar uma "
                         "foto do seu filho, esposa, namorada, clube de futebol etc.");
    first->setFont(QFont("Microsoft Sans Serif", 8));
    path_ = new QLineEdit(panel);
    path_->setObjectName("GLO:MEUPAPELPAREDE");
    // Typed paths are limited to 255 characters.
    path_->setMaxLength(255);
    auto* lookup = makeButton(panel, "LOOKUPFILE", "...");
    connect(lookup, &QPushButton::clicked, this, [this] { lookupFile(); });
    previous_ = new QCheckBox("Volta o Papel de Parede Anterior ?", panel);
    previous_->setObjectName("NUMERO1");

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(lookup);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(first);
    inner->addLayout(pathRow);
    inner->addWidget(prompt(panel, "PROMPT1:2",
                            "Para que isso aconteça basta selecionar a imagem deseja acima e "
                            "clicar no botão OK. Só isso !"));
    inner->addWidget(prompt(panel, "PROMPT1:3",
                            "Mas se preferir voltar com o papel de parede anterior é só marca a "
                            "opção abaixo."));
    inner->addWidget(previous_);

    layOutOkCancel(this, panel, [this] { confirm(); });

    auto_entry::attach(path_, kProcedure);
}

void MeuPapelParede::opened() {
    // The stored wallpaper is read afresh at each opening and replaces the global.
    globals().meuPapelParede = readWallpaper();
    path_->setText(QString::fromStdString(globals().meuPapelParede));
    path_->setFocus();
}

void MeuPapelParede::lookupFile() {
    // Does nothing while the window is disabled, as it is while a dialog is open.
    if (!isEnabled()) return;
    const QFileInfo current(path_->text());
    // Starts in the working folder when the field is empty, otherwise in the folder of the typed
    // path.
    const QString start = path_->text().isEmpty() ? QDir::currentPath() : current.absolutePath();
    // The dialog stands for this window only; the frame and the other screens stay usable.
    auto* dialog = new QFileDialog(this, "Escolha uma Imagem", start);
    dialog->setWindowFlag(Qt::Dialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter("Todos (*.PNG *.JPG *.GIF *.PCX *.BMP *.TIF *.png *.jpg *.jpeg *.gif "
                          "*.pcx *.bmp *.tif *.tiff)");
    if (!path_->text().isEmpty()) dialog->selectFile(path_->text());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The window stays disabled until the dialog finishes; the handler enables it again whichever
    // way the dialog closes.
    setEnabled(false);
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int accepted) {
        setEnabled(true);
        const QStringList files = dialog->selectedFiles();
        if (accepted == QDialog::Accepted && !files.isEmpty()) {
            // Only an accepted choice changes the field and the global, and the path is stored
            // with native separators.
            path_->setText(QDir::toNativeSeparators(files.front()));
            globals().meuPapelParede = path_->text().toStdString();
        }
        path_->setFocus();
    });
    dialog->show();
}

void MeuPapelParede::confirm() {
    if (!isEnabled()) return;
    // A ticked box empties the field, and closing then stores the empty path.
    if (previous_->isChecked()) {
        path_->clear();
    } else if (!path_->text().isEmpty() && wallpaperFor(path_->text().toStdString()).tiled) {
        // A path that names no picture the program can show is told now, not at the next start.
        messages().show(Message::withButtons(
            "Não foi possível ler a imagem:|" + path_->text().toStdString() +
                "||Escolha outra imagem ou marque a opção \"Volta o Papel de Parede Anterior ?\".",
            "Aviso", Icon::Exclamation, button::Ok));
        path_->setFocus();
        return;
    }
    // Every accepted path, an empty one included, takes effect only at the next start, as the
    // message tells the user.
    QApplication::beep();
    messages().show(Message::withButtons(
        "Para que a seleção tenha efeito deve sair do sistema e entrar outra vez", "Aviso",
        Icon::Asterisk, button::Ok));
    // Finishing closes the window, and closing writes the path.
    finish(result::Completed);
}

void MeuPapelParede::closing() {
    // Runs on every close, so Cancel also stores the field's current text.
    globals().meuPapelParede = path_->text().toStdString();
    // The box does not stay ticked for the next opening.
    previous_->setChecked(false);
    auto_entry::remember(path_);
    // A failed write is shown to the user; the window closes anyway.
    if (Status s = saveWallpaper(globals().meuPapelParede); !s.ok())
        messages().show(Message::withButtons(
            "O papel de parede não pôde ser gravado em WALLPAPER.INI:|" + s.error().text, "Aviso",
            Icon::Exclamation, button::Ok));
}

} // namespace saldora::ui
