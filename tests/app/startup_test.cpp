// The program's start-up, login and frame, driven through their real windows offscreen.
#include "app/acesso_rapido.h"
#include "app/avisa_backup.h"
#include "app/data_path_manager.h"
#include "app/main_frame.h"
#include "app/program_run.h"
#include "app/screen_catalog.h"
#include "app/select_path.h"
#include "app/session.h"
#include "app/splash_login.h"
#include "app/startup.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/globals.h"
#include "data/ini.h"
#include "platform/single_instance.h"
#include "screens/filtra_movimento.h"
#include "screens/postings.h"
#include "security/component.h"
#include "support/child_process.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace saldora;
using saldora::testing::Program;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;
namespace fs = std::filesystem;

namespace {

// Whole texts of the two login refusals as p.count compares them; in the wrong-password test each
// window shows kInvalid three times and then kDenied once.
const std::string kInvalid = "Login Inválido|Clique no botão Ajuda para obter mais informações";
const std::string kDenied = "Acesso Negado|Clique no botão Ajuda para obter mais informações";

} // namespace

// With no data folder stored yet, the start shows SelectPath. Its Close ends the run with code 0
// and no message box, and the work folder must then hold nothing but its config entry.
TEST(Startup, FirstStartShowsTheDataLocationAndCancellingEndsWritingNothing) {
    Program p;
    p.start();
    auto* select = p.window<app::SelectPath>();
    ASSERT_NE(select, nullptr);
    select->findChild<QPushButton*>("Close")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    EXPECT_EQ(*p.exitCode, 0);
    EXPECT_TRUE(p.box.shown.empty());
    // Every entry but config is collected so that a failure can name the first one left behind.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(p.folder.path()))
        if (e.path().filename() != "config") left.push_back(e.path().filename().string());
    // The streamed left.front() is only evaluated when the expectation fails, that is when left
    // holds at least one name, so it never reads an empty vector.
    EXPECT_TRUE(left.empty()) << left.front();
}

// Two runs, each in its own scope so its Program and work folder are gone before the next. No to
// the creation question ends the start with nothing made; Yes creates the whole ./A/B/C chain and
// goes on to the login.
TEST(Startup, AMissingDefaultFolderIsCreatedOnYesAndEndsSilentlyOnNo) {
    {
        Program p;
        p.preserved("./A/B/C", 1);
        // The answer is queued before start because the question is asked during start itself.
        p.box.answer(button::No);
        p.start();
        // With No, the exit code is already set when start returns, so no wait is needed; exactly
        // one box, the creation question, was shown.
        ASSERT_TRUE(p.exitCode.has_value());
        ASSERT_EQ(p.box.shown.size(), 1u);
        EXPECT_EQ(p.box.shown[0].text, "Caminho não encontrado, criar ?");
        EXPECT_EQ(p.box.shown[0].caption, "Atenção");
        EXPECT_FALSE(p.exists("A"));
    }
    {
        Program p;
        p.preserved("./A/B/C", 1);
        p.box.answer(button::Yes);
        p.start();
        // All three nested levels are created at once, and the run is still alive after start
        // returns.
        EXPECT_TRUE(fs::is_directory(p.folder.path() / "A/B/C"));
        EXPECT_FALSE(p.exitCode.has_value());
        ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
        // The data folder is kept as it was stored, relative and with a trailing slash added.
        EXPECT_EQ(app::dataPathManager().dataFolderWithSlash(), "./A/B/C/");
        // Cancelling the login is only the way this run is brought to an end.
        p.window<app::SplashLogin>()->findChild<QPushButton*>("Cancel")->click();
        ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    }
}

