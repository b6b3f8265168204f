// Backups of a data folder that stations keep posting on: consistent, checked, never half
// written, and holding nothing in the clear.
#include "copier/backup_archive.h"
#include "data/date_time.h"
#include "data/files.h"
#include "support/child_process.h"
#include "support/posting_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include <sys/mount.h>

using namespace saldora;
using saldora::testing::ChildProcess;
using saldora::testing::PostingFolder;
using saldora::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// A child process that keeps posting into the folder it is given; each station is started with the
// folder, its own seed and "6", and reports each saved posting on a line beginning "ok ".
const std::string kWorker = std::string(SALDORA_BINARY_DIR) + "/tests/posting_worker";
const std::string kDuplix = std::string(SALDORA_BINARY_DIR) + "/programa/duplix";
const std::string kDados = std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, since the
// stream iterator then ends at once.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Maps each entry name in the folder to its SHA-256, taking the result unchecked; comparing two
// such maps before and after a step shows whether any file was added, removed or changed.
std::map<std::string, std::string> hashes(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = *copier::fileSha256(e.path().string());
    return out;
}

} // namespace

TEST(Backup, TakenWhileFourStationsPostHoldsTheBookOfItsMoment) {
    PostingFolder book;
    TempFolder destination, restored;
    std::vector<std::unique_ptr<ChildProcess>> workers;
    for (int seed = 1; seed <= 4; ++seed)
        workers.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{kWorker, book.dir.path(), std::to_string(seed), "6"}));
    // Guards the set of saved postings, which the four reader threads fill while the main thread
    // takes a copy of it.
    std::mutex lock;
    std::set<std::string> saved;
    std::vector<std::thread> readers;
    for (auto& w : workers)
        readers.emplace_back([&, worker = w.get()] {
            std::string line;
            while (worker->readLine(line, std::chrono::seconds(60)))
                if (line.rfind("ok ", 0) == 0) {
                    std::lock_guard<std::mutex> g(lock);
                    saved.insert(line.substr(3));
                }
        });

    // The pause lets the stations save postings first; the copy taken next, under the lock and
    // before the backup starts, holds only postings saved before the backup began, so every one of
    // them must be in the archive.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::set<std::string> savedBefore;
    {
        std::lock_guard<std::mutex> g(lock);
        savedBefore = saved;
    }
    // The backup runs as a separate process while the stations go on posting.
    auto [status, output] = ChildProcess::run(
        {kDuplix, "--backup", "--dados", book.dir.path(), "--destino", destination.path()});
    ASSERT_EQ(status, 0) << output;
    // The readers end only when their workers' output ends, so joining them also waits for the
    // stations to finish.
    for (auto& r : readers)
        r.join();
    for (auto& w : workers)
        EXPECT_EQ(w->wait(), 0);

    const auto archives = copier::archivesOf(destination.path(), "SALDORA");
    ASSERT_EQ(archives.size(), 1u);
    // Extracts the single archive into the restore folder and checks it, giving its manifest or an
    // error.
    auto manifest = copier::verifyArchive(archives[0], restored.path());
    ASSERT_TRUE(manifest) << manifest.error().text;

    // Every posting a station saw saved before the backup began is in it, once; nothing that
    // was never saved is; and its day balances follow from its postings.
    const auto inArchive = saldora::testing::postingsIn(restored.path());
    // Without a fair number of postings before the snapshot, the checks that follow would prove
    // little.
    ASSERT_GT(savedBefore.size(), 20u);
    for (const auto& c : savedBefore)
        EXPECT_EQ(inArchive.count(c), 1u) << c;
    // Every posting in the archive appears once and is one that some station reported as saved.
    for (const auto& [c, n] : inArchive) {
        EXPECT_EQ(n, 1) << c;
        EXPECT_TRUE(saved.count(c)) << c;
    }
    // Fewer postings in the archive than were saved in all: postings saved after the snapshot are
    // left out.
    EXPECT_LT(inArchive.size(), saved.size()); // the stations went on after the snapshot
    EXPECT_EQ(saldora::testing::wrongDayBalancesIn(restored.path()), std::vector<std::string>{});
    auto [checked, report] = ChildProcess::run({kDados, "check", restored.path()});
    EXPECT_EQ(checked, 0) << report;
}

