// Restoring a backup: only a sound archive, only while nobody is connected, the folder's files
// kept aside and put back on any failure or after a restore cut short.
#include "copier/backup_archive.h"
#include "copier/restore.h"
#include "data/files.h"
#include "security/security.h"
#include "support/child_process.h"
#include "support/posting_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace saldora;
using saldora::testing::ChildProcess;
using saldora::testing::PostingFolder;
using saldora::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

const std::string kDuplix = std::string(SALDORA_BINARY_DIR) + "/programa/duplix";
const std::string kDados = std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados";

std::map<std::string, std::string> hashes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().filename().string()] = *copier::fileSha256(e.path());
    return out;
}

// One posting more in the book, so that the folder and the archive differ.
void post(const std::string& folder, const char* complement) {
    std::string csv = folder + "/../lancamento.csv";
    std::ofstream(csv) << "C1,10/01/2026,003," << complement << ",\"10,00\",\n";
    auto [status, output] = ChildProcess::run({kDados, "lancar", folder, csv});
    ASSERT_EQ(status, 0) << output;
}

struct Book {
    TempFolder root;
    PostingFolder posting;
    std::string folder, archive;
    Book() {
        // The data folder inside a folder of its own: the restore works beside it.
        folder = root.path() + "/DADOS";
        fs::create_directory(folder);
        for (const auto& e : fs::directory_iterator(posting.dir.path()))
            fs::copy_file(e.path(), folder + "/" + e.path().filename().string());
        post(folder, "ANTES");
        auto made = copier::makeBackup({folder, root.path(), "SALDORA", 0, {}});
        EXPECT_TRUE(made) << made.error().text;
        archive = made ? *made : "";
        post(folder, "DEPOIS");
    }
    std::vector<fs::path> asideFolders() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(root.path()))
            if (e.path().filename().string().starts_with("DADOS_antes_da_restauracao_"))
                out.push_back(e.path());
        return out;
    }
};

} // namespace

TEST(Restore, PutsTheArchivesBookInPlaceAndKeepsTheFormerFilesAside) {
    Book book;
    const auto before = hashes(book.folder);
    auto [status, output] =
        ChildProcess::run({kDuplix, "--restaurar", book.archive, "--dados", book.folder});
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(saldora::testing::postingsIn(book.folder),
              (std::map<std::string, int>{{"ANTES", 1}}));
    EXPECT_EQ(saldora::testing::wrongDayBalancesIn(book.folder), std::vector<std::string>{});
    auto [checked, report] = ChildProcess::run({kDados, "check", book.folder});
    EXPECT_EQ(checked, 0) << report;
    const auto aside = book.asideFolders();
    ASSERT_EQ(aside.size(), 1u);
    auto kept = hashes(aside[0]);
    kept.erase("RESTAURACAO.TXT");
    EXPECT_EQ(kept, before); // the former files, whole

    // Into a fresh, empty folder as well.
    const std::string fresh = book.root.path() + "/NOVA";
    fs::create_directory(fresh);
    auto restored = copier::restoreArchive(book.archive, fresh);
    ASSERT_TRUE(restored) << restored.error().text;
    EXPECT_EQ(saldora::testing::postingsIn(fresh).count("ANTES"), 1u);
}

