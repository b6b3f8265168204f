// The access control without windows: first user, logins, rights, upkeep, password changes.
#include "security_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace saldora;
using namespace saldora::security;
using saldora::testing::SecurityTest;

TEST_F(SecurityTest, WithoutADataFolderNothingIsReadOrCreated) {
    // options() gives no data folder, so every call must fail without touching the disk.
    Security s(options());
    auto count = s.countUsers();
    ASSERT_FALSE(count.ok());
    EXPECT_EQ(count.error().code, errc::NoDataFolder);
    EXPECT_FALSE(s.login("ZUK", "ZUK").ok());
    // The fixture's folder stays empty: nothing was created by failing to count or by the refused
    // login.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// In a folder that holds data files, a SEGURANCA deleted, emptied, damaged or without users never
// brings back the first administrator: every login is refused with one clear text, nothing is
// created, and only installAdministrator lets somebody in again.
TEST_F(SecurityTest, NoFirstAdministratorWhereDataFilesStand) {
    // Three damages: removing the file, truncating it to nothing, and overwriting it with 8192
    // bytes of 'z'.
    const std::function<void(const std::string&)> damages[] = {
        [](const std::string& path) { std::filesystem::remove(path); },
        [](const std::string& path) { std::ofstream{path}; },
        [](const std::string& path) { std::ofstream(path) << std::string(8192, 'z'); },
    };
    for (const auto& damage : damages) {
        saldora::testing::TempFolder folder;
        // Any file with content beside SEGURANCA makes this a folder that holds data files.
        std::ofstream(folder.file("CADMOV1.sld")) << "dados";
        damage(folder.file("SEGURANCA.sld"));
        // Whether SEGURANCA still exists is recorded, so that the last check shows it was neither
        // created again nor removed.
        const bool existed = std::filesystem::exists(folder.file("SEGURANCA.sld"));
        Security s(options());
        s.setDataFolder(folder.path());
        auto count = s.countUsers();
        ASSERT_FALSE(count.ok());
        EXPECT_EQ(count.error().code, errc::NoSecurityFile);
        EXPECT_NE(count.error().text.find("não existe ou está danificado"), std::string::npos);
        Status first = s.insertFirstUser("ZUK", "Vexa", "ZUK");
        // A wrong success is compared as code 0, so the failure message shows it plainly.
        EXPECT_EQ(first.ok() ? 0 : first.error().code, errc::NoSecurityFile);
        auto refused = s.login("ZUK", "ZUK");
        EXPECT_EQ(refused.ok() ? 0 : refused.error().code, errc::NoSecurityFile);
        EXPECT_EQ(std::filesystem::exists(folder.file("SEGURANCA.sld")), existed);
        // The Security code only returns the error, and no message box was used for it.
        EXPECT_TRUE(box.shown.empty()); // the caller shows the text; nothing ends the program
    }

    // A SEGURANCA without users beside data files is refused the same way.
    {
        Security empty(options());
        empty.setDataFolder(dir.path());
        // In the fixture's folder, which has no data files yet, SEGURANCA is created and holds no
        // users.
        ASSERT_EQ(*empty.countUsers(), 0); // a new folder: SEGURANCA is created
    }
    std::ofstream(dir.file("CADFIL1.sld")) << "dados";
    auto s = make();
    // Once CADFIL1 stands beside it, the existing SEGURANCA still counts zero users, but the first
    // user is refused.
    EXPECT_EQ(*s->countUsers(), 0);
    Status first = s->insertFirstUser("ZUK", "Vexa", "ZUK");
    EXPECT_EQ(first.ok() ? 0 : first.error().code, errc::NoSecurityFile);

    // The way back in, for whoever looks after the folder.
    ASSERT_TRUE(s->installAdministrator("chefe", "Chefe", "s3nha").ok());
    EXPECT_FALSE(s->login("ZUK", "ZUK").ok());
    auto h = s->login("CHEFE", "s3nha");
    ASSERT_TRUE(h.ok());
    EXPECT_TRUE(*s->isAdministrator(*h));
    // An empty name and password are refused as invalid text, even for a login that already
    // exists.
    EXPECT_EQ(s->installAdministrator("chefe", "", "").error().code, errc::InvalidText);
}

TEST_F(SecurityTest, TheFirstUserIsCreatedOnceAndIsAnAdministrator) {
    auto s = make();
    EXPECT_EQ(*s->countUsers(), 0);
    ASSERT_TRUE(s->insertFirstUser("ZUK", "Vexa", "ZUK").ok());
    // A second first user is refused once any user exists, and the count stays at one.
    Status again = s->insertFirstUser("OUTRO", "Outro", "OUTRO");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().code, errc::UsersExist);
    EXPECT_EQ(*s->countUsers(), 1);

    Handle h = *s->login("ZUK", "ZUK");
    auto user = s->currentUser(h);
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(user->name, "Vexa");
    EXPECT_TRUE(user->administrator);
    EXPECT_EQ(*s->allowed(h, "Main"), kEveryRight);
    // An administrator gets every right, even in an area never registered.
    EXPECT_EQ(*s->allowed(h, "Uma área qualquer"), kEveryRight);
}