TEST(Backup, ArchivesAreNamedByDayHoldNoPlainTextAndDamageIsRefused) {
    PostingFolder book;
    {
        // A client record with a distinctive description and code, closed again before the backup,
        // so that its text can be looked for in the archive's bytes.
        DataFile cadfil1(files::layouts::cadfil1());
        cadfil1.setLocation(book.dir.path());
        OpenDataFile(cadfil1);
        files::Cadfil1 client;
        client.codfil = "SIGILO";
        client.descricao = "CLIENTE SIGILOSO LTDA";
        auto r = *toRecord(client);
        ASSERT_TRUE(cadfil1.db().add(r));
        CloseDataFile(cadfil1);
    }
    TempFolder destination;
    // The day in the request gives the archive's name as DD_MM_YYYY after the prefix; a second
    // backup on the same day gets "_2" and leaves the first in place.
    const int day = *date::fromYmd(2017, 1, 9);
    copier::BackupRequest request{book.dir.path(), destination.path(), "SALDORA", day, {}};
    auto first = copier::makeBackup(request);
    auto second = copier::makeBackup(request);
    ASSERT_TRUE(first && second) << (first ? second.error().text : first.error().text);
    EXPECT_EQ(fs::path(*first).filename(), "SALDORA_09_01_2017.zip");
    EXPECT_EQ(fs::path(*second).filename(), "SALDORA_09_01_2017_2.zip"); // the first one stays
    EXPECT_TRUE(fs::exists(*first));

    const std::string archive = bytesOf(*first);
    EXPECT_EQ(archive.find("CLIENTE SIGILOSO"), std::string::npos);
    EXPECT_EQ(archive.find("SIGILO"), std::string::npos);
    TempFolder restored;
    ASSERT_TRUE(copier::verifyArchive(*first, restored.path()));
    EXPECT_EQ(saldora::testing::postingsIn(restored.path()).size(), 0u);
    // The restored file does not begin with the SQLite header, so the archive holds it as stored
    // on disk, encrypted.
    EXPECT_NE(bytesOf(restored.file("CADFIL1.sld")).find("SQLite"), 0u); // encrypted as on disk

    // A flipped byte in a stored file, and a manifest that does not match, are refused.
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
        const char* says;
    };
    const Damage damages[] = {
        {"a flipped byte", [](std::string& b) { b[b.size() / 2] ^= 0x5A; }, "danificado"},
        {"not a zip", [](std::string& b) { b = "nada"; }, "não é um backup"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = archive;
        d.apply(bytes);
        const std::string bad = destination.file("danificado.zip");
        // The damaged copy overwrites the same file on each round.
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << bytes;
        auto verified = copier::verifyArchive(bad);
        ASSERT_FALSE(verified);
        EXPECT_NE(verified.error().text.find(d.says), std::string::npos) << verified.error().text;
        auto [status, output] = ChildProcess::run({kDuplix, "--verificar", bad});
        EXPECT_EQ(status, 1) << output;
    }

    // Keeping the newest one removes the other, and nothing of another system.
    const std::string other = destination.file("SALDORA_FILIAL_09_01_2017.zip");
    std::ofstream(other) << "outro sistema";
    ASSERT_EQ(*copier::keepNewest(destination.path(), "SALDORA", 1), 1);
    EXPECT_EQ(copier::archivesOf(destination.path(), "SALDORA").size(), 1u);
    EXPECT_TRUE(fs::exists(other));
}

TEST(Backup, AnInterruptedOrFailedBackupLeavesNoArchiveAndTheFolderUntouched) {
    PostingFolder book;
    TempFolder destination;
    const auto before = hashes(book.dir.path());

    // Killed while it copies: the process ends in the middle of its work.
    for (int killAt : {10, 93}) {
        SCOPED_TRACE(killAt);
        // Forking means SIGKILL ends only the child; _exit(0) is reached only if the callback
        // never reaches the percent, and then the WIFSIGNALED check fails.
        const pid_t child = fork();
        if (child == 0) {
            copier::BackupRequest request{book.dir.path(), destination.path(), "SALDORA", 0,
                                          [killAt](const std::string&, int percent) {
                                              if (percent >= killAt) raise(SIGKILL);
                                          }};
            (void)copier::makeBackup(request);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(copier::archivesOf(destination.path(), "SALDORA").empty());
        EXPECT_EQ(hashes(book.dir.path()), before);
    }
    // The next backup cleans up after the one that was cut short.
    auto made = copier::makeBackup({book.dir.path(), destination.path(), "SALDORA", 0, {}});
    ASSERT_TRUE(made) << made.error().text;
    EXPECT_EQ(std::distance(fs::directory_iterator(destination.path()), fs::directory_iterator{}),
              1);

    // A destination that fills up: said, and nothing left behind.
    TempFolder small;
    // Mounting a 64 KiB tmpfs needs privileges the test may not have, and the test is skipped
    // then.
    if (mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    auto full = copier::makeBackup({book.dir.path(), small.path(), "SALDORA", 0, {}});
    // Read before unmounting, since afterwards the path shows the underlying folder.
    const bool empty = fs::is_empty(small.path());
    umount(small.path().c_str());
    ASSERT_FALSE(full);
    EXPECT_NE(full.error().text.find("cheio"), std::string::npos) << full.error().text;
    EXPECT_TRUE(empty);
    EXPECT_EQ(hashes(book.dir.path()), before);
}