TEST(Restore, RefusedForADamagedArchiveAStationConnectedOrTheProgramOpenHere) {
    Book book;
    const auto before = hashes(book.folder);

    std::string bytes;
    {
        std::ifstream in(book.archive, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[bytes.size() / 2] ^= 0x33;
    const std::string damaged = book.root.path() + "/danificado.zip";
    std::ofstream(damaged, std::ios::binary) << bytes;
    auto [status, output] =
        ChildProcess::run({kDuplix, "--restaurar", damaged, "--dados", book.folder});
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("não foi restaurado"), std::string::npos) << output;

    {
        security::Security station;
        station.setDataFolder(book.folder);
        ASSERT_TRUE(station.installAdministrator("MARIA", "Maria", "segredo1"));
        auto handle = station.login("MARIA", "segredo1");
        ASSERT_TRUE(handle) << handle.error().text;
        auto refused = copier::restoreArchive(book.archive, book.folder);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().text.find("MARIA (estação "), std::string::npos)
            << refused.error().text;
    }
    {
        // The program open on this station, even before anybody logs in.
        ChildProcess program({std::string(SALDORA_BINARY_DIR) + "/tests/lock_holder", "SALDORA"});
        std::string line;
        ASSERT_TRUE(program.readLine(line));
        auto refused = copier::restoreArchive(book.archive, book.folder);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().text.find("O sistema está aberto nesta estação"),
                  std::string::npos)
            << refused.error().text;
    }
    auto after = hashes(book.folder);
    after.erase("SEGURANCA.sld");
    after.erase("SEGSESSAO.sld");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(book.asideFolders().empty());
}

TEST(Restore, ARestoreCutShortIsUndoneAtTheNextStartUnlessTheFolderWasUsedSince) {
    // The states a killed restore can leave: some files moved aside, or all of them and some of
    // the archive's in their place. Either way the former files come back whole; but a folder
    // used since is left as it is, and said so.
    struct Case {
        bool placedFromArchive, usedSince;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.placedFromArchive) + std::to_string(c.usedSince));
        Book book;
        const auto before = hashes(book.folder);
        const fs::path aside =
            fs::path(book.root.path()) / "DADOS_antes_da_restauracao_20260101-000000";
        fs::create_directory(aside);
        auto manifest = copier::readArchiveManifest(book.archive);
        ASSERT_TRUE(manifest);
        {
            std::ofstream marker(aside / "RESTAURACAO.TXT");
            marker << "em andamento\naside CADFIL1.sld\naside CADMOV1.sld\naside TABMOV1.sld\n";
            for (const auto& f : manifest->files)
                marker << "placed " << f.name << " " << f.sha256 << "\n";
        }
        fs::rename(fs::path(book.folder) / "CADMOV1.sld", aside / "CADMOV1.sld");
        if (c.placedFromArchive) {
            fs::rename(fs::path(book.folder) / "CADFIL1.sld", aside / "CADFIL1.sld");
            fs::rename(fs::path(book.folder) / "TABMOV1.sld", aside / "TABMOV1.sld");
            TempFolder taken;
            ASSERT_TRUE(copier::verifyArchive(book.archive, taken.path()));
            fs::copy_file(taken.file("CADMOV1.sld"), fs::path(book.folder) / "CADMOV1.sld");
            if (c.usedSince) { // the restore's files all in place, and a day's work on them
                for (const char* f : {"CADFIL1.sld", "TABMOV1.sld"})
                    fs::copy_file(taken.file(f), fs::path(book.folder) / f);
                // Work written past the refusal (the data tool and the program refuse the
                // folder while the mark says so): a client added.
                auto db =
                    store::Database::open(book.folder + "/CADFIL1.sld", files::layouts::cadfil1());
                ASSERT_TRUE(db) << db.error().text;
                files::Cadfil1 client;
                client.codfil = "C9";
                client.descricao = "USADA";
                auto record = *toRecord(client);
                ASSERT_TRUE((*db)->add(record));
            }
        }
        const auto left = hashes(book.folder);
        auto undone = copier::finishInterruptedRestores(book.folder);
        std::ifstream marker(aside / "RESTAURACAO.TXT");
        std::string state;
        std::getline(marker, state);
        if (c.usedSince) {
            ASSERT_FALSE(undone);
            EXPECT_NE(undone.error().text.find(aside.string()), std::string::npos);
            EXPECT_EQ(hashes(book.folder), left); // nothing moved
            EXPECT_EQ(state, "em andamento");
            continue;
        }
        ASSERT_TRUE(undone) << undone.error().text;
        EXPECT_EQ(hashes(book.folder), before);
        EXPECT_EQ(state, "desfeita");
    }
}