// Wrong passwords go through every login window the program opens until it ends: 3 windows with 3
// kInvalid and 1 kDenied each add up to the 9 and 3 counted below.
TEST(Startup, WrongPasswordsGiveThreeInvalidsAndOneDenialPerWindowInAtMostThreeWindows) {
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    p.preserved("./DADOS", 1);
    p.start();
    int windows = 0;
    // Each pass waits for either the end or a login window. The bound windows <= 3 lets a fourth
    // window still be counted, so the check for 3 below would catch one more.
    while (windows <= 3 && p.waitFor([&] {
        return p.exitCode || p.window<app::SplashLogin>() != nullptr;
    }) && !p.exitCode) {
        ++windows;
        auto* w = p.window<app::SplashLogin>();
        // Up to four wrong logins are tried, stopping early if the window is replaced; the pass
        // then waits for w to go before looking for the next window.
        for (int i = 0; i < 4 && p.window<app::SplashLogin>() == w; ++i)
            p.login("ZUK", "errada");
        ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != w; }));
    }
    ASSERT_TRUE(p.exitCode.has_value());
    EXPECT_EQ(windows, 3);
    EXPECT_EQ(p.count(kInvalid), 9);
    EXPECT_EQ(p.count(kDenied), 3);
    // No refused attempt may have opened a frame.
    EXPECT_EQ(app::MainFrame::current(), nullptr);
}

// SEGURANCA deleted from a folder that holds data: no first administrator, the login window says
// why and every login is refused.
TEST(Startup, WithoutTheSecurityFileBesideDataFilesNobodyLogsIn) {
    // A data file is created with IfMissing so the folder holds data while SEGURANCA is absent.
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    ASSERT_TRUE(store::Database::open((p.folder.path() / "DADOS" / "CADMOV1.sld").string(),
                                      files::layouts::cadmov1(), store::Database::Create::IfMissing)
                    .ok());
    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    auto* w = p.window<app::SplashLogin>();
    // The explanation box comes before the login window is used; rfind at position 0 checks that
    // the text starts with the quoted sentence.
    ASSERT_FALSE(p.box.shown.empty());
    EXPECT_EQ(p.box.shown[0].text.rfind("O arquivo de segurança (SEGURANCA) não existe ou está "
                                        "danificado",
                                        0),
              0u)
        << p.box.shown[0].text;
    p.login("ZUK", "ZUK");
    // The ZUK/ZUK login that opens the frame on an empty folder is refused here, and no
    // SEGURANCA.sld gets written.
    ASSERT_TRUE(p.waitFor([&] { return p.count(kInvalid) == 1; }));
    EXPECT_EQ(app::MainFrame::current(), nullptr);
    EXPECT_FALSE(fs::exists(p.folder.path() / "DADOS" / "SEGURANCA.sld"));
    // The window may already be gone after the refusal, so Cancel is only clicked while w still
    // stands; the wait then ends on exit or on the window's replacement.
    if (p.window<app::SplashLogin>() == w) w->findChild<QPushButton*>("Cancel")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode || p.window<app::SplashLogin>() != w; }));
}

// A first start on a data folder that takes no files: one message, then the program ends.
TEST(Startup, AFirstStartOnAFolderThatTakesNoFilesSaysSoOnceAndEnds) {
    Program p;
    const fs::path data = p.folder.path() / "DADOS";
    fs::create_directory(data);
    // Read-only for everybody: the permissions, or for root the immutable attribute.
    const std::string folder = data.string();
    // Writable's destructor undoes both locks however the test leaves, including the skip and
    // failed assertions; because it is declared after p, it is destroyed before p.
    struct Writable {
        std::string folder;
        ~Writable() {
            // Permission bits do not stop root, so for root the immutable attribute is cleared as
            // well.
            if (geteuid() == 0)
                (void)std::system(("chattr -i '" + folder + "' 2>/dev/null").c_str());
            fs::permissions(folder, fs::perms::owner_all);
        }
    } restore{folder};
    // Only read and enter stay for the owner, and nothing for group or others.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    if (geteuid() == 0) (void)std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str());
    // A probe write: where a file can still be created, the scenario cannot be built and the test
    // is skipped.
    if (std::FILE* f = std::fopen((data / "x").c_str(), "w")) {
        std::fclose(f);
        GTEST_SKIP() << "this file system lets the folder be written";
    }

    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    // Exit code 1 with a single box; the text between the opening bracket and ").|" is left
    // unchecked.
    EXPECT_EQ(*p.exitCode, 1);
    ASSERT_EQ(p.box.shown.size(), 1u);
    const std::string& told = p.box.shown[0].text;
    EXPECT_EQ(told.rfind("Não é possível gravar na pasta de dados ./DADOS: Acesso negado (", 0), 0u)
        << told;
    EXPECT_NE(told.find(").|O programa será encerrado."), std::string::npos) << told;
    EXPECT_EQ(app::MainFrame::current(), nullptr);
}