TEST_F(SecurityTest, LoginsIgnoreCaseAndTrailingBlanksPasswordsOnlyTrailingBlanks) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    // Ana's login is "Ana", and a new user's password starts as the login, so her password is
    // "Ana".
    ASSERT_TRUE(s->addUser(zuk, "Ana", "Ana Lima", false).ok());
    struct Case {
        const char* login;
        const char* password;
        const char* user; // empty: refused
    } cases[] = {
        {"ZUK", "ZUK", "ZUK"},  {"zuk", "ZUK", "ZUK"}, {"ZUK         ", "ZUK   ", "ZUK"},
        {"ANA", "Ana", "Ana"},  {"ZUK", "zuk", ""},    {"ZUK", "ZU", ""},
        {"ZUK", " ZUK", ""},    {"ZUK", "", ""},       {"ANA", "ANA", ""},
        {"NINGUEM", "ZUK", ""}, {"", "", ""},          {"ZUKA", "ZUK", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.password);
        auto h = s->login(c.login, c.password);
        if (*c.user) {
            ASSERT_TRUE(h.ok());
            // The stored login is returned, so "zuk" logs in as "ZUK".
            EXPECT_EQ(s->currentUser(*h)->login, c.user);
        } else {
            ASSERT_FALSE(h.ok());
            // Unknown login or wrong password: the same refusal.
            EXPECT_EQ(h.error().code, errc::Refused);
            EXPECT_EQ(h.error().text, "Login ou senha inválidos.");
        }
    }
}

TEST_F(SecurityTest, RefusingAnUnknownLoginCostsAHashLikeAWrongPassword) {
    Security::Options slow = options();
    // 16u << 20 is 16,777,216. Raising these limits makes each hash slow enough to be timed.
    slow.limits = HashLimits{3, 16u << 20}; // enough work to measure
    Security s(slow);
    s.setDataFolder(dir.path());
    ASSERT_TRUE(s.insertFirstUser("ZUK", "Vexa", "ZUK").ok());
    // The work a refusal costs, measured as this thread's processor time: what other processes
    // do on the machine does not count in it.
    auto cpu = [] {
        timespec t{};
        // A POSIX clock counting only this thread's processor time.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
    };
    auto seconds = [&](const char* login) {
        double start = cpu();
        EXPECT_FALSE(s.login(login, "errada").ok());
        return cpu() - start;
    };
    // The quickest of several tries each, taken in turns.
    double wrongPassword = 1e9, unknownLogin = 1e9;
    // Five alternating rounds, keeping the fastest of each kind, so that a slow round from outside
    // noise does not count.
    for (int i = 0; i < 5; ++i) {
        wrongPassword = std::min(wrongPassword, seconds("ZUK"));
        unknownLogin = std::min(unknownLogin, seconds("NINGUEM"));
    }
    // An unknown login must cost more than a quarter of a wrong password. If a wrong password
    // takes 0.2 s, an unknown login must take over 0.05 s.
    EXPECT_GT(unknownLogin, wrongPassword * 0.25);
}