TEST(Restore, KilledAtEachStepTheFolderIsRefusedUntilFinishedThenHoldsOneBookWhole) {
    // The restore stopped for good at each of its steps, and killed there: from its mark
    // written, through moving the folder's files aside and placing the archive's, to the mark of
    // its end. Then finished by itself, or by the next restore, which finishes it first.
    struct Case {
        const char* step;
        bool restoredAgain;
    };
    const Case cases[] = {{"marcada", false},   {"guardando", true}, {"guardados", false},
                          {"colocando", false}, {"colocados", true}, {"conferidos", false},
                          {"conferidos", true}};
    for (const auto& [step, restoredAgain] : cases) {
        SCOPED_TRACE(std::string(step) + (restoredAgain ? " +restore" : ""));
        Book book;
        // The archive also holds files the folder no longer has (the access control's, removed
        // since): an undo takes them out again, not only the former files back over the rest.
        const auto withoutSecurity = hashes(book.folder);
        {
            security::Security station;
            station.setDataFolder(book.folder);
            ASSERT_TRUE(station.installAdministrator("MARIA", "Maria", "segredo1"));
        }
        TempFolder archives;
        auto made = copier::makeBackup({book.folder, archives.path(), "SALDORA", 0, {}});
        ASSERT_TRUE(made) << made.error().text;
        book.archive = *made;
        for (const auto& [name, sha] : hashes(book.folder))
            if (!withoutSecurity.count(name)) fs::remove(fs::path(book.folder) / name);
        const auto before = hashes(book.folder);
        ASSERT_EQ(before, withoutSecurity);
        TempFolder taken;
        ASSERT_TRUE(copier::verifyArchive(book.archive, taken.path()));
        const auto archived = hashes(taken.path());
        ASSERT_NE(before, archived);

        ::setenv("SALDORA_TESTE_PAUSA_RESTAURACAO", step, 1);
        ChildProcess restore({kDuplix, "--restaurar", book.archive, "--dados", book.folder});
        ::unsetenv("SALDORA_TESTE_PAUSA_RESTAURACAO");
        std::string line;
        while (restore.readLine(line, std::chrono::seconds(60)) &&
               line != "pausa " + std::string(step))
            ;
        ASSERT_EQ(line, "pausa " + std::string(step));
        restore.kill(SIGKILL);
        restore.wait();

        // Until the restore is finished, nothing that writes opens the folder.
        std::ofstream(book.root.path() + "/lancamento.csv") << "C1,10/01/2026,003,X,\"1,00\",\n";
        auto [posted, postOutput] = ChildProcess::run(
            {kDados, "lancar", book.folder, book.root.path() + "/lancamento.csv"});
        EXPECT_EQ(posted, 1);
        EXPECT_NE(postOutput.find("Uma restauração de backup está em andamento"), std::string::npos)
            << postOutput;
        auto [backedUp, backupOutput] = ChildProcess::run(
            {kDuplix, "--backup", "--dados", book.folder, "--destino", book.root.path()});
        EXPECT_EQ(backedUp, 1);
        EXPECT_NE(backupOutput.find("O backup não foi feito. Uma restauração"), std::string::npos)
            << backupOutput;

        if (restoredAgain) {
            auto [status, output] =
                ChildProcess::run({kDuplix, "--restaurar", book.archive, "--dados", book.folder});
            ASSERT_EQ(status, 0) << output;
        } else {
            auto undone = copier::finishInterruptedRestores(book.folder);
            ASSERT_TRUE(undone) << undone.error().text;
            EXPECT_EQ(*undone, 1);
        }
        const auto now = hashes(book.folder);
        EXPECT_TRUE(now == before || now == archived);     // one book whole, never some of each
        EXPECT_EQ(now, restoredAgain ? archived : before); // a restore not ended is undone
        auto [checked, report] = ChildProcess::run({kDados, "check", book.folder});
        EXPECT_EQ(checked, 0) << report;
        auto [postedAfter, afterOutput] = ChildProcess::run(
            {kDados, "lancar", book.folder, book.root.path() + "/lancamento.csv"});
        EXPECT_EQ(postedAfter, 0) << afterOutput;
    }
}
