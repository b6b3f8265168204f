#pragma once
// One run of the program under test: start-up, the login and the frame, driven through their real
// windows offscreen.
#include "app/acesso_rapido.h"
#include "app/avisa_backup.h"
#include "app/main_frame.h"
#include "app/screen_catalog.h"
#include "app/splash_login.h"
#include "app/startup.h"
#include "data/globals.h"
#include "data/ini.h"
#include "security/component.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <optional>

namespace saldora::testing {

// One run of the program in a fresh program folder, with a scripted message box and the
// quickest password hashing.
struct Program {
    WorkFolder folder;
    ScriptedMessages box;
    std::optional<int> exitCode;
    bool shift = false;

    // Commands whose starters a test stood in for, put back when the run ends.
    std::vector<app::ScreenId> standIns;

    Program() {
        security::Security::Options o;
        o.limits = security::HashLimits::minimum();
        security::installComponent(o);
        globals() = Globals{};
    }
    ~Program() {
        for (app::ScreenId id : standIns)
            app::screens().setStarter(id, {});
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QApplication::processEvents();
        security::Security::Options quick;
        quick.limits = security::HashLimits::minimum();
        security::installComponent(quick);
    }

    void start() {
        app::startProgram({(folder.path() / "saldora").string(),
                           [this](int code) { exitCode = code; }, &box, [this] { return shift; }});
        QApplication::processEvents();
    }

    template <class W> W* window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
        return nullptr;
    }
    // Waits (running the event loop) until the condition holds; false after the timeout.
    bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    std::string file(const std::string& name) { return WorkFolder::contents(folder.path() / name); }
    bool exists(const std::string& name) { return std::filesystem::exists(folder.path() / name); }

    void preserved(const std::string& defaultPath, int setDefault) {
        ASSERT_TRUE(ini::write("./KVELT.INI", "Preserved", "GLO:DefaultPath", defaultPath).ok());
        ASSERT_TRUE(
            ini::write("./KVELT.INI", "Preserved", "GLO:SetDefaultPath", std::to_string(setDefault))
                .ok());
    }

    void login(const char* user, const char* password) {
        auto* w = window<app::SplashLogin>();
        ASSERT_NE(w, nullptr);
        auto* loginEntry = w->findChild<QLineEdit*>("GLO:Login");
        loginEntry->setFocus();
        QApplication::processEvents();
        loginEntry->setText(user);
        w->findChild<QLineEdit*>("GLO:Password")->setText(password);
        w->findChild<QPushButton*>("Ok")->click();
        QApplication::processEvents();
    }

    int count(const std::string& text) {
        int n = 0;
        for (const auto& m : box.shown)
            n += m.text == text;
        return n;
    }

    void standIn(app::ScreenId id, std::function<void()> start) {
        app::screens().setStarter(id, std::move(start));
        standIns.push_back(id);
    }

    // Starts the program on a fresh data folder and logs in; true once the frame and the
    // quick-access window stand.
    bool openFrame(const char* user = "ZUK", const char* password = "ZUK") {
        std::filesystem::create_directories(folder.path() / "DADOS");
        preserved("./DADOS", 1);
        start();
        if (!waitFor([&] { return window<app::SplashLogin>() != nullptr; })) return false;
        login(user, password);
        return waitFor(
            [] { return app::MainFrame::current() != nullptr && app::AcessoRapido::openWindow(); });
    }
    // Closes the frame through its closing steps, declining the backup.
    bool closeFrame() {
        app::MainFrame::current()->exitProgram();
        if (!waitFor([&] { return window<app::AvisaBackup>() != nullptr; })) return false;
        window<app::AvisaBackup>()->findChild<QPushButton*>("CancelButton")->click();
        return waitFor([&] { return exitCode.has_value(); });
    }
};

} // namespace saldora::testing
