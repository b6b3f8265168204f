// Every way the program ends, in a real process: the real message boxes answered by a script
// (program_worker), the exit status taken from the operating system. A crash on the way out
// shows as a signal, a hang as a run that does not end in time.
#include "data/file_routines.h"
#include "data/files.h"
#include "data/ini.h"
#include "security/security.h"
#include "support/child_process.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace saldora;
using saldora::testing::ChildProcess;
using saldora::testing::WorkFolder;
namespace fs = std::filesystem;

namespace {

const std::string kWorker = std::string(SALDORA_BINARY_DIR) + "/tests/program_worker";

// A program folder, as a test wants it, with a runtime folder of its own, so that the
// single-instance lock of another test does not reach the program.
struct ProgramFolder {
    WorkFolder folder;
    std::string previousRuntime;

    // `dataFolder`: the folder set to open at start without asking (created when "./DADOS");
    // blank for a first start.
    explicit ProgramFolder(const std::string& dataFolder) {
        if (const char* r = std::getenv("XDG_RUNTIME_DIR")) previousRuntime = r;
        fs::create_directory(folder.path() / "run");
        fs::permissions(folder.path() / "run", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder.path() / "run").c_str(), 1);
        if (dataFolder.empty()) return;
        if (dataFolder == "./DADOS") fs::create_directory(folder.path() / "DADOS");
        EXPECT_TRUE(ini::write("./KVELT.INI", "Preserved", "GLO:DefaultPath", dataFolder).ok());
        EXPECT_TRUE(ini::write("./KVELT.INI", "Preserved", "GLO:SetDefaultPath", "1").ok());
    }
    ~ProgramFolder() {
        if (previousRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", previousRuntime.c_str(), 1);
    }
};

struct Ending {
    bool ended = false;  // within the time allowed
    bool exited = false; // by an exit, not a signal
    int code = -1, signal = 0;
    std::string shown; // the worker's lines
};

Ending run(const ProgramFolder& p, const std::vector<std::string>& steps) {
    std::vector<std::string> argv{kWorker, p.folder.path().string()};
    argv.insert(argv.end(), steps.begin(), steps.end());
    ChildProcess child(argv);
    Ending e;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string line;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (child.readLine(line, std::chrono::milliseconds(200))) e.shown += line + "\n";
        if (!child.ended(status)) continue;
        for (const auto& l : child.drainLines())
            e.shown += l + "\n";
        e.ended = true;
        e.exited = WIFEXITED(status);
        e.code = e.exited ? WEXITSTATUS(status) : -1;
        e.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        break;
    }
    return e; // a run still going is killed by the child's destructor
}

} // namespace

TEST(ProgramEnds, EachWayOutExitsWithItsCode) {
    struct Case {
        const char* name;
        std::string dataFolder;
        bool otherCopy;
        std::vector<std::string> steps;
        int code;
        std::vector<std::string> shown; // the start of each line the run printed, in order
    };
    const std::vector<Case> cases = {
        {"the frame's exit item", "./DADOS", false, {"login:ZUK:ZUK", "exit"}, 0, {}},
        {"halt",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "halt:3", "box:&Ok"},
         3,
         {"box: Suspender | Falha grave: o programa será encerrado."}},
        {"stop, A&borta",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "stop", "box:A&borta"},
         0,
         {"box: Parar | Falha no processo."}},
        {"stop, &Ignora, then the exit item",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "stop", "box:&Ignora", "exit"},
         0,
         {"box: Parar | Falha no processo."}},
        // A text the message files cannot hold as it is: counted all the same, without a stop.
        {"a message quoting an emoji, then stop, A&borta",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "show:Recusado: \"😀\"", "box:&Ok", "stop", "box:A&borta"},
         0,
         {"box: Aviso | Recusado: \"😀\"", "box: Parar | Falha no processo."}},
        {"a second copy",
         "./DADOS",
         true,
         {"box:&Ok"},
         0,
         {"box: Aviso | Este programa já está ativo, provavelmente está minimizado. Portanto, "
          "não é necessário processá-lo outra vez.|Verifique."}},
        {"\"Não\" to creating the missing data folder",
         "./NADA",
         false,
         {"box:&Não"},
         0,
         {"box: Atenção | Caminho não encontrado, criar ?"}},
        {"the data-location window left at first start", "", false, {"select:cancel"}, 0, {}},
        // The posting browse cannot read CADMOV1 as it opens: it closes with one warning.
        {"a posting browse that cannot open, then the exit item",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "postings:ALFA:10/03/2026", "box:&Ok", "unlock", "exit"},
         0,
         {"box: Erro de Acesso ao Registro | Erro: ("}},
        // The embedded browser, run by whoever runs the tests (root on the build machines).
        {"\"Sobre o Sistema\"",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "about", "exit"},
         0,
         {"about: page"}},
        {"\"Sobre o Sistema\" whose browser engine stops",
         "./DADOS",
         false,
         {"login:ZUK:ZUK", "about-stops", "exit"},
         0,
         {"about: notice"}},
    };
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1); // no graphics card here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder p(c.dataFolder);
        if (c.dataFolder == "./DADOS") {
            // A folder in use: its administrator, then its data.
            {
                security::Security s;
                s.setDataFolder((p.folder.path() / "DADOS").string());
                ASSERT_TRUE(s.installAdministrator("ZUK", "Vexa", "ZUK").ok());
            }
            DataFile cadfil1(files::layouts::cadfil1());
            cadfil1.setLocation((p.folder.path() / "DADOS").string());
            OpenDataFile(cadfil1);
            files::Cadfil1 alfa;
            alfa.codfil = "ALFA";
            alfa.descricao = "Padaria Alfa";
            auto r = *toRecord(alfa);
            ASSERT_TRUE(cadfil1.db().add(r).ok());
            CloseDataFile(cadfil1);
        }
        std::unique_ptr<ChildProcess> other;
        if (c.otherCopy) {
            other = std::make_unique<ChildProcess>(std::vector<std::string>{
                std::string(SALDORA_BINARY_DIR) + "/tests/lock_holder", "SALDORA"});
            std::string locked;
            ASSERT_TRUE(other->readLine(locked));
        }
        const Ending e = run(p, c.steps);
        ASSERT_TRUE(e.ended) << "still running\n" << e.shown;
        EXPECT_TRUE(e.exited) << "ended by signal " << e.signal << "\n" << e.shown;
        EXPECT_EQ(e.code, c.code) << e.shown;
        std::vector<std::string> lines;
        for (size_t at = 0, nl; (nl = e.shown.find('\n', at)) != std::string::npos; at = nl + 1)
            lines.push_back(e.shown.substr(at, nl - at));
        ASSERT_EQ(lines.size(), c.shown.size()) << e.shown;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.shown[i], 0), 0u) << lines[i];
        if (c.dataFolder == "./DADOS" && !c.otherCopy) {
            // The session ended with the program: nobody is left connected.
            security::Security s;
            s.setDataFolder((p.folder.path() / "DADOS").string());
            auto connected = s.connections();
            ASSERT_TRUE(connected.ok());
            EXPECT_TRUE(connected->empty()) << connected->front().login;
        }
    }
}