// A data folder whose restore has not ended (running on another station, or cut short) holds
// some former files and some of the backup's: the program says so and ends, writing nothing.
TEST(Startup, AFolderInTheMiddleOfARestoreIsRefusedWithItsReason) {
    Program p;
    const fs::path data = p.folder.path() / "DADOS";
    fs::create_directory(data);
    // The set-aside folder beside DADOS holds a RESTAURACAO.TXT marked as in progress, with one
    // file listed as set aside, while DADOS itself stays empty.
    const fs::path aside = p.folder.path() / "DADOS_antes_da_restauracao_20260101-000000";
    fs::create_directory(aside);
    std::ofstream(aside / "RESTAURACAO.TXT") << "em andamento\naside CADMOV1.sld\n";

    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    // The run ends with code 1 after one box naming the restore, and the last check proves DADOS
    // is still empty.
    EXPECT_EQ(*p.exitCode, 1);
    ASSERT_EQ(p.box.shown.size(), 1u);
    const std::string& told = p.box.shown[0].text;
    EXPECT_EQ(told.rfind("Uma restauração de backup está em andamento nesta pasta de dados (", 0),
              0u)
        << told;
    EXPECT_NE(told.find("execute o duplix para concluí-la"), std::string::npos) << told;
    EXPECT_NE(told.find("|O programa será encerrado."), std::string::npos) << told;
    EXPECT_EQ(app::MainFrame::current(), nullptr);
    EXPECT_TRUE(fs::is_empty(data));
}

// On an empty data folder the first login creates the first user and opens the frame. Closing
// through SAIDASISTEMA and then cancelling AvisaBackup ends the run and writes the settings files
// checked below.
TEST(Startup, TheFrameOpensForTheFirstUserAndItsClosingWritesTheSettingsFiles) {
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    p.login("zuk", "ZUK"); // the login in any case, the password as created
    ASSERT_TRUE(p.waitFor([&] { return app::MainFrame::current() != nullptr; }));
    app::MainFrame* frame = app::MainFrame::current();
    EXPECT_EQ(frame->windowTitle(), "Saldora  Versão  11.0010.01 Compilação 551  22/11/2023");
    EXPECT_EQ(app::session().userName, "Vexa");
    // The quick-access window opens with the frame; its commands are enabled.
    ASSERT_TRUE(p.waitFor([] { return app::AcessoRapido::openWindow() != nullptr; }));
    // The menu commands are enabled for the first user, while TBARBRWTOP stays disabled with no
    // browse open and BSETUP stays enabled.
    EXPECT_TRUE(frame->action("ACADASTROS2CONTAS")->isEnabled());
    EXPECT_TRUE(frame->action("ACADASTROS4FECHAMENTO")->isEnabled());
    EXPECT_TRUE(frame->action("MENUSTYLESVISTABLACK")->isEnabled());
    EXPECT_TRUE(frame->action("SOBREOSISTEMA")->isEnabled());
    EXPECT_FALSE(frame->toolButton("TBARBRWTOP")->isEnabled());
    EXPECT_TRUE(frame->toolButton("BSETUP")->isEnabled());

    p.box.shown.clear();
    // Leaving goes through AvisaBackup; its Cancel ends the program without asking for a backup.
    frame->action("SAIDASISTEMA")->trigger();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::AvisaBackup>() != nullptr; }));
    p.window<app::AvisaBackup>()->findChild<QPushButton*>("CancelButton")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    EXPECT_FALSE(app::AvisaBackup::backupRequested());

    // DUPLIX.INI and SETUP_ are compared whole, with CRLF line ends. KVELT.INI is only checked for
    // its leading Preserved section and for a Main section anywhere.
    EXPECT_EQ(p.file("DUPLIX.INI"),
              "[Arquivo Zip]\r\nZipName=KVELT.ZIP\r\n[Sistema]\r\nNomeSistema=SALDORA\r\n");
    EXPECT_EQ(p.file("SETUP_"), "[Sistema]\r\nVersao=011.0010.01\r\n");
    std::string kvelt = p.file("KVELT.INI");
    EXPECT_EQ(kvelt.rfind("[Preserved]\r\nGLO:DefaultPath=./DADOS\r\nGLO:SetDefaultPath=1\r\n", 0),
              0u)
        << kvelt;
    EXPECT_NE(kvelt.find("[Main]\r\nMaximize=No\r\nMinimize=No\r\n"), std::string::npos) << kvelt;
    EXPECT_EQ(ini::read("./preferences.ini", "0", "MessageHook", "?"), "?"); // tests' own box
}

