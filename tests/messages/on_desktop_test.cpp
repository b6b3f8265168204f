// Windows brought inside the visible desktop, and the toolkit's own texts in Portuguese.
#include "messages/on_desktop.h"
#include "messages/toolkit_translation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QWidget>

using namespace saldora;

TEST(OnDesktop, WindowsOutsideAnyEdgeOrBiggerThanTheDesktopComeInside) {
    // A desktop with a panel along its top, and a small one of 640 × 480.
    const QRect desktop(0, 30, 1280, 994), small(0, 0, 640, 480);
    struct Case {
        QRect window;
        QRect space;
        bool resizable;
        QRect placed;
    };
    const Case cases[] = {
        {{100, 100, 400, 300}, desktop, false, {100, 100, 400, 300}}, // inside: stays
        {{5000, 100, 400, 300}, desktop, false, {880, 100, 400, 300}},
        {{1000, 100, 400, 300}, desktop, false, {880, 100, 400, 300}}, // partly over the right
        {{-5000, 100, 400, 300}, desktop, false, {0, 100, 400, 300}},
        {{100, -300, 400, 300}, desktop, false, {100, 30, 400, 300}},
        {{100, 10, 400, 300}, desktop, false, {100, 30, 400, 300}}, // under the panel
        {{100, 5000, 400, 300}, desktop, false, {100, 724, 400, 300}},
        {{-5000, -5000, 400, 300}, desktop, true, {0, 30, 400, 300}},
        {{5000, 5000, 400, 300}, desktop, true, {880, 724, 400, 300}},
        // Bigger than the desktop: shrunk to it when the user may resize it, else its top-left
        // corner shows.
        {{200, 100, 1500, 300}, desktop, true, {0, 100, 1280, 300}},
        {{200, 100, 1500, 1200}, desktop, false, {0, 30, 1500, 1200}},
        {{100, 100, 1024, 720}, small, true, {0, 0, 640, 480}},
        {{100, 100, 1024, 720}, small, false, {0, 0, 1024, 720}},
        {{500, 400, 300, 200}, small, false, {340, 280, 300, 200}},
        // A second screen to the right of the first.
        {{100, 100, 400, 300}, {1280, 0, 1024, 768}, false, {1280, 100, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop::insideSpace(c.window, c.space, c.resizable), c.placed)
            << c.window.x() << "," << c.window.y() << " " << c.window.width() << "x"
            << c.window.height() << (c.resizable ? " resizable" : "");
}

TEST(OnDesktop, AWindowIsMovedAndShrunkByItsOuterRectangle) {
    const QRect small(0, 0, 640, 480);
    {
        // The frame's own size on a small screen: it shrinks to fit, frame and all.
        QWidget w;
        w.resize(1024, 720);
        w.move(300, 200);
        w.show();
        desktop::keepInside(&w, small, true);
        EXPECT_EQ(w.frameGeometry(), small);
    }
    {
        // A window that cannot be made that small shows its top-left corner.
        QWidget w;
        w.setMinimumSize(700, 500);
        w.move(300, 200);
        w.show();
        desktop::keepInside(&w, small, true);
        EXPECT_EQ(w.frameGeometry().topLeft(), small.topLeft());
        EXPECT_EQ(w.size(), QSize(700, 500));
    }
    {
        // Far outside every screen: inside the primary screen's visible desktop.
        QWidget w;
        w.resize(300, 200);
        w.move(5000, -5000);
        w.show();
        desktop::keepInPlace(&w, false);
        EXPECT_TRUE(desktop::visibleDesktopFor(QRect()).contains(w.frameGeometry()))
            << w.frameGeometry().x() << "," << w.frameGeometry().y();
    }
}

TEST(ToolkitTranslation, TheToolkitsDialogsSpeakPortuguese) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(folder + "/qtbase_pt_BR.qm"))
        GTEST_SKIP() << "qtbase_pt_BR.qm is not in " << folder.toStdString()
                     << " (package qt6-translations-l10n)";
    ASSERT_TRUE(message_box::loadToolkitTranslation());
    EXPECT_TRUE(message_box::loadToolkitTranslation()); // once is enough
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Choose"), "&Choose");
    EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copy");
}
