// The real program for tests, in a program folder of the test's choosing, with its real message
// boxes and windows worked by a script, so that a test sees how the process ends (its exit
// status) and what it showed on the way (one line on standard output for each message box).
//   program_worker <program folder> <step>...
// Each step waits for its window, then acts:
//   login:USER:PASSWORD  the login window: types both and confirms
//   box:BUTTON           the next message box: prints "box: CAPTION | TEXT" (its lines joined
//                        by "|") and presses BUTTON
//   halt:CODE            the frame: the halt procedure, with a message and the code
//   stop                 the frame: the stop procedure, with a message
//   show:TEXT            the frame: a message box with TEXT
//   exit                 the frame: its exit item, then "Cancela" in the backup reminder
//   about                the frame: "Sobre o Sistema"; prints "about: page" once the page has
//                        loaded, or "about: notice" when the browser cannot run; then "&Sair"
//   about-stops          as "about", but the browser's engine is killed once the page is there:
//                        prints "about: notice" when the window says so
// With PROGRAM_WORKER_SHOT set, the frame is saved there as a picture when "about" looks.
//   postings:CLIENT:DATE the frame: "Movimento"; once its criteria window stands, another
//                        connection takes CADMOV1's write lock (as another station would), then
//                        the client and date are typed and confirmed
//   unlock               the other connection gives the lock up
//   select:cancel        the data-location window: "Saída"
#include "app/about_window.h"
#include "app/avisa_backup.h"
#include "app/data_files.h"
#include "app/main_frame.h"
#include "app/select_path.h"
#include "app/splash_login.h"
#include "app/startup.h"
#include "data/file_names.h"
#include "data/message_service.h"
#include "data/store.h"
#include "screens/filtra_movimento.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <sqlcipher/sqlite3.h>

using namespace saldora;

namespace {

template <class W> W* visible() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

QString boxText(QWidget* box) {
    if (auto* m = qobject_cast<QMessageBox*>(box)) return m->text();
    if (auto* t = box->findChild<QLabel*>("LOC:MENSAJE")) return t->text();
    return {};
}

// Later: an action that opens a modal window must not run inside the driver's own tick.
void later(std::function<void()> f) {
    QTimer::singleShot(0, qApp, std::move(f));
}

// Another station's connection to a data file.
std::unique_ptr<store::Database> otherStation;

// A step is done when it returns true; until then it is asked again at the next tick.
using Step = std::function<bool()>;

Step pressInBox(const QString& button) {
    return [button] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return false;
        for (auto* b : box->findChildren<QAbstractButton*>())
            if (b->text() == button && b->isVisible()) {
                say("box: " + box->windowTitle().toStdString() + " | " +
                    boxText(box).replace('\n', '|').toStdString());
                later([b] { b->click(); });
                return true;
            }
        return false;
    };
}

// Once the frame stands, outside the tick.
Step fromFrame(std::function<void()> f) {
    return [f] {
        if (!app::MainFrame::current() || QApplication::activeModalWidget()) return false;
        later(f);
        return true;
    };
}