TEST_F(SecurityTest, RightsAreOffUntilGrantedAndChangesApplyToWhatIsStored) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    ASSERT_TRUE(s->addUser(zuk, "ANA", "Ana Lima", false).ok());
    // A second Security on the same folder stands for another station. It reads what the first one
    // stored.
    auto other = make("ESTACAO2", 200);
    Handle ana = *other->login("ANA", "ANA");
    const int32_t anaId = other->currentUser(ana)->id;
    // A new user who is not an administrator starts with no rights in an area.
    EXPECT_EQ(*other->allowed(ana, "Main"), 0u);

    struct Step {
        uint32_t grant, revoke, expected;
    } steps[] = {{1, 0, 1}, {4, 0, 5}, {0, 1, 4}, {0x80000000u, 4, 0x80000000u}, {0, ~0u, 0}};
    for (const Step& step : steps) {
        ASSERT_TRUE(s->changeRights(zuk, "Main", {{anaId, step.grant, step.revoke}}).ok());
        // Read by the other station, and regardless of the area's letter case.
        EXPECT_EQ(*other->allowed(ana, "Main"), step.expected);
        EXPECT_EQ(*other->allowed(ana, "MAIN"), step.expected);
    }
    // Rights are kept per area: granting in Acesso_rapido leaves Main at 0, from the last step
    // above.
    ASSERT_TRUE(s->changeRights(zuk, "Acesso_rapido", {{anaId, 1, 0}}).ok());
    EXPECT_EQ(*other->allowed(ana, "Acesso_rapido"), 1u);
    EXPECT_EQ(*other->allowed(ana, "Main"), 0u);
    // rights() returns, per area, each user's bits keyed by the user id.
    EXPECT_EQ((*s->rights(zuk, "Acesso_rapido"))[anaId], 1u);
}

TEST_F(SecurityTest, TheSuperUserAndAdministratorsHoldEveryRight) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    ASSERT_TRUE(s->addUser(zuk, "ANA", "Ana", false).ok());
    auto beto = s->addUser(zuk, "BETO", "Beto", false);
    ASSERT_TRUE(beto.ok());
    auto other = make("ESTACAO2", 200);
    Handle ana = *other->login("ANA", "ANA");
    EXPECT_EQ(*other->allowed(ana, "Main"), 0u);
    EXPECT_FALSE(*other->isAdministrator(ana));

    // The super user is named in lowercase and still matches ANA.
    other->setSuperUser("ana");
    EXPECT_EQ(*other->allowed(ana, "Main"), kEveryRight);
    EXPECT_TRUE(*other->isAdministrator(ana));
    // users() works for the super user; it is refused to anyone who is not an administrator.
    EXPECT_TRUE(other->users(ana).ok());
    // An empty name clears the super user.
    other->setSuperUser("");
    EXPECT_EQ(*other->allowed(ana, "Main"), 0u);

    // Making ANA an administrator through one station gives her every right on the other station.
    ASSERT_TRUE(s->changeUser(zuk, other->currentUser(ana)->id, "Ana", true).ok());
    EXPECT_EQ(*other->allowed(ana, "Main"), kEveryRight);
    // Only this run's super user: another station's setting does not carry over.
    s->setSuperUser("BETO");
    Handle b = *other->login("BETO", "BETO");
    EXPECT_EQ(*other->allowed(b, "Main"), 0u);
}

