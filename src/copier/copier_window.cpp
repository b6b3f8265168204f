/*
 * The copier's window shows the data folder, lets the user pick a destination, lists the backup
 * archives found there, and runs backup, verify or restore on one worker thread at a time. run()
 * disables the controls and starts the work on worker_. The work's result is queued back to the
 * GUI thread, which joins the thread, re-enables the controls, refreshes the list and shows the
 * message. Backup progress reaches the GUI thread the same queued way. Closing is refused while
 * worker_ is joinable, and the destructor joins it.
 */
#include "copier/copier_window.h"

#include "copier/backup_archive.h"
#include "copier/restore.h"
#include "data/message_service.h"
#include "ui/pictures.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace saldora::copier {
namespace {

// QString::fromStdString reads the bytes as UTF-8, which is how the settings and error texts are
// passed around.
QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Every note from this window goes through the shared message service under the title "Backup",
// with only an OK button.
void tell(const std::string& text, Icon icon) {
    messages().show(Message::withButtons(text, "Backup", icon, button::Ok));
}

} // namespace

// Only volumes that are valid, ready and writable and whose root lies under /media/, /run/media/
// or /mnt/ are offered, so the system root and other mounts are skipped. The remembered folder
// comes after them unless it is already one of those roots. Example: /media/usb mounted and
// "/home/u/bk" remembered gives ["/media/usb", "/home/u/bk"]. If "/media/usb" is remembered, the
// result is just ["/media/usb"]. An empty remembered string adds nothing.
QStringList CopierWindow::destinationChoices(const std::string& remembered) {
    QStringList media, others;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()) continue;
        // Removable drives and mounted media live under these folders on a desktop.
        if (root.startsWith("/media/") || root.startsWith("/run/media/") ||
            root.startsWith("/mnt/"))
            media << root;
    }
    if (!remembered.empty() && !media.contains(qt(remembered))) others << qt(remembered);
    return media + others;
}

CopierWindow::CopierWindow(CopierSettings settings)
    : ui::Screen("Duplix"), settings_(std::move(settings)) {
    setWindowTitle("Backup dos Dados - " + qt(settings_.system));
    setWindowIcon(ui::programIcon("kvelt.ico"));

    dataFolder_ = new QLineEdit(qt(settings_.dataFolder), this);
    dataFolder_->setObjectName("DADOS");
    dataFolder_->setReadOnly(true);
    destination_ = new QComboBox(this);
    destination_->setObjectName("DESTINO");
    // Editable so the user can type a folder that is not offered; destination() reads whatever
    // text is there.
    destination_->setEditable(true);
    destination_->addItems(destinationChoices(settings_.destination));
    // Where the last backup went, when there is such a place.
    if (!settings_.destination.empty()) destination_->setCurrentText(qt(settings_.destination));
    destination_->setToolTip("Pasta onde os backups são gravados");
    // Connected only after the items and remembered text are set, because archives_ does not exist
    // yet and listArchives would dereference it; the constructor lists the archives once, at its
    // end, instead.
    connect(destination_, &QComboBox::currentTextChanged, this, [this] { listArchives(); });
    auto* browse = ui::makeButton(this, "PROCURAR", "...", "Escolhe a pasta de destino");
    connect(browse, &QPushButton::clicked, this, [this] { chooseDestination(); });

    archives_ = new QTreeWidget(this);
    archives_->setObjectName("BACKUPS");
    archives_->setHeaderLabels({"Nome", "Data", "Tamanho", "Arquivos"});
    archives_->setRootIsDecorated(false);
    archives_->setMinimumSize(560, 180);
    archives_->header()->setStretchLastSection(false);
    archives_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column : {1, 2, 3})
        archives_->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    bar_ = new QProgressBar(this);
    bar_->setObjectName("PROGRESSO");
    bar_->setRange(0, 100);
    bar_->setValue(0);
    current_ = new QLabel(this);
    current_->setObjectName("ARQUIVO");

    auto* make = ui::makeButton(this, "BACKUP", "&Fazer Backup",
                                "Copia os arquivos de dados "
                                "para a pasta de destino");
    connect(make, &QPushButton::clicked, this, [this] { backup(); });
    auto* check = ui::makeButton(this, "VERIFICAR", "&Verificar", "Confere o backup escolhido");
    connect(check, &QPushButton::clicked, this, [this] { verify(); });
    auto* put = ui::makeButton(this, "RESTAURAR", "&Restaurar",
                               "Põe o backup escolhido no lugar dos arquivos de dados");
    connect(put, &QPushButton::clicked, this, [this] { restore(); });
    auto* leave = ui::makeButton(this, "SAIR", "&Sair", "Fecha esta janela", "exitsign.ico");
    connect(leave, &QPushButton::clicked, this, [this] { frameWindow()->close(); });
    // The set that setWorking enables and disables together; every button is in it, so none can
    // start a second job while one runs.
    buttons_ = {browse, make, check, put, leave};

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Pasta de dados:", this), 0, 0);
    grid->addWidget(dataFolder_, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Destino:", this), 1, 0);
    grid->addWidget(destination_, 1, 1);
    grid->addWidget(browse, 1, 2);
    grid->setColumnStretch(1, 1);
    // Sized to the " ... " caption plus 24 px, so the grid gives the stretch to the destination
    // combo.
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(" ... ") + 24);
    auto* row = new QHBoxLayout;
    row->addWidget(make);
    row->addWidget(check);
    row->addWidget(put);
    row->addStretch();
    row->addWidget(leave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel("Backups encontrados no destino:", this));
    layout->addWidget(archives_, 1);
    layout->addWidget(current_);
    layout->addWidget(bar_);
    layout->addLayout(row);
    listArchives();
}

