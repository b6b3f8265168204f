#pragma once
// A data folder for tests of stations posting at once (tests/posting_worker): clients C1..C3 and
// account 003 on file, and what the postings left there afterwards.
#include "data/file_routines.h"
#include "data/files.h"
#include "data/text.h"
#include "ledger/day_balance_audit.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace saldora::testing {

// Every day balance that does not follow, as "client date stored expected".
inline std::vector<std::string> wrongDayBalancesIn(const std::string& path) {
    auto db = store::Database::open(path + "/CADMOV1.sld", files::layouts::cadmov1());
    EXPECT_TRUE(db.ok());
    std::vector<std::string> wrong;
    auto found = ledger::auditDayBalances(**db, [&](const ledger::DayBalanceFinding& f) {
        wrong.push_back(f.client + " " + std::to_string(f.date) + " " +
                        (f.stored ? f.stored->toString() : "-") + " " + f.expected.toString());
    });
    EXPECT_TRUE(found.ok());
    return wrong;
}
// How many times each complement is on file.
inline std::map<std::string, int> postingsIn(const std::string& path) {
    auto db = store::Database::open(path + "/CADMOV1.sld", files::layouts::cadmov1());
    EXPECT_TRUE(db.ok());
    std::map<std::string, int> count;
    store::Cursor c(**db, files::Cadmov1::table(), *files::Cadmov1::table().key("MOV1:KEY_CADMOV"));
    c.seekFirst();
    for (auto r = c.next(); r && *r; r = c.next()) {
        const auto m = fromRecord<files::Cadmov1>(**r);
        if (m.flagsaldo != "S") ++count[std::string(fixed::clip(m.complemento))];
    }
    return count;
}

// A folder with the clients and the account the workers post on.
struct PostingFolder {
    TempFolder dir;
    ScriptedMessages box;
    PostingFolder() {
        // Every file made before the stations start, as the program's first start does.
        DataFile cadfil1(files::layouts::cadfil1()), tabmov1(files::layouts::tabmov1()),
            cadmov1(files::layouts::cadmov1());
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
            f->setLocation(dir.path());
            OpenDataFile(*f);
        }
        for (const char* c : {"C1", "C2", "C3"}) {
            files::Cadfil1 f;
            f.codfil = c;
            f.descricao = c;
            auto r = *toRecord(f);
            EXPECT_TRUE(cadfil1.db().add(r).ok());
        }
        files::Tabmov1 t;
        t.codmov = "003";
        t.descricao = "Ajustes";
        auto r = *toRecord(t);
        EXPECT_TRUE(tabmov1.db().add(r).ok());
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1})
            CloseDataFile(*f);
    }

    std::vector<std::string> wrongDayBalances() { return wrongDayBalancesIn(dir.path()); }
    std::map<std::string, int> postings() { return postingsIn(dir.path()); }
};

} // namespace saldora::testing
