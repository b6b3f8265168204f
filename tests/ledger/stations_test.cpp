// Day balances with several real processes posting on one data folder, and with postings cut
// short by SIGKILL: afterwards every day balance follows from the previous one and the day's
// postings, and every posting a station saw saved is on file exactly once.
#include "data/file_routines.h"
#include "data/files.h"
#include "data/text.h"
#include "ledger/day_balance_audit.h"
#include "support/child_process.h"
#include "support/posting_folder.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

using namespace saldora;
using files::Cadmov1;
using saldora::testing::ChildProcess;
using saldora::testing::ScriptedMessages;
using saldora::testing::TempFolder;

namespace {

const std::string kWorker = std::string(SALDORA_BINARY_DIR) + "/tests/posting_worker";
using Folder = saldora::testing::PostingFolder;

// The complements a worker reported saved.
void collect(ChildProcess& worker, std::vector<std::string>& saved, int& refused) {
    std::string line;
    while (worker.readLine(line, std::chrono::seconds(90))) {
        if (line.rfind("ok ", 0) == 0)
            saved.push_back(line.substr(3));
        else
            ++refused;
    }
}

} // namespace

TEST(Stations, FourStationsPostingForAMinuteLeaveEveryDayBalanceRight) {
    Folder f;
    std::vector<std::unique_ptr<ChildProcess>> workers;
    for (int seed = 1; seed <= 4; ++seed)
        workers.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{kWorker, f.dir.path(), std::to_string(seed), "60"}));
    std::vector<std::vector<std::string>> saved(workers.size());
    std::vector<int> refused(workers.size());
    std::vector<std::thread> readers;
    for (size_t i = 0; i < workers.size(); ++i)
        readers.emplace_back([&, i] { collect(*workers[i], saved[i], refused[i]); });
    for (auto& r : readers)
        r.join();
    for (auto& w : workers) {
        const int status = w->wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::map<std::string, int> reported;
    for (const auto& s : saved)
        for (const auto& c : s)
            ++reported[c];
    ASSERT_GT(reported.size(), 200u);
    // Every posting reported saved is there once, and nothing else is.
    EXPECT_EQ(f.postings(), reported);
    EXPECT_EQ(f.wrongDayBalances(), std::vector<std::string>{});
}

TEST(Stations, PostingsKilledAtRandomMomentsNeverLeaveAWrongDayBalance) {
    Folder f;
    std::mt19937 random(20261212);
    std::map<std::string, int> reported;
    const int kKills = 32;
    for (int run = 0; run < kKills; ++run) {
        // Two stations at a time, one of them killed in the middle of its postings.
        ChildProcess steady({kWorker, f.dir.path(), std::to_string(1000 + run), "0.3",
                             std::to_string(81000 + run)});
        ChildProcess victim(
            {kWorker, f.dir.path(), std::to_string(run), "0", std::to_string(81000 + run)});
        std::string line;
        ASSERT_TRUE(victim.readLine(line)) << "run " << run;
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 80));
        victim.kill(SIGKILL);
        victim.wait();
        std::vector<std::string> lines = victim.drainLines();
        lines.insert(lines.begin(), line);
        std::vector<std::string> steadySaved;
        int steadyRefused = 0;
        collect(steady, steadySaved, steadyRefused);
        for (const auto& c : steadySaved)
            ++reported[c];
        for (const auto& l : lines)
            if (l.rfind("ok ", 0) == 0) ++reported[l.substr(3)];
    }
    // A posting committed just before the kill may not have been reported: it is on file, once.
    const auto onFile = f.postings();
    for (const auto& [complement, times] : reported)
        EXPECT_EQ(onFile.count(complement) ? onFile.at(complement) : 0, 1) << complement;
    for (const auto& [complement, times] : onFile)
        EXPECT_EQ(times, 1) << complement;
    EXPECT_EQ(f.wrongDayBalances(), std::vector<std::string>{});
}