TEST(Startup, ASecondCopyOnTheMachineIsTurnedAwayAtTheLogin) {
    platform::releaseSingleInstance("SALDORA"); // taken by the runs of the tests before
    // A separate process takes the SALDORA instance lock and prints "locked" once it holds it;
    // reading that line first makes sure the lock is taken before the program starts.
    saldora::testing::ChildProcess other(
        {std::string(SALDORA_BINARY_DIR) + "/tests/lock_holder", "SALDORA"});
    std::string line;
    ASSERT_TRUE(other.readLine(line));
    ASSERT_EQ(line, "locked");
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    p.preserved("./DADOS", 1);
    p.start();
    // The second copy ends after one box with the Aviso caption, before any frame opens.
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].text,
              "Este programa já está ativo, provavelmente está minimizado. Portanto, não é "
              "necessário processá-lo outra vez.|Verifique.");
    EXPECT_EQ(p.box.shown[0].caption, "Aviso");
    EXPECT_EQ(app::MainFrame::current(), nullptr);
}

// Security is set up directly: a first administrator, a user JOAO added with false, and the Main
// and Acesso_rapido areas registered, with no rights granted to JOAO. The admin session is logged
// out before the program starts.
TEST(Startup, AUserWithoutTheMainRightIsTurnedAway) {
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    security::setDataFolder("./DADOS");
    auto& c = security::component();
    ASSERT_TRUE(c.insertFirstUser("ZUK", "Vexa", "ZUK").ok());
    auto admin = c.login("ZUK", "ZUK");
    ASSERT_TRUE(admin.ok());
    ASSERT_TRUE(c.addUser(*admin, "JOAO", "João", false).ok());
    ASSERT_TRUE(c.registerArea("Main", app::kMainRights).ok());
    ASSERT_TRUE(c.registerArea("Acesso_rapido", app::kQuickAccessRights).ok());
    security::ds_Logout(*admin);

    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    p.login("JOAO", "JOAO");
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
    EXPECT_EQ(*p.exitCode, 2); // the code of a refused access
    EXPECT_EQ(app::MainFrame::current(), nullptr);
    ASSERT_FALSE(p.box.shown.empty());
    // Only the last box is checked, and only for the word acesso; the boxes before it are not
    // checked.
    EXPECT_NE(p.box.shown.back().text.find("acesso"), std::string::npos) << p.box.shown.back().text;
}

