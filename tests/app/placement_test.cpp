// The login window and the backup reminder grow open and shrink closed; their place in KVELT.INI
// stays where the user left them however often they open.
#include "app/avisa_backup.h"
#include "app/splash_login.h"
#include "data/globals.h"
#include "data/ini.h"
#include "platform/single_instance.h"
#include "platform/window_animation.h"
#include "security/component.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

using namespace saldora;

namespace {

// Hidden windows of type W are skipped, so a window already closed but not yet deleted is not
// found.
template <class W> W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// The loop runs in slices of up to 20 ms. It returns false once more than ms milliseconds pass, so
// a window that never appears fails an assertion instead of hanging the test.
bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Animations on for the test, off again afterwards as offscreen has them.
struct Animated {
    Animated() { platform::setWindowAnimations(true); }
    // Every top-level window is marked for deletion and the loop runs once, so a window that is
    // still animating does not carry over to the next test.
    ~Animated() {
        platform::setWindowAnimations(false);
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QApplication::processEvents();
    }
};

} // namespace

TEST(Placement, LoginAndReminderKeepTheirPlaceOverTenOpenings) {
    saldora::testing::WorkFolder cwd;
    saldora::testing::ScriptedMessages box;
    // The minimum hash limits keep the login's password hashing quick.
    security::Security::Options o;
    o.limits = security::HashLimits::minimum();
    security::installComponent(o);
    security::setDataFolder(cwd.path().string());
    // Globals are reset to their defaults, so values left by another test in the same process are
    // not used here.
    globals() = Globals{};
    Animated animated;
    // These places are written before the first opening, and every round compares against them.
    ASSERT_TRUE(ini::write("./KVELT.INI", "SplashLogin", {{"XPos", "120"}, {"YPos", "90"}}).ok());
    ASSERT_TRUE(ini::write("./KVELT.INI", "Avisa_backup", {{"XPos", "200"}, {"YPos", "150"}}).ok());

    // The stored place is checked after each round, so any drift is reported at the opening that
    // caused it.
    for (int i = 0; i < 10; ++i) {
        // Every other time the user answers while the window is still growing.
        const bool waitForGrowth = i % 2 == 0;
        bool loginClosed = false;
        app::SplashLogin::run([&] { loginClosed = true; });
        ASSERT_TRUE(waitFor([] { return shown<app::SplashLogin>() != nullptr; }));
        if (waitForGrowth) QTest::qWait(300);
        shown<app::SplashLogin>()->findChild<QPushButton*>("Cancel")->click();
        ASSERT_TRUE(waitFor([&] { return loginClosed; }));

        bool reminderClosed = false;
        app::AvisaBackup::run([&](bool) { reminderClosed = true; });
        ASSERT_TRUE(waitFor([] { return shown<app::AvisaBackup>() != nullptr; }));
        if (waitForGrowth) QTest::qWait(300);
        shown<app::AvisaBackup>()->findChild<QPushButton*>("CancelButton")->click();
        ASSERT_TRUE(waitFor([&] { return reminderClosed; }));

        ASSERT_EQ(ini::read("./KVELT.INI", "SplashLogin", "XPos"), "120") << "opening " << i + 1;
        ASSERT_EQ(ini::read("./KVELT.INI", "SplashLogin", "YPos"), "90") << "opening " << i + 1;
        ASSERT_EQ(ini::read("./KVELT.INI", "Avisa_backup", "XPos"), "200") << "opening " << i + 1;
        ASSERT_EQ(ini::read("./KVELT.INI", "Avisa_backup", "YPos"), "150") << "opening " << i + 1;
    }
    // The "SALDORA" single-instance lock is released before the test ends, so it does not outlast
    // this test.
    platform::releaseSingleInstance("SALDORA");
}
