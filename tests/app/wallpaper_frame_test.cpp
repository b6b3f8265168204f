// The frame's wallpaper at opening: the picture named in WALLPAPER.INI, filling the workspace,
// else "TelaDeFundo.jpg" tiled; a choice made while the frame stands shows at the next start.
#include "program_run.h"

#include "ui/meu_papel_parede.h"
#include "ui/wallpaper.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QTest>

using namespace saldora;
using saldora::testing::Program;

namespace {

void picture(const std::filesystem::path& file, QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // A diagonal band, so that a picture shown whole can be told from a tiled one.
    for (int x = 0; x < size.width(); ++x)
        for (int y = 0; y < size.height(); ++y)
            if (std::abs(x * size.height() - y * size.width()) < size.width() * 8)
                image.setPixelColor(x, y, QColor(240, 200, 40));
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

} // namespace

TEST(FrameWallpaper, TheChosenPictureElseTheProgramsOwnAndANewChoiceAtTheNextStart) {
    struct Case {
        const char* what;
        const char* stored; // relative to the program folder; null: none stored
        bool tiled;
        QSize size;
    } cases[] = {
        {"a picture chosen", "Familia.png", false, {800, 600}},
        {"none chosen", nullptr, true, {32, 32}},
        {"a file that is no picture", "notas.jpg", true, {32, 32}},
        {"a picture since removed", "sumiu.png", true, {32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        picture(p.folder.path() / "TelaDeFundo.jpg", {32, 32}, QColor(20, 60, 120));
        picture(p.folder.path() / "Familia.png", {800, 600}, QColor(30, 120, 60));
        saldora::testing::WorkFolder::put(p.folder.path() / "notas.jpg", "não é uma imagem");
        if (c.stored) {
            ASSERT_TRUE(ui::saveWallpaper((p.folder.path() / c.stored).string()).ok());
        }
        ASSERT_TRUE(p.openFrame());
        app::Workspace* ws = app::MainFrame::current()->workspace();
        EXPECT_EQ(ws->wallpaperTiled(), c.tiled);
        EXPECT_EQ(ws->wallpaper().size(), c.size);
        if (!c.tiled) {
            // The user's picture covers the whole workspace.
            const QSize texture = ws->background().texture().size();
            EXPECT_GE(texture.width(), ws->viewport()->width());
            EXPECT_GE(texture.height(), ws->viewport()->height());
            if (const char* shots = std::getenv("SALDORA_SHOTS")) {
                app::MainFrame::current()->resize(1024, 720);
                QTest::qWait(400);
                QWidget* frame = app::MainFrame::current();
                QPixmap shot = frame->screen()->grabWindow(frame->winId());
                EXPECT_TRUE(shot.save(QString(shots) + "/frame_wallpaper.png"));
            }
            // A choice made now (back to the program's own) leaves the frame as it is.
            app::MainFrame::current()->action("MEUPAPELDEPAREDE")->trigger();
            ASSERT_TRUE(p.waitFor([] {
                return app::MainFrame::current()->findChild<ui::MeuPapelParede*>() != nullptr;
            }));
            auto* w = app::MainFrame::current()->findChild<ui::MeuPapelParede*>();
            w->findChild<QCheckBox*>("NUMERO1")->setChecked(true);
            w->findChild<QPushButton*>("OKBUTTON")->click();
            QApplication::processEvents();
            EXPECT_EQ(
                p.count("Para que a seleção tenha efeito deve sair do sistema e entrar outra vez"),
                1);
            EXPECT_EQ(ui::readWallpaper(), "");
            EXPECT_FALSE(ws->wallpaperTiled());
        }
        ASSERT_TRUE(p.closeFrame());
    }
}