bool aboutShows(bool killEngine) {
    auto* about = visible<app::AboutWindow>();
    if (!about) return false;
    auto* notice = about->findChild<QLabel*>("LOC:NavegadorIndisponivel");
    auto* loading = about->findChild<QLabel*>("LOC:Carregando");
    auto* view = about->findChild<QWebEngineView*>("Browser");
    if (notice && notice->isVisible()) {
        say("about: notice");
    } else if (loading && !loading->isVisible() && view->title() == "Sobre o Sistema") {
        if (killEngine) {
            ::kill(static_cast<pid_t>(view->page()->renderProcessPid()), SIGKILL);
            return false;
        }
        // A picture is taken once the page has had the time to be drawn.
        static QElapsedTimer drawn;
        if (!qEnvironmentVariableIsEmpty("PROGRAM_WORKER_SHOT")) {
            if (!drawn.isValid()) drawn.start();
            if (drawn.elapsed() < 1500) return false;
        }
        say("about: page");
    } else {
        return false;
    }
    // A picture of the frame as the user sees it, for whoever wants to look.
    // (The screen's own pixels, so that the browser's page shows on a real display.)
    if (const QString shot = qEnvironmentVariable("PROGRAM_WORKER_SHOT"); !shot.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(app::MainFrame::current()->winId()).save(shot);
    about->findChild<QPushButton*>("Sair")->click();
    return true;
}

std::deque<Step> script(int argc, char** argv) {
    std::deque<Step> steps;
    for (int i = 2; i < argc; ++i) {
        const QString step = QString::fromLocal8Bit(argv[i]);
        const QString verb = step.section(':', 0, 0), rest = step.section(':', 1);
        if (verb == "login") {
            steps.push_back([user = rest.section(':', 0, 0), password = rest.section(':', 1)] {
                auto* w = visible<app::SplashLogin>();
                if (!w || QApplication::activeModalWidget()) return false;
                auto* login = w->findChild<QLineEdit*>("GLO:Login");
                login->setFocus();
                QApplication::processEvents();
                login->setText(user);
                w->findChild<QLineEdit*>("GLO:Password")->setText(password);
                later([w] { w->findChild<QPushButton*>("Ok")->click(); });
                return true;
            });
        } else if (verb == "box") {
            steps.push_back(pressInBox(rest));
        } else if (verb == "halt") {
            steps.push_back(fromFrame([code = rest.toInt()] {
                messages().halt(code, "Falha grave: o programa será encerrado.");
            }));
        } else if (verb == "stop") {
            steps.push_back(fromFrame([] { messages().stop("Falha no processo.", false); }));
        } else if (verb == "show") {
            steps.push_back(fromFrame([text = rest.toStdString()] {
                messages().show(Message{text, "Aviso", Icon::None, "", 0});
            }));
        } else if (verb == "exit") {
            steps.push_back(fromFrame([] { app::MainFrame::current()->exitProgram(); }));
            steps.push_back([] {
                auto* reminder = visible<app::AvisaBackup>();
                if (!reminder) return false;
                later([reminder] { reminder->findChild<QPushButton*>("CancelButton")->click(); });
                return true;
            });
        } else if (verb == "about" || verb == "about-stops") {
            steps.push_back(fromFrame([] { app::AboutWindow::start(); }));
            steps.push_back([kill = verb == "about-stops"] { return aboutShows(kill); });
        } else if (verb == "postings") {
            steps.push_back(fromFrame(
                [] { app::MainFrame::current()->action("ACADASTROS3MOVIMENTO")->trigger(); }));
            steps.push_back([client = rest.section(':', 0, 0), date = rest.section(':', 1)] {
                auto* w = visible<screens::FiltraMovimento>();
                if (!w || QApplication::activeModalWidget()) return false;
                auto other =
                    store::Database::open(file_names::resolve(app::dataFiles().cadmov1.path()),
                                          app::dataFiles().cadmov1.layout());
                if (!other || sqlite3_exec((*other)->handle(), "BEGIN EXCLUSIVE", nullptr, nullptr,
                                           nullptr) != SQLITE_OK) {
                    say("lock: not taken");
                    return true;
                }
                otherStation = std::move(*other);
                w->findChild<QLineEdit*>("Cliente1")->setText(client);
                w->findChild<QLineEdit*>("Data1")->setText(date);
                later([w] { w->findChild<QPushButton*>("OkButton")->click(); });
                return true;
            });
        } else if (verb == "unlock") {
            steps.push_back([] {
                if (QApplication::activeModalWidget()) return false;
                otherStation.reset(); // an unfinished transaction is rolled back
                return true;
            });
        } else if (verb == "select") {
            steps.push_back([] {
                auto* w = visible<app::SelectPath>();
                if (!w || QApplication::activeModalWidget()) return false;
                later([w] { w->findChild<QPushButton*>("Close")->click(); });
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
    app::StartupOptions options;
    options.programPath = std::string(argv[1]) + "/saldora";
    options.shiftHeld = [] { return false; };
    std::deque<Step> steps;
    return app::runProgram(argc, argv, options, [&] {
        steps = script(argc, argv);
        auto* driver = new QTimer(qApp);
        driver->setInterval(20);
        QObject::connect(driver, &QTimer::timeout, [&steps] {
            if (!steps.empty() && steps.front()()) steps.pop_front();
        });
        driver->start();
    });
}