TEST_F(SecurityTest, HandlesOfEndedSessionsNameNobody) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    // A second login on the same Security gives a new handle, and the first handle, zuk, becomes
    // stale.
    Handle second = *s->login("ZUK", "ZUK");
    EXPECT_NE(second, zuk);
    // Handle 0 and 12345 were never issued, and they fail in the same ways as the stale handle.
    for (Handle stale : {zuk, Handle{0}, Handle{12345}}) {
        EXPECT_FALSE(s->isLoggedIn(stale));
        EXPECT_EQ(*s->allowed(stale, "Main"), 0u);
        EXPECT_FALSE(*s->isAdministrator(stale));
        EXPECT_EQ(s->changePassword(stale, "ZUK", "NOVA", "NOVA"), PasswordChange::NotLoggedIn);
        EXPECT_FALSE(s->users(stale).ok());
    }
    s->logout(second);
    // After logout the handle gets no rights.
    EXPECT_EQ(*s->allowed(second, "Main"), 0u);
}

TEST_F(SecurityTest, UpkeepIsForAdministratorsOnly) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    auto ana = s->addUser(zuk, "ANA", "Ana", false);
    ASSERT_TRUE(ana.ok());
    const int32_t zukId = s->currentUser(zuk)->id;
    auto other = make("ESTACAO2", 200);
    Handle h = *other->login("ANA", "ANA");

    // Every upkeep call, as a Status: calls that return a value are turned into a Status carrying
    // their error.
    std::vector<std::pair<const char*, std::function<Status()>>> operations{
        {"users",
         [&] {
             auto r = other->users(h);
             return r ? Status() : Status(r.error());
         }},
        {"addUser",
         [&] {
             auto r = other->addUser(h, "NOVO", "x", true);
             return r ? Status() : Status(r.error());
         }},
        {"changeUser", [&] { return other->changeUser(h, ana->id, "Ana", true); }},
        {"resetPassword", [&] { return other->resetPassword(h, zukId); }},
        {"deleteUser", [&] { return other->deleteUser(h, zukId); }},
        {"rights",
         [&] {
             auto r = other->rights(h, "Main");
             return r ? Status() : Status(r.error());
         }},
        {"changeRights",
         [&] {
             return other->changeRights(h, "Main", {{ana->id, 1, 0}});
         }},
    };
    for (auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        Status st = operation();
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error().code, errc::AdministratorsOnly);
    }
    // The refused addUser added nobody: ZUK and ANA remain.
    EXPECT_EQ(*s->countUsers(), 2);
    EXPECT_FALSE(*other->isAdministrator(h));
    EXPECT_EQ(*other->allowed(h, "Main"), 0u);
    // The refused resetPassword left ZUK's password unchanged.
    EXPECT_TRUE(s->login("ZUK", "ZUK").ok()); // password untouched
}

