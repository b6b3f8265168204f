// ExportaClientes and its format dialog, driven offscreen by control names.
#include "data/file_routines.h"
#include "data/files.h"
#include "data/ini.h"
#include "data/text.h"
#include "screens/exporta_clientes.h"
#include "screens/registers.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/process_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

using namespace saldora;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

// Fixture: a workspace holding one ExportaClientes over two clients in CADFIL1, with scripted
// message boxes that record each box shown. Members are destroyed in reverse order, so the window
// area goes before the data files and the work folder.
struct ExportWindow {
    WorkFolder cwd;
    ScriptedMessages box;
    // TABMOV1 is only handed to the register screens here; CADFIL1 is opened in the constructor
    // and closed in the destructor.
    DataFile tabmov1{files::layouts::tabmov1()}, cadfil1{files::layouts::cadfil1()};
    QMdiArea area;
    // A guarded pointer, so closed() can still answer after the window has deleted itself.
    QPointer<screens::ExportaClientes> w;
    // Closed means either deleted or finished, whichever the window does when it ends.
    bool closed() const { return w.isNull() || w->isFinished(); }

    ExportWindow() {
        area.resize(1000, 700);
        area.show();
        QApplication::setActiveWindow(&area);
        // Screens find their workspace and register files through these globals, so both are set
        // before the window is built.
        ui::setWorkspace(&area);
        screens::setRegisterFiles(&tabmov1, &cadfil1);
        OpenDataFile(cadfil1);
        for (auto [code, name, balance] :
             {std::tuple{"ALFA", "Açougue \"Boi\"", 1234.5}, {"BETA", "Mercado", -3.0}}) {
            // Each client is stored as the program stores it: the name converted from UTF-8 and
            // the balance as given, so ALFA carries 1234.5 and BETA -3.0, the figures the export
            // test later finds in its file.
            files::Cadfil1 c;
            c.codfil = code;
            c.descricao = *cp1252::fromUtf8(name);
            c.sldatu = balance;
            auto r = *toRecord(c);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
        w = new screens::ExportaClientes;
        w->open();
        // One pass of the event loop lets the window finish opening before its controls are looked
        // up by name.
        QApplication::processEvents();
    }
    ~ExportWindow() {
        // Every subwindow is closed and the loop run while the workspace and CADFIL1 still exist,
        // so deferred deletions happen before they go.
        for (auto* s : area.subWindowList())
            s->close();
        QApplication::processEvents();
        CloseDataFile(cadfil1);
        ui::setWorkspace(nullptr);
    }
    // Looks a control up by object name; a missing one fails the test with that name.
    template <class T> T* get(const char* name) const {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* button) const { get<QPushButton>(button)->click(); }
    // Marks rows of a list as the user does: a click, then Ctrl-clicks.
    void mark(const char* list, std::initializer_list<int> rows) const {
        auto* l = get<QTableWidget>(list);
        bool first = true;
        for (int row : rows) {
            // Each click lands on the centre of the row's first cell, in viewport coordinates.
            const QRect r = l->visualRect(l->model()->index(row, 0));
            QTest::mouseClick(l->viewport(), Qt::LeftButton,
                              first ? Qt::NoModifier : Qt::ControlModifier, r.center());
            first = false;
        }
    }
    // Export field names in list order, read from the first column.
    std::vector<std::string> exportNames() const {
        std::vector<std::string> names;
        auto* l = get<QTableWidget>("ExportFieldsList");
        for (int i = 0; i < l->rowCount(); ++i)
            names.push_back(l->item(i, 0)->text().toStdString());
        return names;
    }
};

} // namespace

