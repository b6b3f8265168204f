/*
 * Tests ui::Screen windows opened inside a QMdiArea set as the workspace: child screens that
 * disable their parent until they finish and report a result code to the caller's callback, the
 * closing rules, window state kept in KVELT.INI under the screen's name, the Enter-key setting
 * read from globals(), and placement inside the workspace or the desktop. Each test makes a
 * WorkFolder so KVELT.INI is written in a fresh working folder, and most build a Workspace before
 * opening screens. Screens come from screen(), and the callbacks' text shows Completed arriving as
 * 1 and Cancelled as 0.
 */
#include "data/globals.h"
#include "data/ini.h"
#include "support/work_folder.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace saldora;
using ui::Screen;

namespace {

// Sets a shown 900 by 700 area as the workspace for the test's length; the destructor clears the
// workspace before closing the sub windows and processes events so the closes are handled while
// the area exists.
struct Workspace {
    QMdiArea area;
    Workspace() {
        area.resize(900, 700);
        area.show();
        ui::setWorkspace(&area);
    }
    ~Workspace() {
        ui::setWorkspace(nullptr);
        area.closeAllSubWindows();
        QApplication::processEvents();
    }
};

// Builds an unopened Screen with a vertical layout holding one line edit named edit; one test adds
// more widgets to that layout.
Screen* screen(const char* name) {
    auto* s = new Screen(name);
    auto* layout = new QVBoxLayout(s);
    auto* edit = new QLineEdit(s);
    edit->setObjectName("edit");
    layout->addWidget(edit);
    return s;
}

} // namespace

TEST(Screens, ChildrenOfTwoScreensCloseInEitherOrderAndEachCallerGoesOn) {
    saldora::testing::WorkFolder cwd; // KVELT.INI lands here
    Workspace ws;
    Screen* a = screen("TelaA");
    Screen* b = screen("TelaB");
    a->open();
    b->open();

    std::vector<std::string> events;
    Screen* childA = screen("FilhaA");
    Screen* childB = screen("FilhaB");
    a->openChild(childA, [&](int r) { events.push_back("A:" + std::to_string(r)); });
    b->openChild(childB, [&](int r) { events.push_back("B:" + std::to_string(r)); });
    // A parent is disabled while its child is open, and the child stays enabled.
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(childA->isEnabled());

    // Opened A then B; B's child finishes first, then A's: each caller continues at once.
    childB->finish(ui::result::Completed);
    QApplication::processEvents();
    EXPECT_EQ(events, std::vector<std::string>{"B:1"});
    // Only B's callback has run and only B is enabled again; A still waits on its own child.
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(a->isEnabled());

    childA->finish(ui::result::Cancelled);
    QApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"B:1", "A:0"}));
    EXPECT_TRUE(a->isEnabled());

    // And the other order, one level deeper on A.
    events.clear();
    Screen* c1 = screen("FilhaA");
    Screen* c2 = screen("FilhaB");
    a->openChild(c1, [&](int r) { events.push_back("A:" + std::to_string(r)); });
    b->openChild(c2, [&](int r) { events.push_back("B:" + std::to_string(r)); });
    Screen* grandchild = screen("Neta");
    // The grandchild holds c1 the same way; finishing from the deepest level up reports A1 first.
    c1->openChild(grandchild, [&](int r) { events.push_back("A1:" + std::to_string(r)); });
    grandchild->finish(ui::result::Completed);
    c1->finish(ui::result::Completed);
    c2->finish(ui::result::Completed);
    QApplication::processEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"A1:1", "A:1", "B:1"}));
}