TEST_F(SecurityTest, AddingChecksTheLoginAndGivesTheLoginAsPassword) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    struct Case {
        std::string login, name;
        int error; // 0: added
    } cases[] = {
        {"Maria", "Maria Luísa Gonçalves", 0},
        {"maria", "Outra Maria", errc::DuplicateLogin},
        {"ZUK", "", errc::DuplicateLogin},
        {"", "Sem login", errc::InvalidText},
        {"   ", "Sem login", errc::InvalidText},
        {"ABCDEFGHIJKLM", "Login de 13", errc::InvalidText},
        {"ABCDEFGHIJKL", "Login de 12", 0},
        {"Łukasz", "Fora do cp1252", errc::InvalidText},
        {"NOME41", std::string(41, 'x'), errc::InvalidText},
        {"NOME40", std::string(40, 'x'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        auto added = s->addUser(zuk, c.login, c.name, false);
        if (c.error == 0) {
            ASSERT_TRUE(added.ok()) << added.error().text;
            EXPECT_FALSE(added->administrator);
            // A fresh station logs each new user in, with the login as the password. This shows
            // the user was stored.
            Security station(options("ESTACAO2", 200));
            station.setDataFolder(dir.path());
            auto h = station.login(c.login, c.login);
            ASSERT_TRUE(h.ok());
            EXPECT_EQ(station.currentUser(*h)->name, c.name);
        } else {
            ASSERT_FALSE(added.ok());
            EXPECT_EQ(added.error().code, c.error) << added.error().text;
        }
    }
    std::vector<std::string> logins;
    auto users = s->users(zuk);
    ASSERT_TRUE(users.ok());
    for (const User& u : *users)
        logins.push_back(u.login);
    // Users are listed in ascending order of login.
    EXPECT_EQ(logins, (std::vector<std::string>{"ABCDEFGHIJKL", "Maria", "NOME40", "ZUK"}));
}

TEST_F(SecurityTest, DeletionKeepsYouAndTheLastAdministratorAndTakesTheRightsAlong) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    const int32_t zukId = s->currentUser(zuk)->id;
    auto ana = s->addUser(zuk, "ANA", "Ana", false);
    ASSERT_TRUE(ana.ok());
    // ANA is given rights 7 in Main so that her deletion can be seen to remove them.
    ASSERT_TRUE(s->changeRights(zuk, "Main", {{ana->id, 7, 0}}).ok());

    Status self = s->deleteUser(zuk, zukId);
    ASSERT_FALSE(self.ok());
    EXPECT_EQ(self.error().code, errc::DeletingYourself);
    // Removing ZUK's administrator flag is refused while ZUK is the only administrator.
    Status demote = s->changeUser(zuk, zukId, "Vexa", false);
    ASSERT_FALSE(demote.ok());
    EXPECT_EQ(demote.error().code, errc::LastAdministrator);

    // The super user, no administrator himself, may not take the last administrator away.
    auto station = make("ESTACAO2", 200);
    Handle a = *station->login("ANA", "ANA");
    // ANA as super user counts as an administrator for this call, yet the last administrator is
    // still kept.
    station->setSuperUser("ANA");
    Status last = station->deleteUser(a, zukId);
    ASSERT_FALSE(last.ok());
    EXPECT_EQ(last.error().code, errc::LastAdministrator);

    // With a second administrator, either may go, and ANA's deletion takes her rights along.
    ASSERT_TRUE(s->addUser(zuk, "BETO", "Beto", true).ok());
    ASSERT_TRUE(s->deleteUser(zuk, ana->id).ok());
    // Her session's handle still exists, but the user it names is gone.
    EXPECT_EQ(*station->allowed(a, "Main"), 0u); // her session names nobody now
    EXPECT_EQ(station->currentUser(a).error().code, errc::NoSuchUser);
    auto again = s->addUser(zuk, "ANA", "Outra Ana", false);
    ASSERT_TRUE(again.ok());
    // A new user with the same login gets a new id and none of the old rights.
    EXPECT_NE(again->id, ana->id);
    EXPECT_EQ(s->rights(zuk, "Main")->count(again->id), 0u);
    EXPECT_EQ(s->rights(zuk, "Main")->count(ana->id), 0u);
    Handle b = *station->login("BETO", "BETO");
    // With BETO as an administrator, ZUK is no longer the last one and may be deleted.
    EXPECT_TRUE(station->deleteUser(b, zukId).ok());
    // BETO and the second ANA remain.
    EXPECT_EQ(*s->countUsers(), 2);
}

