// The data path manager and its windows.
#include "app/data_path_manager.h"
#include "app/paths_file.h"
#include "app/select_path.h"
#include "app/update_paths.h"
#include "data/files.h"
#include "data/ini.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/browse_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <filesystem>
#include <fstream>

using namespace saldora;
using app::DataPathManager;
namespace fs = std::filesystem;

// The folder cases pin how makeRelative stores a folder; the file cases pin how applyPaths builds
// each registered file's path from the data folder.
TEST(DataPathManager, RelativeFoldersAndTheNamesOfTheRegisteredFiles) {
    saldora::testing::WorkFolder cwd;
    const std::string here = fs::current_path().string();
    struct Case {
        std::string folder, stored;
    };
    // A folder under the current one is stored as "./" plus the rest, with any trailing slash
    // dropped, so here+"/DADOS/2024/" becomes "./DADOS/2024". The current folder itself, a sibling
    // whose name only starts alike, a folder elsewhere and a path already relative are all stored
    // unchanged.
    const Case cases[] = {
        {here + "/DADOS", "./DADOS"},
        {here + "/DADOS/2024/", "./DADOS/2024"},
        {here, here},                         // the folder itself is not inside it
        {here + "X/DADOS", here + "X/DADOS"}, // a sibling whose name starts alike
        {"/outro/disco/DADOS", "/outro/disco/DADOS"},
        {"./JA", "./JA"},
    };
    // The input folder is printed with a failure, so it shows which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(DataPathManager::makeRelative(c.folder), c.stored) << c.folder;

    DataPathManager m;
    m.init(false, "");
    // The three files are registered in three ways: by name only, with a different file name, and
    // with a full Windows path.
    DataFile clients(files::layouts::cadfil1()), named(files::layouts::messages()),
        full(files::layouts::mesContr());
    m.addFile(&clients, "CADFIL1");
    m.addFile(&named, "MESSAGES", "Messages", false);
    m.addFile(&full, "MESCONTR", "C:\\OUTRO\\MesContr", false);
    m.setDataFolder("./X/Y/");
    EXPECT_EQ(m.dataFolderWithSlash(), "./X/Y/"); // no second slash
    ASSERT_TRUE(m.applyPaths());                  // creates every missing level
    EXPECT_TRUE(fs::is_directory("X/Y"));
    // Each path is the data folder with its slash, then the file's name, then ".sld". For example,
    // "./X/Y/" + "Messages" + ".sld" gives "./X/Y/Messages.sld".
    EXPECT_EQ(clients.path(), "./X/Y/CADFIL1.sld");
    EXPECT_EQ(named.path(), "./X/Y/Messages.sld");
    EXPECT_EQ(full.path(), "./X/Y/MesContr.sld"); // a full path keeps only its file name
}

TEST(DataPathManager, AFolderThatCannotBeCreatedIsReportedAndAskedAgain) {
    saldora::testing::WorkFolder cwd;
    saldora::testing::ScriptedMessages box;
    std::ofstream("ARQUIVO") << "x"; // a file where a folder should go
    box.answer(button::Yes);
    box.answer(button::Ok);
    box.answer(button::No);
    // The file ARQUIVO stands where the folder must go, so creating ./ARQUIVO/DADOS fails. The
    // queued answers drive the loop: Yes to create it, Ok on the error (which asks again), then
    // No. So ensureFolder returns false after exactly three boxes.
    EXPECT_FALSE(DataPathManager::ensureFolder("./ARQUIVO/DADOS"));
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[0].text, "Caminho não encontrado, criar ?");
    EXPECT_EQ(box.shown[1].text, "Erro criando caminho !");
    EXPECT_EQ(box.shown[2].text, "Caminho não encontrado, criar ?");
}

