#pragma once
// A frame's workspace for window tests, in a fresh work folder, with one screen open in it that
// opens the children under test.
#include "support/work_folder.h"
#include "ui/screen.h"

#include <QApplication>
#include <QMdiArea>

namespace saldora::testing {

struct TestWorkspace {
    WorkFolder cwd;
    QMdiArea area;
    ui::Screen* opener;
    TestWorkspace() {
        area.resize(1000, 800);
        area.show();
        ui::setWorkspace(&area);
        opener = new ui::Screen("Opener");
        opener->open();
    }
    ~TestWorkspace() {
        ui::setWorkspace(nullptr);
        area.closeAllSubWindows();
        QApplication::processEvents();
    }
};

} // namespace saldora::testing