// JOAO gets the Access right of Main and the value 1 on Acesso_rapido, so the frame and the
// quick-access tree open while the registers stay barred.
TEST(Startup, ScreensStartedFromTheTreeCheckTheSameRightAsTheirMenuItem) {
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    security::setDataFolder("./DADOS");
    auto& c = security::component();
    ASSERT_TRUE(c.insertFirstUser("ZUK", "Vexa", "ZUK").ok());
    auto admin = c.login("ZUK", "ZUK");
    ASSERT_TRUE(c.registerArea("Main", app::kMainRights).ok());
    ASSERT_TRUE(c.registerArea("Acesso_rapido", app::kQuickAccessRights).ok());
    auto joao = c.addUser(*admin, "JOAO", "João", false);
    ASSERT_TRUE(joao.ok());
    // Access to the frame and the tree, but not to the registers.
    ASSERT_TRUE(c.changeRights(*admin, "Main", {{joao->id, app::main_right::Access, 0}}).ok());
    ASSERT_TRUE(c.changeRights(*admin, "Acesso_rapido", {{joao->id, 1, 0}}).ok());
    security::ds_Logout(*admin);

    int started = 0;
    p.standIn(app::ScreenId::Accounts, [&] { ++started; });
    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    p.login("JOAO", "JOAO");
    ASSERT_TRUE(p.waitFor([] { return app::AcessoRapido::openWindow() != nullptr; }));
    p.standIn(app::ScreenId::About, [&] { started += 10; });
    auto* tree = app::AcessoRapido::openWindow()->tree();
    // Finds a tree line by its exact text at any depth, or returns null when none matches.
    auto line = [&](const QString& text) {
        auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    };
    ASSERT_NE(line("2-Contas"), nullptr);
    p.box.shown.clear();
    app::AcessoRapido::openWindow()->activate(line("2-Contas"));
    EXPECT_EQ(started, 0);
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_NE(p.box.shown[0].text.find("Acesso restrito"), std::string::npos);
    app::AcessoRapido::openWindow()->activate(line("Sobre o Sistema"));
    EXPECT_EQ(started, 10);
    app::AcessoRapido::openWindow()->activate(line("A-Cadastros")); // no action
    EXPECT_EQ(started, 10);
    // The frame's menu is greyed the same way.
    auto* cadastros = app::MainFrame::current()->findChild<QMenu*>("ACADASTROS");
    ASSERT_NE(cadastros, nullptr);
    // The ACADASTROS menu itself is disabled, not only its items.
    EXPECT_FALSE(cadastros->menuAction()->isEnabled());

    app::MainFrame::current()->exitProgram();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::AvisaBackup>() != nullptr; }));
    p.window<app::AvisaBackup>()->findChild<QPushButton*>("CancelButton")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
}

TEST(Startup, ShiftHeldAsTheFrameEndsOpensAnotherDataFolderAndTheCopierStartsOnYes) {
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    p.preserved("./DADOS", 1);
    // A copier that notes it was started.
    WorkFolder::put(p.folder.path() / "Duplix.exe", "#!/bin/sh\ntouch copiado\n");
    fs::permissions(p.folder.path() / "Duplix.exe", fs::perms::owner_all);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    p.login("ZUK", "ZUK");
    ASSERT_TRUE(p.waitFor([&] { return app::MainFrame::current() != nullptr; }));

    // Shift is held while the frame ends. After OK in AvisaBackup the backup is requested, the
    // copier starts, and SelectPath opens instead of the program ending.
    p.shift = true;
    app::MainFrame::current()->exitProgram();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::AvisaBackup>() != nullptr; }));
    p.window<app::AvisaBackup>()->findChild<QPushButton*>("OkButton")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SelectPath>() != nullptr; }));
    EXPECT_TRUE(app::AvisaBackup::backupRequested());
    ASSERT_TRUE(p.waitFor([&] { return p.exists("copiado"); }));

    // Another folder: the login and the frame again, on it.
    auto* select = p.window<app::SelectPath>();
    // Insert opens a child form on SelectPath for the new path; processEvents lets the form's OK
    // take effect before Select is pressed.
    select->findChild<QPushButton*>("Insert")->click();
    auto* form = select->openChildScreen();
    ASSERT_NE(form, nullptr);
    form->findChild<QLineEdit*>("PAT:PATH")->setText("./OUTROS");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    p.box.answer(button::Yes); // create ./OUTROS
    select->findChild<QPushButton*>("Select")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    EXPECT_EQ(app::dataPathManager().dataFolderWithSlash(), "./OUTROS/");
    // Shift is released before the login so that the closing below ends the program instead of
    // offering another folder.
    p.shift = false;
    p.login("ZUK", "ZUK"); // a new folder: its own first user
    ASSERT_TRUE(p.waitFor([&] { return app::MainFrame::current() != nullptr; }));
    // USUARIO.sld inside OUTROS shows that this folder got a first user of its own.
    EXPECT_TRUE(fs::exists(p.folder.path() / "OUTROS/USUARIO.sld"));
    app::MainFrame::current()->exitProgram();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::AvisaBackup>() != nullptr; }));
    p.window<app::AvisaBackup>()->findChild<QPushButton*>("CancelButton")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
}

