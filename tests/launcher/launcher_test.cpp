// The launcher as a real process (launcher_worker: the program with its window worked by a
// script), on this machine's network as it is: without one, the browser area shows our notice.
#include "data/ini.h"
#include "launcher/launcher_window.h"
#include "support/child_process.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

using namespace saldora;
using saldora::testing::ChildProcess;
using saldora::testing::WorkFolder;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kBinary = SALDORA_BINARY_DIR;

struct Line {
    std::string text;
    long ms; // since the process was started
};

struct LauncherRun {
    std::vector<Line> lines;
    bool exited = false;
    int code = -1;
    const Line* find(const std::string& start) const {
        for (const Line& l : lines)
            if (l.text.rfind(start, 0) == 0) return &l;
        return nullptr;
    }
    std::string all() const {
        std::string s;
        for (const Line& l : lines)
            s += std::to_string(l.ms) + " ms: " + l.text + "\n";
        return s;
    }
};

LauncherRun runLauncher(const fs::path& folder, const std::vector<std::string>& steps) {
    std::vector<std::string> argv{kBinary + "/tests/launcher_worker", folder.string()};
    argv.insert(argv.end(), steps.begin(), steps.end());
    const auto start = Clock::now();
    ChildProcess child(argv);
    LauncherRun run;
    std::string line;
    int status = 0;
    while (Clock::now() - start < std::chrono::seconds(90)) {
        if (child.readLine(line, std::chrono::milliseconds(50)))
            run.lines.push_back(
                {line, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             Clock::now() - start)
                                             .count())});
        if (!child.ended(status)) continue;
        for (const auto& l : child.drainLines())
            run.lines.push_back({l, -1});
        run.exited = WIFEXITED(status);
        run.code = run.exited ? WEXITSTATUS(status) : -1;
        break;
    }
    return run;
}

bool alive(const fs::path& pidFile) {
    const std::string pid = WorkFolder::contents(pidFile);
    return !pid.empty() && kill(std::stoi(pid), 0) == 0;
}

} // namespace

// No network here: the announcement page cannot be fetched, and the area says so in our words.
// The hook switches are written back as read when "Saída" ends the launcher.
TEST(Launcher, WithoutNetworkShowsOurNoticeAndWritesTheSwitchesBackOnSaida) {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    WorkFolder folder;
    ASSERT_TRUE(ini::write("./preferences.ini", "0", "MessageHook", "0").ok());
    const LauncherRun run = runLauncher(folder.path(), {"exit"});
    ASSERT_TRUE(run.exited) << run.all();
    EXPECT_EQ(run.code, 0) << run.all();
    const Line* shown = run.find("shown");
    const Line* area = run.find("area: ");
    ASSERT_TRUE(shown && area) << run.all();
    EXPECT_EQ(area->text, std::string("area: notice: ") + launcher::kOfflineTitle + " " +
                              launcher::kOfflineText);
    EXPECT_TRUE(run.find("pressed: BMTCLOSE")) << run.all();
    std::printf("launcher: window drawn %ld ms, browser area filled %ld ms after the start\n",
                shown->ms, area->ms);
    EXPECT_EQ(ini::read("./preferences.ini", "0", "MessageHook"), "0");
    EXPECT_EQ(ini::read("./preferences.ini", "0", "StopHook"), "1");
    EXPECT_EQ(ini::read("./preferences.ini", "0", "HaltHook"), "1");
}

// A server that takes the request and answers only after three seconds: the notice stands once
// the launcher's patience is over, and the page takes its place when it arrives.
TEST(Launcher, APageThatIsLateReplacesTheNoticeWhenItArrives) {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    WorkFolder folder;
    ChildProcess server({"/usr/bin/python3", "-c", R"(
import socket, threading, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True)
def answer(c):
    c.recv(65536); time.sleep(3)
    body = b"<html><body><h1>Avisos</h1></body></html>"
    c.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n" % len(body) + body)
    c.close()
while True:
    c, _ = s.accept(); threading.Thread(target=answer, args=(c,), daemon=True).start()
)"});
    std::string port;
    ASSERT_TRUE(server.readLine(port));
    ASSERT_TRUE(
        ini::write("./MENU_KVELT.INI", "Enderecos", "Anuncio", "http://127.0.0.1:" + port + "/")
            .ok());
    const LauncherRun run = runLauncher(folder.path(), {"page", "exit"});
    ASSERT_TRUE(run.exited) << run.all();
    const Line* notice = run.find("area: notice: ");
    const Line* page = run.find("area: page");
    ASSERT_TRUE(notice && page) << run.all();
    EXPECT_GE(notice->ms, launcher::LauncherWindow::kPatienceMs) << run.all();
    EXPECT_GT(page->ms, notice->ms) << run.all();
}

// "Acesso ao Sistema" twice: two copies of the real program (program_worker, which runs saldora's
// start-up with its boxes answered by a script) are started from the launcher's folder; the
// second is told the first is active and ends; closing the launcher leaves the first running.
TEST(Launcher, StartsTheProgramTwiceAndTheSecondCopyIsTurnedAway) {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
    WorkFolder folder;
    fs::create_directory(folder.path() / "DADOS");
    ASSERT_TRUE(ini::write("./KVELT.INI", "Preserved", "GLO:DefaultPath", "./DADOS").ok());
    ASSERT_TRUE(ini::write("./KVELT.INI", "Preserved", "GLO:SetDefaultPath", "1").ok());
    const std::string worker = kBinary + "/tests/program_worker";
    // The first copy logs in and shows a box once its frame stands; the second answers its box.
    WorkFolder::put(folder.path() / "Saldora",
                    "#!/bin/sh\n"
                    "if mkdir first.copy 2>/dev/null; then\n"
                    "  echo $$ > first.pid\n"
                    "  exec '" +
                        worker +
                        "' \"$PWD\" login:ZUK:ZUK show:pronto box:\\&Ok > first.out\n"
                        "fi\n"
                        "exec '" +
                        worker + "' \"$PWD\" 'box:&Ok' > second.out\n");
    fs::permissions(folder.path() / "Saldora", fs::perms::owner_all);

    const LauncherRun run =
        runLauncher(folder.path(), {"press:BUTTON1", "await:first.out", "press:BUTTON1",
                                    "await:second.out", "exit"});
    ASSERT_TRUE(run.exited) << run.all();
    EXPECT_EQ(run.code, 0) << run.all();
    EXPECT_EQ(WorkFolder::contents(folder.path() / "first.out"), "box: Aviso | pronto\n");
    // second.out is complete once the second copy has ended.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::string second;
    while (Clock::now() < deadline) {
        second = WorkFolder::contents(folder.path() / "second.out");
        if (second.find('\n') != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(second, "box: Aviso | Este programa já está ativo, provavelmente está minimizado. "
                      "Portanto, não é necessário processá-lo outra vez.|Verifique.\n");
    EXPECT_TRUE(alive(folder.path() / "first.pid")) << "the first copy ended with the launcher";
    if (alive(folder.path() / "first.pid"))
        kill(std::stoi(WorkFolder::contents(folder.path() / "first.pid")), SIGKILL);
}
