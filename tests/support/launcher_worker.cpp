// The real launcher for tests, in a program folder of the test's choosing. It prints one line when
// its window is first drawn ("shown") and one when its browser area is first filled ("area: page",
// or "area: notice: TEXT" with the notice's text), then works through its steps in order:
//   press:NAME   presses the window's button of that object name; prints "pressed: NAME"
//   await:FILE   waits until FILE of the program folder exists and is not empty
//   page         waits until the browser area shows the page
//   shot:FILE    saves the window as a picture
//   exit         presses "Saída"
//   launcher_worker <program folder> <step>...
#include "launcher/launcher_program.h"
#include "launcher/launcher_window.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>

using namespace saldora;

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class FirstPaint : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !said_) {
            said_ = true;
            say("shown");
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool said_ = false;
};

using Step = std::function<bool(launcher::LauncherWindow&)>; // true when done

std::deque<Step> script(int argc, char** argv) {
    std::deque<Step> steps;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString verb = arg.section(':', 0, 0), rest = arg.section(':', 1);
        if (verb == "press" || verb == "exit") {
            const QString name = verb == "exit" ? "BMTCLOSE" : rest;
            steps.push_back([name](launcher::LauncherWindow& w) {
                auto* b = w.findChild<QPushButton*>(name);
                if (!b) return false;
                b->click();
                say("pressed: " + name);
                return true;
            });
        } else if (verb == "await") {
            steps.push_back([rest](launcher::LauncherWindow&) {
                QFileInfo f(rest);
                return f.exists() && f.size() > 0;
            });
        } else if (verb == "page") {
            steps.push_back([](launcher::LauncherWindow& w) {
                return w.area() == launcher::LauncherWindow::Area::Page;
            });
        } else if (verb == "shot") {
            steps.push_back([rest](launcher::LauncherWindow& w) {
                w.grab().save(rest);
                return true;
            });
        } else {
            std::fprintf(stderr, "unknown step %s\n", argv[i]);
            std::exit(125);
        }
    }
    return steps;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 125;
    std::deque<Step> steps;
    launcher::LauncherOptions options;
    options.programFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString();
    options.ready = [&](launcher::LauncherWindow& window) {
        window.installEventFilter(new FirstPaint(&window));
        steps = script(argc, argv);
        QObject::connect(
            &window, &launcher::LauncherWindow::areaFilled, &window,
            [&window, &steps](launcher::LauncherWindow::Area area) {
                if (area == launcher::LauncherWindow::Area::Page) {
                    say("area: page");
                } else {
                    auto* notice = window.findChild<QLabel*>("LOC:NavegadorIndisponivel");
                    QString text =
                        QTextDocumentFragment::fromHtml(notice->text()).toPlainText().simplified();
                    say("area: notice: " + text);
                }
                if (window.findChild<QTimer*>("driver")) return;
                auto* driver = new QTimer(&window);
                driver->setObjectName("driver");
                driver->setInterval(20);
                QObject::connect(driver, &QTimer::timeout, &window, [&window, &steps] {
                    if (!steps.empty() && steps.front()(window)) steps.pop_front();
                });
                driver->start();
            });
    };
    return launcher::runLauncher(argc, argv, options);
}
