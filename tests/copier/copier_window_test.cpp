// The copier's window, driven by control names: a backup made and listed, checked, and a restore
// that asks first.
#include "copier/copier_window.h"
#include "data/ini.h"
#include "support/posting_folder.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace saldora;
using saldora::testing::PostingFolder;
using saldora::testing::TempFolder;
using saldora::testing::WorkFolder;

namespace {

// An ASSERT here ends only this helper, not the test, when no button has that name.
void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Polls busy() while processing events, for up to a minute; false when the window is still busy
// then.
bool waitIdle(copier::CopierWindow* w) {
    return QTest::qWaitFor([&] { return !w->busy(); }, 60000);
}

} // namespace

TEST(CopierWindow, MakesListsChecksAndAsksBeforeRestoring) {
    WorkFolder cwd;
    PostingFolder book;
    TempFolder destination;
    saldora::testing::ScriptedMessages& box = book.box;
    copier::CopierSettings settings{cwd.path().string(), book.dir.path(), "SALDORA",
                                    destination.path()};
    // QPointer because the window may delete itself on closing, which the last check allows.
    QPointer<copier::CopierWindow> w = new copier::CopierWindow(settings);
    w->open();
    QApplication::processEvents();
    EXPECT_EQ(w->findChild<QComboBox*>("DESTINO")->currentText().toStdString(), destination.path());

    click(w, "BACKUP");
    // The button is disabled right after the click, so the backup runs while the event loop goes
    // on.
    EXPECT_FALSE(w->findChild<QPushButton*>("BACKUP")->isEnabled()); // while it works
    if (const char* shots = std::getenv("SALDORA_SHOTS"))
        w->grab().save(QString(shots) + "/duplix_backup.png");
    ASSERT_TRUE(waitIdle(w));
    // The short wait lets the message shown at the end of the work reach the box.
    QTest::qWait(50);
    ASSERT_FALSE(box.shown.empty());
    EXPECT_TRUE(box.shown.back().text.starts_with("Backup gravado em ")) << box.shown.back().text;
    auto* list = w->findChild<QTreeWidget*>("BACKUPS");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_TRUE(list->topLevelItem(0)->text(0).startsWith("SALDORA_"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), "3");
    // The destination used is remembered in DUPLIX.INI under section Destino, key Pasta.
    EXPECT_EQ(ini::read((cwd.path() / "DUPLIX.INI").string(), "Destino", "Pasta", ""),
              destination.path());
    if (const char* shots = std::getenv("SALDORA_SHOTS"))
        w->grab().save(QString(shots) + "/duplix_list.png");

    click(w, "VERIFICAR");
    ASSERT_TRUE(waitIdle(w));
    QTest::qWait(50);
    EXPECT_NE(box.shown.back().text.find("está em ordem"), std::string::npos)
        << box.shown.back().text;

    // No keeps the folder as it is.
    box.answer(button::No);
    click(w, "RESTAURAR");
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(box.shown.back().text.starts_with("Restaurar o backup de "));
    EXPECT_EQ(box.shown.back().defaultButton, button::No);
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(book.dir.path()).parent_path()))
        EXPECT_FALSE(e.path().filename().string().find("_antes_da_restauracao_") !=
                     std::string::npos);
    click(w, "SAIR");
    QApplication::processEvents();
    // Leaving either deletes the window or hides it.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}
