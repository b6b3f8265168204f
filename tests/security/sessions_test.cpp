// Sessions: who is connected on which station, their signs of life, and the login change.
#include "security_fixture.h"

#include <filesystem>
#include <fstream>

using namespace saldora;
using namespace saldora::security;
using saldora::testing::SecurityTest;

namespace {

std::vector<std::string> listed(Security& s) {
    std::vector<std::string> out;
    auto list = s.connections();
    EXPECT_TRUE(list.ok());
    if (list)
        for (const Connection& c : *list)
            out.push_back(c.login + "@" + c.station + ":" + std::to_string(c.process));
    return out;
}

} // namespace

TEST_F(SecurityTest, SessionsThatStopGivingSignsOfLifeAreNoLongerListed) {
    Handle zuk = 0;
    auto a = withFirstUser(zuk); // ESTACAO1:100
    ASSERT_TRUE(a->addUser(zuk, "ANA", "Ana", false).ok());
    auto b = make("ESTACAO2", 200);
    ASSERT_TRUE(b->login("ANA", "ANA").ok());
    EXPECT_EQ(listed(*a), (std::vector<std::string>{"ANA@ESTACAO2:200", "ZUK@ESTACAO1:100"}));

    clock += 100;
    ASSERT_TRUE(a->refresh().ok());
    clock += 30; // b silent for 130 s, a for 30 s
    EXPECT_EQ(listed(*b), (std::vector<std::string>{"ZUK@ESTACAO1:100"}));

    // A station that was only slow comes back with its next sign of life, even after another
    // station's login dropped its stale session from the file.
    auto c = make("ESTACAO3", 300);
    ASSERT_TRUE(c->login("ANA", "ANA").ok());
    ASSERT_TRUE(b->refresh().ok());
    EXPECT_EQ(listed(*a), (std::vector<std::string>{"ANA@ESTACAO2:200", "ANA@ESTACAO3:300",
                                                    "ZUK@ESTACAO1:100"}));

    c->logout(*c->login("ANA", "ANA")); // a second login replaced the first; its logout ends it
    b->closeTables();                   // the end of the program ends its session too
    EXPECT_EQ(listed(*a), (std::vector<std::string>{"ZUK@ESTACAO1:100"}));
}

TEST_F(SecurityTest, ALoginChangeKeepsTheHandleAndAFailedOneKeepsTheUser) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    ASSERT_TRUE(s->addUser(zuk, "ANA", "Ana Lima", false).ok());

    Status refused = s->changeLogin(zuk, "ANA", "errada");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, errc::Refused);
    EXPECT_EQ(s->currentUser(zuk)->login, "ZUK");

    ASSERT_TRUE(s->changeLogin(zuk, "ana", "ANA").ok());
    EXPECT_TRUE(s->isLoggedIn(zuk));
    EXPECT_EQ(s->currentUser(zuk)->name, "Ana Lima");
    EXPECT_EQ(*s->allowed(zuk, "Main"), 0u);
    EXPECT_EQ(listed(*s), (std::vector<std::string>{"ANA@ESTACAO1:100"}));

    Status stale = s->changeLogin(Handle{777}, "ZUK", "ZUK");
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error().code, errc::NotLoggedIn);
}

// A login while a restore of the folder has not ended is refused and leaves no session behind:
// the restore, which looks at the sessions after writing its mark, would not see it otherwise.
TEST_F(SecurityTest, ALoginDuringARestoreOfTheFolderIsRefusedWithoutASession) {
    Handle zuk = 0;
    auto a = withFirstUser(zuk);
    a->logout(zuk);
    const std::filesystem::path aside = dir.path() + "_antes_da_restauracao_20260101-000000";
    std::filesystem::create_directory(aside);
    struct Remove {
        std::filesystem::path path;
        ~Remove() { std::filesystem::remove_all(path); }
    } remove{aside};
    std::ofstream(aside / "RESTAURACAO.TXT") << "em andamento\n";

    auto b = make("ESTACAO2", 200);
    auto refused = b->login("ZUK", "ZUK");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, errc::RestoreUnfinished);
    EXPECT_EQ(refused.error().text.rfind("Uma restauração de backup está em andamento", 0), 0u);
    EXPECT_EQ(listed(*a), std::vector<std::string>{});

    std::ofstream(aside / "RESTAURACAO.TXT") << "desfeita\n";
    EXPECT_TRUE(b->login("ZUK", "ZUK").ok());
}
