/*
 * Builds the client-export window: fields are moved from the full list into an ordered export
 * list, each field's format is edited in DigiteFormato, and the result is written to a chosen file
 * under a progress window. The model list_ (fields, marked rows, current row) is what the export
 * uses. Each list button first copies the table's marks into it with readMarks, lets the model
 * change it, then redraws the table from it with showList. OK checks the list, asks for a file in
 * a save dialog that blocks only this window, builds the export layout and steps a ClientExport in
 * a ProcessWindow. The client file is open from construction to destruction, and the column widths
 * of both lists are saved on closing.
 */
#include "screens/exporta_clientes.h"

#include "data/message_service.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "messages/neat_message.h"
#include "messages/qt_text.h"
#include "screens/registers.h"
#include "ui/entry_check.h"
#include "ui/list_format.h"
#include "ui/pictures.h"
#include "ui/process_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace saldora::screens {
namespace {

namespace prefs = settings::preferences;
// List layouts in the form read by ui::parseListFormat; each is both the fallback layout and the
// design passed when the width is saved.
constexpr const char* kAllFormat = "200L(2)|M~Todos os Campos~@s50@";
constexpr const char* kExportFormat = "200L(2)|M~Campos a Exportar~@s50@";

constexpr const char* kHelpText =
    "Após incluir um campo na coluna da direita e clicar no botão \"Formato\" uma tela será "
    "mostrada com o formato do campo a ser exportado. Normalmente não é uma tela será mostrada "
    "com o formato do campo a ser exportado. Normalmente não é preciso fazer nada, mas nos "
    "campos com data, se o formato mostrado NÃO for \"@D06\", então digite esse formato você "
    "mesmo. Com isso fica garantido que esse campo com uma data será exportado no formato "
    "correto de DD/MM/AAAA (ex: 10/11/2011). Caso contrário um número com 5 dígitos será "
    "exportado, visto que é assim que o sistema armazena esses tipos de campos.";

// A list of one column whose entries are marked with click, Ctrl-click, Shift-click and Shift
// with the arrow keys; its header and width from its layout in KVELT.INI.
QTableWidget* fieldList(QWidget* parent, const char* name, std::string_view key,
                        const char* design) {
    auto* list = new QTableWidget(0, 1, parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    // A stored layout that fails to parse or has no columns falls back to the built-in design, and
    // only the first column is used.
    auto columns = ui::parseListFormat(ui::peekListFormat(key, design));
    if (!columns || columns->empty()) columns = ui::parseListFormat(design);
    const auto& c = columns->front();
    list->setHorizontalHeaderLabels({QString::fromStdString(c.header)});
    // Layout widths are in dialog units and are turned into pixels for the list's font; the list
    // gets 4 pixels beyond the column as its minimum width.
    const int width = message_box::DialogUnits::of(list->font()).x(c.width);
    list->setColumnWidth(0, width);
    list->setMinimumWidth(width + 4);
    return list;
}

// Starts from the built-in design rather than the stored layout and replaces only the first
// column's width, turning the current pixel width back into dialog units.
void saveLayout(QTableWidget* list, std::string_view key, const char* design) {
    auto columns = *ui::parseListFormat(design);
    columns.front().width =
        message_box::DialogUnits::of(list->font()).unitsOfX(list->columnWidth(0));
    ui::saveListFormat(key, ui::writeListFormat(columns), design);
}

// selectedRows comes back in selection order; sorting makes the row order ascending. For example,
// marking row 3 and then row 1 gives {1, 3}.
std::vector<int> markedRows(const QTableWidget* list) {
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// ---------------------------------------------------------------------------------------------

DigiteFormato::DigiteFormato(const std::string& format) : Screen("DigiteFormato") {
    setWindowTitle("Digite o Formato...");
    setResizable(false);
    // The format dialog keeps no saved window state.
    setSavesState(false);
    auto* prompt = new QLabel("Formato:", this);
    prompt->setObjectName("L::Picture:Prompt");
    entry_ = new QLineEdit(shown(format), this);
    entry_->setObjectName("L::Picture");
    entry_->setMaxLength(30);
    prompt->setBuddy(entry_);
    auto* ok = ui::makeButton(this, "OkButton", "&OK", "Confirma a ação", "ok.ico");
    auto* cancel =
        ui::makeButton(this, "CancelButton", "&Cancela", "Cancela Esta Operação", "cancela.ico");
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(prompt);
    row->addWidget(entry_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Enter only checks the format and leaves the dialog open; OK checks again before it copies
    // the typed text into format_ and completes.
    ui::onAccepted(entry_, [this] { accept(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!accept()) return;
        format_ = typed(entry_);
        finish(ui::result::Completed);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(ui::result::Cancelled); });
}

// The text is converted to cp1252 first, and a conversion error is refused like a bad format. On
// refusal the dialog beeps, shows the error under kBadFormatTitle, and selects the entry for
// retyping.
bool DigiteFormato::accept() {
    auto bytes = cp1252::fromUtf8(entry_->text().toStdString());
    Status checked = bytes ? report::checkTypedFormat(*bytes) : Status(bytes.error());
    if (checked) return true;
    QApplication::beep();
    messages().show(Message::withButtons(checked.error().text, report::kBadFormatTitle,
                                         Icon::Exclamation, button::Ok));
    entry_->setFocus();
    entry_->selectAll();
    return false;
}

// ---------------------------------------------------------------------------------------------

ExportaClientes::ExportaClientes() : Screen(std::string(settings::window::exportaClientes)) {
    setWindowTitle("Selecione Campos a Exportar");
    setResizable(false);
    // Paired with the close in the destructor.
    OpenDataFile(cadfil1File());

    all_ = fieldList(this, "AllFieldsList", prefs::exportaClientesAllFields, kAllFormat);
    add_ = ui::makeButton(this, "AddButton", "&Incluir ->");
    remove_ = ui::makeButton(this, "RemoveButton", "&Remover");
    up_ = ui::makeButton(this, "ShiftUpButton", "Para &Cima");
    down_ = ui::makeButton(this, "ShiftDownButton", "Para &Baixo");
    picture_ = ui::makeButton(this, "PictureButton", "&Formato");
    export_ =
        fieldList(this, "ExportFieldsList", prefs::exportaClientesExportFields, kExportFormat);
    auto* group = new QGroupBox("Formato", this);
    group->setObjectName("PictureGroup");
    format_ = new QLineEdit(group);
    format_->setObjectName("ExportPicture");
    format_->setReadOnly(true);
    format_->setMaxLength(40);
    (new QHBoxLayout(group))->addWidget(format_);
    header_ = new QCheckBox("Inclui Cabeçalho com os &Nomes dos Campos", this);
    header_->setObjectName("IncludeHeaderRecord");
    ok_ = ui::makeButton(this, "OkButton", "&OK", "Confirma a ação", "ok.ico");
    cancel_ =
        ui::makeButton(this, "CancelButton", "&Cancela", "Cancela Esta Operação", "cancela.ico");
    help_ = ui::makeButton(this, "HelpButton", "Ajuda", "Ajuda desta Tela", "Ajuda.ico");

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {add_, remove_, up_, down_, picture_})
        moves->addWidget(b);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(all_);
    lists->addLayout(moves);
    auto* right = new QVBoxLayout;
    right->addWidget(export_);
    right->addWidget(group);
    lists->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(header_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    // The width comes from the layout's size hint, and the height is set to 320.
    resize(sizeHint().width(), 320);

    // Row i of the full list is exportableFields()[i]; include relies on this to map marked rows
    // back to fields.
    all_->setRowCount(static_cast<int>(report::exportableFields().size()));
    for (int i = 0; i < all_->rowCount(); ++i)
        all_->setItem(i, 0, new QTableWidgetItem(shown(report::exportableFields()[i].name)));
    all_->setCurrentCell(0, 0);

    connect(add_, &QPushButton::clicked, this, &ExportaClientes::include);
    connect(remove_, &QPushButton::clicked, this, &ExportaClientes::remove);
    connect(up_, &QPushButton::clicked, this, &ExportaClientes::moveUp);
    connect(down_, &QPushButton::clicked, this, &ExportaClientes::moveDown);
    connect(picture_, &QPushButton::clicked, this, &ExportaClientes::editFormat);
    connect(ok_, &QPushButton::clicked, this, &ExportaClientes::confirm);
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(ui::result::Cancelled); });
    connect(help_, &QPushButton::clicked, this, &ExportaClientes::help);
    // Only the new row is taken, so moving the current row updates list_.selected and the format
    // box without touching the marks.
    connect(export_, &QTableWidget::currentCellChanged, this, [this](int row) {
        list_.selected = row;
        showFormat();
    });
}

ExportaClientes::~ExportaClientes() {
    CloseDataFile(cadfil1File());
}

// Both lists' first-column widths go back to their settings keys.
void ExportaClientes::closing() {
    saveLayout(all_, prefs::exportaClientesAllFields, kAllFormat);
    saveLayout(export_, prefs::exportaClientesExportFields, kExportFormat);
}

// Called before every list_ operation, so the model acts on the marks and current row the table
// shows.
void ExportaClientes::readMarks() {
    list_.marked = markedRows(export_);
    list_.selected = export_->currentRow();
}

void ExportaClientes::showList() {
    // With signals blocked, rebuilding rows and marks fires no currentCellChanged to overwrite
    // list_.selected; showFormat is called explicitly at the end instead.
    QSignalBlocker quiet(export_);
    export_->clearSelection();
    export_->setRowCount(static_cast<int>(list_.fields.size()));
    for (int i = 0; i < export_->rowCount(); ++i)
        export_->setItem(i, 0, new QTableWidgetItem(shown(list_.fields[i].name)));
    auto* marks = export_->selectionModel();
    for (int row : list_.marked)
        marks->select(export_->model()->index(row, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without changing the marks; a negative selected leaves no
    // current row.
    if (list_.selected >= 0)
        marks->setCurrentIndex(export_->model()->index(list_.selected, 0),
                               QItemSelectionModel::NoUpdate);
    else
        marks->clearCurrentIndex();
    showFormat();
}

void ExportaClientes::showFormat() {
    // selected may be -1 or past the end after a removal; the format box is then blank.
    const bool any = list_.selected >= 0 && list_.selected < static_cast<int>(list_.fields.size());
    format_->setText(
        any ? QString::fromStdString(report::shownFormat(list_.fields[list_.selected].format))
            : QString());
}

// The chosen fields are read from the full list in ascending row order. readMarks then hands the
// export list's marks and current row to include.
void ExportaClientes::include() {
    std::vector<report::ExportField> chosen;
    for (int row : markedRows(all_))
        chosen.push_back(report::exportableFields()[row]);
    readMarks();
    list_.include(chosen);
    showList();
}

void ExportaClientes::remove() {
    readMarks();
    list_.removeMarked();
    showList();
}

void ExportaClientes::moveUp() {
    readMarks();
    list_.moveUp();
    showList();
}

void ExportaClientes::moveDown() {
    readMarks();
    list_.moveDown();
    showList();
}

// With no current row there is no dialog. An empty export list sends focus to the full list;
// otherwise the first row becomes current and marked, and a second press edits it.
void ExportaClientes::editFormat() {
    readMarks();
    if (list_.selected < 0) {
        if (list_.fields.empty()) {
            all_->setFocus();
        } else {
            list_.selected = 0;
            list_.marked = {0};
            showList();
        }
        return;
    }
    auto* dialog = new DigiteFormato(list_.fields[list_.selected].format);
    openChild(dialog, [this, dialog](int result) {
        // A cancelled dialog leaves the format as it was; the list is redrawn either way.
        if (result == ui::result::Completed) list_.setFormat(dialog->format());
        showList();
        export_->setFocus();
    });
}

void ExportaClientes::help() {
    messages().show(Message::withButtons(kHelpText, "Aviso", Icon::None, button::Ok));
}

void ExportaClientes::confirm() {
    // isEnabled is false while the save dialog is up, so a second OK then is ignored.
    if (openChildScreen() || !isEnabled()) return;
    if (list_.fields.empty()) {
        messages().show(Message::withButtons(
            "Você deve selecionar um ou mais campos para exportar.",
            "Sem Campos Selecionados para Exportar !", Icon::None, button::Ok));
        all_->setFocus();
        return;
    }
    // The save dialog stands for this window only: the window takes no input meanwhile, and the
    // frame and the other screens stay usable.
    auto* dialog = new QFileDialog(this, "Arquivo de Exportação", QDir::currentPath());
    dialog->setWindowFlag(Qt::Dialog);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontConfirmOverwrite); // an existing file is replaced
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({"Arquivos de Exportação (*.CSV *.csv)", "Todos os Arquivos (*)"});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Re-enabled in the finished handler, whichever way the dialog ends.
    setEnabled(false);
    connect(dialog, &QFileDialog::finished, this, [this, dialog](int accepted) {
        setEnabled(true);
        const QStringList files = dialog->selectedFiles();
        // Cancelling the file dialog, or ending it with no file, closes the whole export window as
        // Cancelled.
        if (accepted != QDialog::Accepted || files.isEmpty()) {
            finish(ui::result::Cancelled); // nothing written
            return;
        }
        // The first selected file is used, in native separators.
        runExport(QDir::toNativeSeparators(files.front()).toStdString());
    });
    dialog->show();
}

void ExportaClientes::runExport(const std::string& path) {
    // A layout the formats cannot build is reported with its error text; the window stays open and
    // nothing is written.
    auto layout = report::ExportLayout::of(list_.fields);
    if (!layout) {
        messages().show(Message::withButtons(layout.error().text, report::kBadFormatTitle,
                                             Icon::Exclamation, button::Ok));
        return;
    }
    // Shared because the progress step function and the close handler both use the export after
    // this function returns.
    auto run = std::make_shared<report::ClientExport>(cadfil1File().db(), std::move(*layout),
                                                      header_->isChecked(), path);
    // A file that could not be made is told; the window stays for another name.
    if (!run->start()) return;
    ui::ProcessWindow::Options options;
    options.title = "Exportando Registros";
    // The record total the progress window counts toward.
    options.total = run->total();
    options.recordsPerEvent = report::ClientExport::kRecordsPerEvent;
    // The progress window calls this with a record count each event and reads back how many are
    // done and whether more remain.
    auto* progress = new ui::ProcessWindow(options, [run](int records) {
        const auto p = run->step(records);
        return ui::Progress{p.done, p.more};
    });
    // "Cancela" ends the run at once; the lines written stay in the file.
    openChild(progress, [this, run](int) {
        run->finish();
        finish(ui::result::Completed);
    });
}

} // namespace saldora::screens