// A std::thread destroyed while still joinable ends the program with std::terminate, so a worker
// still running is waited for here.
CopierWindow::~CopierWindow() {
    if (worker_.joinable()) worker_.join();
}

// Surrounding spaces are dropped; an empty result means no destination, which backup() refuses.
std::string CopierWindow::destination() const {
    return destination_->currentText().trimmed().toStdString();
}

// The dialog is opened non-modally and deletes itself on close. A chosen folder becomes the
// combo's text, which fires currentTextChanged and relists the archives.
void CopierWindow::chooseDestination() {
    auto* dialog = new QFileDialog(this, "Escolha a pasta de destino do backup", qt(destination()));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& folder) { destination_->setCurrentText(folder); });
    dialog->open();
}

// The list is cleared first, so an empty or non-folder destination leaves it empty. An archive
// whose manifest cannot be read is still listed, marked "danificado" with "-" files. The full path
// is kept in the item's UserRole for selectedArchive(), since only the file name is shown. The
// first item is selected, so Verificar and Restaurar have a default.
void CopierWindow::listArchives() {
    archives_->clear();
    const std::string folder = destination();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
    // Sizes are formatted with Brazilian Portuguese conventions.
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    for (const std::string& path : archivesOf(folder, settings_.system)) {
        auto manifest = readArchiveManifest(path);
        auto* item = new QTreeWidgetItem(archives_);
        item->setText(0, qt(std::filesystem::path(path).filename().string()));
        item->setData(0, Qt::UserRole, qt(path));
        item->setText(1, manifest ? qt(manifest->createdAt) : "danificado");
        item->setText(
            2, locale.formattedDataSize(static_cast<qint64>(std::filesystem::file_size(path, ec))));
        item->setText(3, manifest ? QString::number(manifest->files.size()) : "-");
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (archives_->topLevelItemCount() > 0) archives_->setCurrentItem(archives_->topLevelItem(0));
}

std::string CopierWindow::selectedArchive() const {
    const QTreeWidgetItem* item = archives_->currentItem();
    // An empty string means nothing is selected; verify() and restore() then ask the user to pick
    // one.
    return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

void CopierWindow::setWorking(bool working) {
    for (QPushButton* b : buttons_)
        b->setEnabled(!working);
    destination_->setEnabled(!working);
    // The bar is reset only when work starts; at the end run() sets it to 100 or 0.
    if (working) bar_->setValue(0);
}

// Runs on the GUI thread, queued from the backup's progress callback. An empty file name updates
// only the bar and keeps the last file shown.
void CopierWindow::progress(const std::string& file, int percent) {
    bar_->setValue(percent);
    if (!file.empty()) current_->setText("Copiando " + qt(file));
}

void CopierWindow::run(const QString& what, std::function<std::pair<bool, std::string>()> work) {
    // A second job is silently ignored while one is still joinable, as a guard besides the
    // disabled buttons.
    if (worker_.joinable()) return;
    setWorking(true);
    current_->setText(what);
    // The worker only calls work() and queues the ending; all widget changes happen in the queued
    // lambda on the thread that owns this window.
    worker_ = std::thread([this, work = std::move(work)] {
        auto [ok, text] = work();
        QMetaObject::invokeMethod(
            this,
            [this, ok, text] {
                // The worker returns right after queuing this lambda, so the join waits at most
                // for that return. It leaves worker_ non-joinable, which allows the next run() and
                // closing the window.
                worker_.join();
                setWorking(false);
                bar_->setValue(ok ? 100 : 0);
                current_->clear();
                // Relisted so a newly written backup appears at once.
                listArchives();
                tell(text, ok ? Icon::Asterisk : Icon::Exclamation);
            },
            Qt::QueuedConnection);
    });
}

void CopierWindow::backup() {
    const std::string to = destination();
    if (to.empty()) {
        tell("Escolha a pasta de destino do backup.", Icon::Exclamation);
        return;
    }
    // The progress callback runs on the worker thread, so it only copies the file name and percent
    // into a call queued to progress() on the GUI thread.
    BackupRequest request{settings_.dataFolder, to, settings_.system, 0,
                          [this](const std::string& file, int percent) {
                              QMetaObject::invokeMethod(
                                  this, [this, file, percent] { progress(file, percent); },
                                  Qt::QueuedConnection);
                          }};
    // Copied so the worker lambda holds its own values and reads nothing from settings_.
    const std::string programFolder = settings_.programFolder;
    run("Fazendo o backup...", [request, programFolder] {
        auto made = makeBackup(request);
        if (!made) return std::pair<bool, std::string>(false, made.error().text);
        (void)rememberDestination(programFolder, request.destination);
        return std::pair<bool, std::string>(true, "Backup gravado em " + *made + ".");
    });
}

void CopierWindow::verify() {
    const std::string archive = selectedArchive();
    if (archive.empty()) {
        tell("Escolha na lista o backup a verificar.", Icon::Exclamation);
        return;
    }
    run("Verificando o backup...", [archive] {
        auto manifest = verifyArchive(archive);
        if (!manifest) return std::pair<bool, std::string>(false, manifest.error().text);
        return std::pair<bool, std::string>(true, "O backup de " + manifest->createdAt +
                                                      " está em ordem.");
    });
}

void CopierWindow::restore() {
    const std::string archive = selectedArchive();
    if (archive.empty()) {
        tell("Escolha na lista o backup a restaurar.", Icon::Exclamation);
        return;
    }
    // The manifest is read here, on the GUI thread, so the question can name the backup's date and
    // station before anything starts.
    auto manifest = readArchiveManifest(archive);
    if (!manifest) {
        tell(manifest.error().text, Icon::Exclamation);
        return;
    }
    const int answer = messages().show(Message::withButtons(
        "Restaurar o backup de " + manifest->createdAt + " (estação " + manifest->station +
            ") na pasta " + settings_.dataFolder +
            "?||Os arquivos atuais serão guardados numa pasta ao lado da pasta de dados.",
        "Restaurar", Icon::Question, button::Yes | button::No, button::No));
    if (answer != button::Yes) return;
    const std::string folder = settings_.dataFolder;
    run("Restaurando o backup...", [archive, folder] {
        auto restored = restoreArchive(archive, folder);
        if (!restored) return std::pair<bool, std::string>(false, restored.error().text);
        return std::pair<bool, std::string>(
            true, "O backup de " + restored->manifest.createdAt +
                      " foi restaurado. Os arquivos anteriores estão em " + restored->aside + ".");
    });
}

// While a job runs the window stays open, because the job's queued ending uses this window.
void CopierWindow::closeEvent(QCloseEvent* event) {
    if (worker_.joinable()) {
        tell("Aguarde o fim do trabalho em andamento.", Icon::Exclamation);
        event->ignore();
        return;
    }
    ui::Screen::closeEvent(event);
}

} // namespace saldora::copier