TEST_F(SecurityTest, PasswordChangeResults) {
    using R = PasswordChange;
    struct Case {
        const char *current, *typed, *repeated;
        R result;
        const char* password; // the password afterwards
    } cases[] = {
        {"ZUK", "Nova", "Nova", R::Changed, "Nova"},
        {"Nova", "Outra", "Outra   ", R::Changed, "Outra"},
        {"outra", "Nova2", "Nova2", R::WrongCurrent, "Outra"},
        {"", "Nova2", "Nova2", R::WrongCurrent, "Outra"},
        {"Outra", "", "", R::EmptyNew, "Outra"},
        {"Outra", "    ", "    ", R::EmptyNew, "Outra"},
        {"Outra", "Nova2", "nova2", R::RepetitionDiffers, "Outra"},
        {"Outra", "Nova2", "", R::RepetitionDiffers, "Outra"},
        {"Outra", "Outra", "Outra", R::SameAsCurrent, "Outra"},
        {"Outra", "1234567890123", "1234567890123", R::TooLong, "Outra"},
        {"Outra", "123456789012", "123456789012", R::Changed, "123456789012"},
        {"123456789012", "çãéàü€ÇÃÉÀÜ", "çãéàü€ÇÃÉÀÜ", R::Changed, "çãéàü€ÇÃÉÀÜ"},
        {"çãéàü€ÇÃÉÀÜ", "senhał", "senhał", R::InvalidCharacter, "çãéàü€ÇÃÉÀÜ"},
    };
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    auto station = make("ESTACAO2", 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " -> " + c.typed);
        EXPECT_EQ(s->changePassword(zuk, c.current, c.typed, c.repeated), c.result);
        // After every case, another station logs in with the password expected afterwards. This
        // shows what was stored.
        EXPECT_TRUE(station->login("ZUK", c.password).ok());
        // Each result has a text to show.
        EXPECT_FALSE(passwordChangeText(c.result).empty());
    }
}

TEST_F(SecurityTest, AResetGivesTheLoginBackAsPassword) {
    Handle zuk = 0;
    auto s = withFirstUser(zuk);
    auto ana = s->addUser(zuk, "ANA", "Ana", false);
    auto station = make("ESTACAO2", 200);
    // The lowercase login "ana" works, and the password is the login as stored, "ANA".
    Handle a = *station->login("ana", "ANA");
    ASSERT_EQ(station->changePassword(a, "ANA", "segredo", "segredo"), PasswordChange::Changed);
    EXPECT_FALSE(station->login("ANA", "ANA").ok());
    // A reset puts the login back as the password and drops the one ANA chose.
    ASSERT_TRUE(s->resetPassword(zuk, ana->id).ok());
    EXPECT_TRUE(station->login("ANA", "ANA").ok());
    EXPECT_FALSE(station->login("ANA", "segredo").ok());
}

TEST_F(SecurityTest, AreasKeepTheirThirtyTwoNamedRights) {
    auto s = make();
    // Four names joined by three '|', plus 28 more '|', give 31 separators and so 32 fields: the
    // four names followed by 28 empty ones.
    std::string main = "Access|Cadastros|Relatórios|Exclusão de lançamen";
    for (int i = 0; i < 28; ++i)
        main += "|";
    ASSERT_TRUE(s->registerArea("Main", main).ok());
    // "Access" followed by 31 '|' is also 32 fields.
    ASSERT_TRUE(s->registerArea("Acesso_rapido", "Access" + std::string(31, '|')).ok());
    // Area names ignore case, so this registers Main again rather than adding an area.
    ASSERT_TRUE(s->registerArea("MAIN", main).ok()); // the same area
    auto areas = s->areas();
    ASSERT_TRUE(areas.ok());
    // The areas are listed in ascending order of name, and Main keeps the case it was first
    // registered with.
    ASSERT_EQ(areas->size(), 2u);
    EXPECT_EQ((*areas)[0].name, "Acesso_rapido");
    EXPECT_EQ((*areas)[1].name, "Main");
    std::vector<std::string> expected{"Access", "Cadastros", "Relatórios", "Exclusão de lançamen"};
    expected.resize(32);
    EXPECT_EQ((*areas)[1].rights, expected);
    EXPECT_EQ(s->area("main")->rights, expected);
    // An area never registered gives 32 empty right names.
    EXPECT_EQ(s->area("Nova")->rights, std::vector<std::string>(32));

    // 32 '|' make 33 fields, one more than an area holds.
    Status tooMany = s->registerArea("Demais", "Access" + std::string(32, '|'));
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error().code, errc::TooManyRights);
}
