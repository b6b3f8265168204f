// The statement's criteria window, driven offscreen.
#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/globals.h"
#include "screens/registers.h"
#include "screens/seleciona_saldora.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace saldora;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

struct Criteria_ {
    WorkFolder cwd;
    ScriptedMessages box;
    DataFile tabmov1{files::layouts::tabmov1()}, cadfil1{files::layouts::cadfil1()};
    QMdiArea area;
    std::vector<Criteria> runs;

    Criteria_() {
        area.resize(1000, 800);
        area.show();
        QApplication::setActiveWindow(&area);
        ui::setWorkspace(&area);
        screens::setRegisterFiles(&tabmov1, &cadfil1);
        OpenDataFile(cadfil1);
        for (const char* code : {"ALFA", "BETA"}) {
            files::Cadfil1 c;
            c.codfil = code;
            auto r = *toRecord(c);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
        globals().criteria = Criteria{};
        // The run records what it was given and fills a blank first client, as the statement does.
        screens::SelecionaSaldora::setRun(
            [this](ui::Screen&, const Criteria& c, std::function<void(const Criteria&)> done) {
                runs.push_back(c);
                Criteria after = c;
                if (after.cliente1.empty()) after.cliente1 = "ALFA";
                done(after);
            });
    }
    ~Criteria_() {
        for (auto* w : area.subWindowList())
            w->close();
        QApplication::processEvents();
        screens::SelecionaSaldora::setRun({});
        CloseDataFile(cadfil1);
        ui::setWorkspace(nullptr);
        globals().criteria = Criteria{};
    }
    screens::SelecionaSaldora* open() {
        auto* w = new screens::SelecionaSaldora;
        w->open();
        QApplication::processEvents();
        return w;
    }
    static QLineEdit* entry(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
};

} // namespace

TEST(SelecionaSaldora, OpeningClearsTheFirstClientAndTheDatesButKeepsTheLastClient) {
    Criteria_ t;
    auto* w = t.open();
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "");
    EXPECT_EQ(Criteria_::entry(w, "Cliente2")->text(), "ZZZZZZZZZZZZZZZ");
    EXPECT_EQ(Criteria_::entry(w, "Data1")->text().trimmed(), "");
    EXPECT_EQ(Criteria_::entry(w, "Data2")->text().trimmed(), "");
    EXPECT_EQ(w->findChild<QPushButton*>("OkButton")->text(), "&Sim");
    EXPECT_EQ(w->findChild<QPushButton*>("Cancel")->text(), "&Cancela");

    // A blank first client is accepted without a lookup; OK runs with the criteria typed.
    Criteria_::entry(w, "Cliente2")->setText("beta");
    Criteria_::entry(w, "Data1")->setText("01/03/2026");
    Criteria_::entry(w, "Data2")->setText("31/03/2026");
    w->findChild<QPushButton*>("OkButton")->click();
    QApplication::processEvents();
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_EQ(t.runs[0].cliente1, "");
    EXPECT_EQ(t.runs[0].cliente2, "BETA");
    EXPECT_EQ(t.runs[0].data1, *date::fromYmd(2026, 3, 1));
    EXPECT_EQ(t.runs[0].data2, *date::fromYmd(2026, 3, 31));
    EXPECT_TRUE(t.box.shown.empty());
    // The window stays open and shows the first client the statement started at.
    EXPECT_FALSE(w->isFinished());
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "ALFA");
    w->finish(ui::result::Cancelled);
    QApplication::processEvents();

    // Reopened: the first client and the dates cleared, the last client kept.
    w = t.open();
    EXPECT_EQ(Criteria_::entry(w, "Cliente1")->text(), "");
    EXPECT_EQ(Criteria_::entry(w, "Cliente2")->text(), "BETA");
    EXPECT_EQ(Criteria_::entry(w, "Data1")->text().trimmed(), "");
}

TEST(SelecionaSaldora, AnUnknownClientOpensTheListAndAnImpossibleDateStopsTheRun) {
    Criteria_ t;
    auto* w = t.open();
    auto* first = Criteria_::entry(w, "Cliente1");
    first->setFocus();
    QTest::keyClicks(first, "XIS");
    QTest::keyClick(first, Qt::Key_Tab);
    auto* list = w->openChildScreen();
    ASSERT_NE(list, nullptr); // the client list, to choose from
    list->finish(ui::result::Cancelled);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), first); // back on the entry

    first->setText("ALFA");
    Criteria_::entry(w, "Data1")->setText("31/02/2026");
    w->findChild<QPushButton*>("OkButton")->click();
    ASSERT_EQ(t.box.shown.size(), 1u);
    EXPECT_EQ(t.box.shown[0].text, "Data inexistente: \"31/02/2026\".");
    EXPECT_TRUE(t.runs.empty());
}