TEST(Screens, AScreenWithAChildOpenOrWithoutCloseCommandStaysOpen) {
    saldora::testing::WorkFolder cwd;
    Workspace ws;
    QPointer<Screen> a = screen("TelaA");
    a->open();
    Screen* child = screen("FilhaA");
    bool done = false;
    a->openChild(child, [&](int) { done = true; });
    // Closing the parent's frame while a child is open leaves the parent in place and runs no
    // callback.
    a->frameWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(a.isNull());
    EXPECT_FALSE(done);

    child->frameWindow()->close(); // the close box: cancelled
    QApplication::processEvents();
    EXPECT_TRUE(done);

    // With closing turned off the frame's close is refused, yet finish still ends the screen and
    // deletes it, which the QPointer shows by going null.
    a->setClosable(false);
    a->frameWindow()->close();
    QApplication::processEvents();
    ASSERT_FALSE(a.isNull());
    a->finish(ui::result::Completed);
    QApplication::processEvents();
    EXPECT_TRUE(a.isNull());
}

TEST(Screens, StateIsKeptUnderTheProcedureName) {
    saldora::testing::WorkFolder cwd;
    Workspace ws;
    Screen* a = screen("PesquisaContas");
    a->open();
    a->frameWindow()->setGeometry(30, 40, 320, 200);
    a->finish(ui::result::Completed);
    QApplication::processEvents();
    std::string ini = saldora::testing::WorkFolder::contents(cwd.path() / "KVELT.INI");
    // The section is named after the screen, with CRLF line endings and the position and size
    // given to the frame.
    EXPECT_NE(ini.find("[PesquisaContas]\r\nMaximize=No\r\nMinimize=No\r\nXPos=30\r\nYPos=40\r\n"
                       "Width=320\r\nHeight=200\r\n"),
              std::string::npos)
        << ini;

    QPointer<Screen> again = screen("PesquisaContas");
    again->open();
    EXPECT_EQ(again->frameWindow()->geometry(), QRect(30, 40, 320, 200));
    again->frameWindow()->showMaximized();
    again->finish(ui::result::Completed);
    QApplication::processEvents();
    ini = saldora::testing::WorkFolder::contents(cwd.path() / "KVELT.INI");
    // A maximized window stores Yes with empty position and size, and the next opening is
    // maximized.
    EXPECT_NE(ini.find("Maximize=Yes\r\nMinimize=No\r\nXPos=\r\nYPos=\r\nWidth=\r\nHeight=\r\n"),
              std::string::npos)
        << ini;
    Screen* third = screen("PesquisaContas");
    third->open();
    EXPECT_TRUE(third->frameWindow()->isMaximized());
}

TEST(Screens, EnterMovesOnOrPressesAsTheSettingStandsInWindowsAlreadyOpen) {
    saldora::testing::WorkFolder cwd;
    Workspace ws;
    // Starts from 0 and is put back to 0 at the end because the setting is global and seen by
    // other tests.
    globals().enterTab = 0;
    Screen* s = screen("Tela");
    auto* second = new QLineEdit(s);
    second->setObjectName("second");
    auto* ok = new QPushButton("OK", s);
    int presses = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++presses; });
    s->layout()->addWidget(second);
    s->layout()->addWidget(ok);
    s->open();
    // Makes the workspace window active so focus and key clicks reach the screen's widgets.
    QApplication::setActiveWindow(ws.area.window());
    auto* first = s->findChild<QLineEdit*>("edit");
    // The setting changes while the window is open: the next Enter follows it.
    for (int on : {1, 0, 1}) {
        globals().enterTab = static_cast<uint8_t>(on);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        // At 1, Enter moves focus from the first edit to the second and presses the focused OK
        // once; at 0 focus stays and OK is not pressed.
        EXPECT_EQ(QApplication::focusWidget() == second, on == 1) << on;
        ok->setFocus();
        presses = 0;
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_EQ(presses, on) << on;
    }
    s->finish(ui::result::Completed);
    QApplication::processEvents();
    globals().enterTab = 0;
}