TEST(Startup, MovimentoOpensThePostingCriteriaAndHoldsTheStatementWhileTheyStand) {
    Program p;
    fs::create_directory(p.folder.path() / "DADOS");
    // The first user comes before the data: beside data files none would be created.
    security::setDataFolder("./DADOS");
    ASSERT_TRUE(security::component().insertFirstUser("ZUK", "Vexa", "ZUK").ok());
    {
        // A branch ALFA is stored in CADFIL1 before the start so that the posting criteria can
        // name it; the file is closed again before the program opens it.
        DataFile cadfil1(files::layouts::cadfil1());
        cadfil1.setLocation((p.folder.path() / "DADOS").string());
        OpenDataFile(cadfil1);
        files::Cadfil1 c;
        c.codfil = "ALFA";
        c.descricao = "Padaria Alfa";
        auto r = *toRecord(c);
        ASSERT_TRUE(cadfil1.db().add(r).ok());
        CloseDataFile(cadfil1);
    }
    p.preserved("./DADOS", 1);
    p.start();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::SplashLogin>() != nullptr; }));
    p.login("ZUK", "ZUK");
    ASSERT_TRUE(p.waitFor([&] { return app::MainFrame::current() != nullptr; }));
    app::MainFrame* frame = app::MainFrame::current();
    ASSERT_TRUE(frame->action("ACADASTROS3MOVIMENTO")->isEnabled());

    // Movimento opens FiltraMovimento inside the frame and holds the Statement screen, which keeps
    // CRELATORIOS3SALDORA greyed while the criteria stand.
    frame->action("ACADASTROS3MOVIMENTO")->trigger();
    auto* criteria = frame->findChild<screens::FiltraMovimento*>();
    ASSERT_NE(criteria, nullptr);
    EXPECT_TRUE(app::screens().held(app::ScreenId::Statement));
    EXPECT_FALSE(frame->action("CRELATORIOS3SALDORA")->isEnabled());

    // The posting browse takes the frame's navigation and holds its other tools.
    criteria->findChild<QLineEdit*>("Cliente1")->setText("ALFA");
    // OK on the criteria with Cliente1 set opens PesquisaMovimento. The insert button is only
    // enabled once the browse has taken the frame's tools, hence the wait.
    criteria->findChild<QPushButton*>("OkButton")->click();
    ASSERT_TRUE(
        p.waitFor([&] { return frame->findChild<screens::PesquisaMovimento*>() != nullptr; }));
    auto* browse = frame->findChild<screens::PesquisaMovimento*>();
    ASSERT_TRUE(p.waitFor([&] { return frame->toolButton("TBARBRWINSERT")->isEnabled(); }));
    EXPECT_FALSE(frame->toolButton("BSETUP")->isEnabled());
    EXPECT_FALSE(frame->toolButton("TBARBRWCHANGE")->isEnabled()); // nothing listed yet

    // The form's save-and-move buttons say what they do.
    frame->toolButton("TBARBRWINSERT")->click();
    ASSERT_TRUE(p.waitFor([&] { return browse->openChildScreen() != nullptr; }));
    ASSERT_TRUE(p.waitFor([&] { return frame->toolButton("BSETUP")->isEnabled(); }));
    EXPECT_EQ(frame->toolButton("TBARBRWINSERT")->toolTip(), "Grava registro e inclui outro");
    EXPECT_FALSE(frame->toolButton("TBARBRWTOP")->isEnabled());
    // Cancelling the form, closing the browse and cancelling the criteria, in that order, releases
    // Statement and restores the plain insert tooltip.
    browse->openChildScreen()->finish(ui::result::Cancelled);
    browse->findChild<QPushButton*>("Close")->click();
    criteria->findChild<QPushButton*>("Cancel")->click();
    ASSERT_TRUE(p.waitFor([&] { return !app::screens().held(app::ScreenId::Statement); }));
    EXPECT_EQ(frame->toolButton("TBARBRWINSERT")->toolTip(), "Inclua um Novo Registro    ");

    frame->exitProgram();
    ASSERT_TRUE(p.waitFor([&] { return p.window<app::AvisaBackup>() != nullptr; }));
    p.window<app::AvisaBackup>()->findChild<QPushButton*>("CancelButton")->click();
    ASSERT_TRUE(p.waitFor([&] { return p.exitCode.has_value(); }));
}
