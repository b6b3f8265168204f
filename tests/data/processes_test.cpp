// Several real processes on one data folder: another station's change, and writes cut short by
// SIGKILL at random moments.
#include "data/file_routines.h"
#include "data/files.h"
#include "support/child_process.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <thread>

using namespace saldora;
using files::Cadmov1;
using saldora::testing::ChildProcess;
using saldora::testing::ScriptedMessages;
using saldora::testing::TempFolder;

namespace {

const std::string kWorker = std::string(SALDORA_BINARY_DIR) + "/tests/store_worker";
const std::string kTool = std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados";

// Waits for the child and returns its exit status if it ended normally, or -1 if it ended another
// way, such as by a signal, so a killed child can never pass for an exit code of 0.
int exitCode(ChildProcess& p) {
    int status = p.wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// One process adds a record, and a second process changes the same record. The first process then
// saves its stale copy, which must fail with ChangedByAnotherStation, show exactly one message,
// and leave both the buffer and the stored record holding the other process's text.
TEST(TwoStations, TheSecondToSaveGetsWarning38AndSeesTheFirstsValues) {
    // box records the messages the code shows, read back through box.shown, so the test can count
    // them and check their caption.
    ScriptedMessages box;
    TempFolder dir;
    DataFile file(files::layouts::cadmov1());
    file.setLocation(dir.path());
    OpenDataFile(file);
    Cadmov1 m;
    m.codfil = "LOJA1";
    m.dtalanc = 81413;
    m.codmov = "001";
    m.complemento = "original";
    auto r = *toRecord(m);
    ASSERT_TRUE(file.db().add(r).ok());
    // The buffer is read back from the record after add, so it carries the position that add gave
    // the record; that position tells the worker which record to change.
    Cadmov1 buffer = fromRecord<Cadmov1>(r);

    // The worker writes "da outra" to the same position from a separate process. Waiting for its
    // exit code makes sure that write is finished before this process saves.
    ChildProcess other({kWorker, "put", dir.path(), std::to_string(buffer.position), "da outra"});
    ASSERT_EQ(exitCode(other), 0);

    buffer.complemento = "desta";
    EXPECT_EQ(UpdateRecord(file, buffer, true), update_result::ChangedByAnotherStation);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Registro Não Foi Atualizado");
    // The failed save reloads the buffer with the stored text, so "desta" is gone.
    EXPECT_EQ(buffer.complemento, "da outra");
    auto stored = fromRecord<Cadmov1>(*file.db().get(Cadmov1::table(), buffer.position));
    EXPECT_EQ(stored.complemento, "da outra");
    CloseDataFile(file);
}

// Each run starts a worker that commits in a loop, printing one line "op position value" for each
// commit. The test kills the worker with SIGKILL at a random moment and keeps the highest value
// reported for each position. Afterwards the folder must pass the tool's check, and every reported
// position must still hold at least its reported value.
TEST(Crash, EveryReportedCommitSurvivesSigkillAndTheFolderChecksSound) {
    TempFolder dir;
    // A fixed seed makes the sequence of kill delays the same every time the test runs.
    std::mt19937 random(20261211);
    std::map<int64_t, int64_t> reported; // position -> the latest value reported committed
    const int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        // The last argument is different for each run and grows with it: 1000000 for run 0,
        // 2000000 for run 1, and so on.
        ChildProcess worker({kWorker, "crash-loop", dir.path(), std::to_string((run + 1) * 1000000)});
        ASSERT_TRUE(worker.started());
        std::string first;
        // Waiting for the first line guarantees that at least one commit was reported before the
        // kill, so every run adds something to check.
        ASSERT_TRUE(worker.readLine(first)) << "run " << run;
        // random() % 60 is between 0 and 59, so the worker is killed 5 to 64 ms after its first
        // report.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 60));
        worker.kill(SIGKILL);
        worker.wait();
        // The lines the worker printed before it died are collected after the child is reaped. The
        // first line, already read, is put back in front so the lines stay in order.
        std::vector<std::string> lines = worker.drainLines();
        lines.insert(lines.begin(), first);
        for (const auto& line : lines) {
            std::istringstream in(line);
            std::string op;
            int64_t position = 0, value = 0;
            in >> op >> position >> value;
            ASSERT_TRUE(op == "add" || op == "put") << line;
            // A position can appear on several lines. An absent entry starts at 0, and max keeps
            // the largest value seen.
            reported[position] = std::max(reported[position], value);
        }
    }
    // Having more positions than runs shows that the runs together added more than one record
    // each.
    ASSERT_GT(reported.size(), static_cast<size_t>(kRuns));

    ChildProcess check({kTool, "check", dir.path()});
    std::string line, out;
    while (check.readLine(line)) out += line + "\n";
    // The tool's output is collected so it can be shown if the check fails.
    EXPECT_EQ(exitCode(check), 0) << out;
    EXPECT_NE(out.find("CADMOV1: ok"), std::string::npos) << out;

    // Values only grow, so a record holds its last reported value or a later, unreported one.
    auto db = store::Database::open(dir.file("CADMOV1.sld"), files::layouts::cadmov1());
    ASSERT_TRUE(db.ok());
    // Every position reported as committed must still be readable after all the kills.
    for (const auto& [position, value] : reported) {
        auto r = (*db)->get(Cadmov1::table(), position);
        ASSERT_TRUE(r.ok()) << "position " << position << " lost";
        EXPECT_GE(fromRecord<Cadmov1>(*r).vlrcr.cents(), value) << "position " << position;
    }
}

// In each of 15 rounds, six workers are started against an empty folder at the same moment. Each
// must exit with 0, the one file must then hold six records, and the folder must contain that file
// and nothing else.
TEST(TwoStations, SeveralStationsStartingOnANewFolderAtOnceAllOpenTheOneFileMade) {
    for (int round = 0; round < 15; ++round) {
        TempFolder dir;
        std::vector<std::unique_ptr<ChildProcess>> stations;
        for (int i = 0; i < 6; ++i)
            stations.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{kWorker, "open", dir.path()}, true));
        // Each station's output is read to its end before waiting, so it can be printed beside a
        // failing exit code.
        for (auto& s : stations) {
            std::string out, line;
            while (s->readLine(line)) out += line + "\n";
            EXPECT_EQ(exitCode(*s), 0) << "round " << round << ": " << out;
        }
        auto db = store::Database::open(dir.file("CADMOV1.sld"), files::layouts::cadmov1());
        ASSERT_TRUE(db.ok()) << round;
        EXPECT_EQ(*(*db)->count(Cadmov1::table()), 6) << round;
        // Nothing left behind but the file itself.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << round;
    }
}