TEST(SelectPath, PathsAreAddedRelativeRememberedAndSelected) {
    saldora::testing::WorkFolder cwd;
    saldora::testing::ScriptedMessages box;
    const std::string here = fs::current_path().string();
    auto* select = new app::SelectPath(true);
    select->open();
    select->findChild<QPushButton*>("Insert")->click();
    // While the UpdatePaths form is open as the child screen, the select window is disabled. It is
    // enabled again only after OK closes the form.
    auto* form = qobject_cast<app::UpdatePaths*>(select->openChildScreen());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(select->isEnabled());
    form->findChild<QLineEdit*>("PAT:PATH")->setText(QString::fromStdString(here + "/LOJA/DADOS"));
    // With Relativo checked, the absolute here+"/LOJA/DADOS" is saved as "./LOJA/DADOS", as the
    // record read back below shows.
    form->findChild<QCheckBox*>("LOC:Relativo")->setChecked(true);
    form->findChild<QLineEdit*>("PAT:COMMENTS")->setText("Loja do centro");
    form->findChild<QPushButton*>("OK")->click();
    // Processing events lets the form's closing and the re-enabling of the select window run
    // before they are checked.
    QApplication::processEvents();
    EXPECT_TRUE(select->isEnabled());

    // The saved row is read straight from PATHS.sld. Field 0 holds the path and field 1 the
    // comment.
    auto db = store::Database::open("PATHS.sld", files::layouts::paths());
    ASSERT_TRUE(db.ok());
    auto stored = (*db)->last(files::Paths::table());
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((**stored).text(0), "./LOJA/DADOS");
    EXPECT_EQ((**stored).text(1), "Loja do centro");

    // Selecting a missing folder: Yes creates it, and the highlighted path is remembered.
    box.answer(button::Yes);
    // Select acts on the highlighted row, the path just inserted. The queued Yes answers the
    // prompt to create its missing folder.
    select->findChild<QPushButton*>("Select")->click();
    QApplication::processEvents();
    EXPECT_TRUE(fs::is_directory("LOJA/DADOS"));
    EXPECT_TRUE(app::dataPathManager().chosen);
    EXPECT_EQ(app::dataPathManager().dataFolder(), "./LOJA/DADOS");
    // The chosen path is written under SelectPath/PreviousPath, the key the next test sets to make
    // the list reopen on it.
    EXPECT_EQ(ini::read("./KVELT.INI", "SelectPath", "PreviousPath", ""), "./LOJA/DADOS");
}

TEST(SelectPath, TheListOpensOnTheRememberedPathWithThePathsAboveItInSight) {
    saldora::testing::WorkFolder cwd;
    saldora::testing::ScriptedMessages box;
    {
        auto db = store::Database::open("PATHS.sld", files::layouts::paths(),
                                        store::Database::Create::IfMissing);
        ASSERT_TRUE(db.ok());
        // With three paths, the remembered one is second and has one row above it that must stay
        // visible.
        for (const char* path : {"./DADOS", "./LOJA/DADOS", "./MATRIZ"}) {
            store::Record r(files::Paths::table());
            // Only field 0, the path, is set; the comment stays empty.
            ASSERT_TRUE(r.set(0, std::string(path)));
            ASSERT_TRUE((*db)->add(r).ok());
        }
    }
    ASSERT_TRUE(ini::write("./KVELT.INI", "SelectPath", "PreviousPath", "./LOJA/DADOS").ok());
    auto* select = new app::SelectPath(true);
    select->open();
    QApplication::processEvents();
    auto* list = select->findChild<ui::BrowseList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->current());
    EXPECT_EQ(list->current()->text(0), "./LOJA/DADOS");
    // All three rows are on the page, in the order they were added.
    ASSERT_EQ(list->page().size(), 3u);
    EXPECT_EQ(list->page()[0].text(0), "./DADOS");
    // The first row is in sight, not scrolled away above the highlighted one.
    auto* view = list->view();
    // rowAt(0) gives the row at the top pixel of the view; 0 means the view is not scrolled.
    EXPECT_EQ(view->rowAt(0), 0);

    // A blank path is refused in the path form, which stays open.
    select->findChild<QPushButton*>("Insert")->click();
    auto* form = qobject_cast<app::UpdatePaths*>(select->openChildScreen());
    ASSERT_NE(form, nullptr);
    // A path of only spaces counts as blank.
    form->findChild<QLineEdit*>("PAT:PATH")->setText("   ");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Informe a pasta dos dados.");
    // The form is still the open child after the refusal.
    EXPECT_EQ(select->openChildScreen(), form);
    form->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();
    // The select window is ended by hand, so it is left open for nothing that follows.
    select->finish(ui::result::Cancelled);
    QApplication::processEvents();
}