TEST(ExportaClientes, TheListsTheirButtonsAndTheFormatDialog) {
    ExportWindow t;
    EXPECT_EQ(t.w->windowTitle(), "Selecione Campos a Exportar");
    auto* all = t.get<QTableWidget>("AllFieldsList");
    // AllFieldsList holds 11 fields, the ninth being FIL1:Email; the first row starts current and
    // the header record unchecked.
    ASSERT_EQ(all->rowCount(), 11);
    EXPECT_EQ(all->item(8, 0)->text(), "FIL1:Email");
    EXPECT_EQ(all->currentRow(), 0);
    EXPECT_FALSE(t.get<QCheckBox>("IncludeHeaderRecord")->isChecked());

    // Incluir: SLDATU and CODFIL marked with Ctrl-click, in list order; again only marks.
    t.mark("AllFieldsList", {10, 0});
    t.click("AddButton");
    // Rows 10 and 0 were marked, but they are added in list order: CODFIL before SLDATU.
    EXPECT_EQ(t.exportNames(), (std::vector<std::string>{"FIL1:CODFIL", "FIL1:SLDATU"}));
    EXPECT_EQ(t.get<QLineEdit>("ExportPicture")->text(), "@s15"); // the first row selected
    t.mark("AllFieldsList", {10, 1});
    // SLDATU is already in the export list, so adding rows 10 and 1 brings in only DESCRICAO.
    t.click("AddButton");
    EXPECT_EQ(t.exportNames(),
              (std::vector<std::string>{"FIL1:CODFIL", "FIL1:SLDATU", "FIL1:DESCRICAO"}));

    // Para Cima follows the entry; its format shows.
    t.mark("ExportFieldsList", {2});
    // Row 2, DESCRICAO, moves to row 1 and stays current, so the picture shows its @s30.
    t.click("ShiftUpButton");
    EXPECT_EQ(t.exportNames(),
              (std::vector<std::string>{"FIL1:CODFIL", "FIL1:DESCRICAO", "FIL1:SLDATU"}));
    EXPECT_EQ(t.get<QTableWidget>("ExportFieldsList")->currentRow(), 1);
    EXPECT_EQ(t.get<QLineEdit>("ExportPicture")->text(), "@s30");

    // Formato: a format not beginning with "@" is refused as the entry is left; OK takes "S".
    t.click("PictureButton");
    auto* dialog = qobject_cast<screens::DigiteFormato*>(t.w->openChildScreen());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Digite o Formato...");
    auto* entry = dialog->findChild<QLineEdit*>("L::Picture");
    EXPECT_EQ(entry->text(), "@s30");
    entry->setFocus();
    entry->setText("S");
    // Marked as modified so that leaving by Tab runs the check, as typing would.
    entry->setModified(true);
    QTest::keyClick(entry, Qt::Key_Tab);
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].caption, "Formato Inválido!");
    EXPECT_EQ(t.box.shown[0].text, "Formato deve começar com \"@\"");
    // The refused entry keeps the dialog open; the focus stays in it.
    EXPECT_FALSE(dialog->isFinished());
    entry->setText("@s20");
    dialog->findChild<QPushButton*>("OkButton")->click();
    QApplication::processEvents();
    // OK carries @s20 back into the picture of DESCRICAO.
    EXPECT_EQ(t.get<QLineEdit>("ExportPicture")->text(), "@s20");
    // A blank result (Cancela) leaves it in place.
    t.click("PictureButton");
    dialog = qobject_cast<screens::DigiteFormato*>(t.w->openChildScreen());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("L::Picture")->setText("@s9");
    dialog->findChild<QPushButton*>("CancelButton")->click();
    QApplication::processEvents();
    // fields[1] is DESCRICAO after the shift; the blank Cancel result keeps @s20, not the @s9
    // typed.
    EXPECT_EQ(t.w->exportList().fields[1].format, "@s20");

    // Remover: the marked rows go.
    t.mark("ExportFieldsList", {0, 2});
    // Rows 0 and 2, CODFIL and SLDATU, go; DESCRICAO stays.
    t.click("RemoveButton");
    EXPECT_EQ(t.exportNames(), (std::vector<std::string>{"FIL1:DESCRICAO"}));

    // Ajuda: the note, as the program has always given it.
    t.click("HelpButton");
    // Index 1: the format refusal is still the first box shown.
    ASSERT_EQ(t.box.shown.size(), 2u);
    EXPECT_EQ(t.box.shown[1].caption, "Aviso");
    EXPECT_NE(t.box.shown[1].text.find("Normalmente não é uma tela será mostrada"),
              std::string::npos);
}

TEST(ExportaClientes, OkAsksForTheFileAndWritesItInTheProgressWindow) {
    ExportWindow t;
    // Nothing chosen: the message, and the focus to the fields.
    t.click("OkButton");
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].caption, "Sem Campos Selecionados para Exportar !");
    EXPECT_EQ(t.box.shown[0].text, "Você deve selecionar um ou mais campos para exportar.");

    t.mark("AllFieldsList", {0, 10});
    t.click("AddButton");
    t.get<QCheckBox>("IncludeHeaderRecord")->setChecked(true);
    t.click("OkButton");
    // The save dialog is a child of the export window; it is accepted from code through its accept
    // slot after a file is selected.
    auto* files = t.w->findChild<QFileDialog*>();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowTitle(), "Arquivo de Exportação");
    EXPECT_EQ(files->nameFilters(),
              (QStringList{"Arquivos de Exportação (*.CSV *.csv)", "Todos os Arquivos (*)"}));
    EXPECT_FALSE(t.w->isEnabled()); // the window waits for the dialog; the frame does not
    const QString path = QString::fromStdString((t.cwd.path() / "CLIENTES.CSV").string());
    files->selectFile(path);
    QMetaObject::invokeMethod(files, "accept");
    QApplication::processEvents();
    auto* progress = qobject_cast<ui::ProcessWindow*>(t.w->openChildScreen());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "Exportando Registros");
    // The progress window writes the file and the export window then ends; up to ten seconds are
    // allowed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.closed(); }, 10000));
    // Header names padded to 50 characters (11 letters and 39 spaces), codes to 15 by @s15,
    // balances right-aligned to 10 with a point for decimals; each value quoted, comma-separated,
    // lines ending CR LF. ALFA's 1234.5 becomes "  1,234.50".
    EXPECT_EQ(
        WorkFolder::contents(path.toStdString()),
        "\"FIL1:CODFIL" + std::string(39, ' ') + "\",\"FIL1:SLDATU" + std::string(39, ' ') +
            "\"\r\n\"ALFA           \",\"  1,234.50\"\r\n\"BETA           \",\"     -3.00\"\r\n");
    // Still one box: the export itself showed none.
    EXPECT_EQ(t.box.shown.size(), 1u);
    // The lists' layouts were kept.
    EXPECT_FALSE(
        ini::read("./KVELT.INI", "Preferences", "ktBrowseFormat4_ExportaClientes_ExportFieldsList")
            .empty());
}

TEST(ExportaClientes, CancellingTheFileDialogWritesNothingAndClosesTheWindow) {
    ExportWindow t;
    t.mark("AllFieldsList", {0});
    t.click("AddButton");
    t.click("OkButton");
    auto* files = t.w->findChild<QFileDialog*>();
    ASSERT_NE(files, nullptr);
    // Rejecting the dialog ends the window with no message; nothing is written.
    files->reject();
    QApplication::processEvents();
    EXPECT_TRUE(t.closed());
    EXPECT_TRUE(t.box.shown.empty());
}