TEST(Screens, FinishingAScreenEndsItsOpenChildFirst) {
    saldora::testing::WorkFolder cwd;
    Workspace ws;
    QPointer<Screen> a = screen("TelaA");
    a->open();
    QPointer<Screen> child = screen("FilhaA");
    int answer = -1;
    a->openChild(child, [&](int r) { answer = r; });
    a->finish(ui::result::Completed); // as the frame does when it closes
    QApplication::processEvents();
    // The child is cancelled before the parent ends, and both are deleted.
    EXPECT_EQ(answer, ui::result::Cancelled);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(a.isNull());
}

TEST(Screens, AWindowLeftPartlyOutsideTheWorkspaceOpensInsideIt) {
    saldora::testing::WorkFolder cwd;
    Workspace ws;
    // Position 850, 650 with a 300 by 200 window would reach past the 900 by 700 area; the frame
    // is expected wholly inside the viewport.
    ASSERT_TRUE(ini::write("./KVELT.INI", "Fora", {{"XPos", "850"}, {"YPos", "650"}}).ok());
    Screen* s = screen("Fora");
    s->resize(300, 200);
    s->open();
    QApplication::processEvents();
    const QRect inside = ws.area.viewport()->rect();
    EXPECT_TRUE(inside.contains(s->frameWindow()->frameGeometry()))
        << s->frameWindow()->frameGeometry().x() << "," << s->frameWindow()->frameGeometry().y();
    s->finish(ui::result::Completed);
}

TEST(Screens, AWindowStoredOutsideTheDesktopOpensInsideIt) {
    saldora::testing::WorkFolder cwd;
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_TRUE(primary);
    // The primary screen's available area is where every stored position must end up.
    const QRect desktop = primary->availableGeometry();
    struct Case {
        const char* x;
        const char* y;
    };
    // Positions 5000 past the right, left, bottom and top, and two opposite corners.
    const Case cases[] = {{"5000", "100"},  {"-5000", "100"}, {"100", "5000"},
                          {"100", "-5000"}, {"5000", "5000"}, {"-5000", "-5000"}};
    for (const auto& c : cases) {
        // A top-level window (no workspace), as before the frame opens or at its closing.
        ASSERT_TRUE(ini::write("./KVELT.INI", "Fora", {{"XPos", c.x}, {"YPos", c.y}}).ok());
        QPointer<Screen> s = screen("Fora");
        s->resize(300, 200);
        s->open();
        QApplication::processEvents();
        EXPECT_TRUE(desktop.contains(s->frameGeometry())) << c.x << "," << c.y;
        s->finish(ui::result::Completed);
        QApplication::processEvents();
    }
    // Bigger than the desktop: a window the user may resize is shrunk to it.
    ASSERT_TRUE(ini::write("./KVELT.INI", "Grande",
                           {{"XPos", "10"}, {"YPos", "10"}, {"Width", "5000"}, {"Height", "4000"}})
                    .ok());
    QPointer<Screen> big = screen("Grande");
    big->open();
    QApplication::processEvents();
    // 5000 by 4000 exceeds the desktop, so the frame is expected shrunk to fit within it.
    EXPECT_TRUE(desktop.contains(big->frameGeometry()));
    big->finish(ui::result::Completed);
}

TEST(Screens, AWindowMaximizedAtFirstOpensSoUntilItHasLeftAState) {
    saldora::testing::WorkFolder cwd;
    Workspace ws;
    Screen* first = screen("Previsao");
    first->setMaximizedAtFirst(true);
    first->open();
    EXPECT_TRUE(first->frameWindow()->isMaximized());
    // Left normal when it finishes, so the stored state wins over the maximized default at the
    // next opening.
    first->frameWindow()->showNormal();
    first->finish(ui::result::Completed);
    QApplication::processEvents();
    // Left normal: the next opening is normal too.
    Screen* again = screen("Previsao");
    again->setMaximizedAtFirst(true);
    again->open();
    EXPECT_FALSE(again->frameWindow()->isMaximized());
    again->finish(ui::result::Completed);
    QApplication::processEvents();
}
