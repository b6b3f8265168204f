/*
 * Tests the data-file routines against real files in temporary folders. It covers the warning
 * texts and which warning kinds end the program, and opening that creates, refuses or repairs a
 * file. It also covers updates and deletes that meet a second connection to the same file, and the
 * checks that refuse a folder for writing or for an unfinished restore. In each test a
 * ScriptedMessages object records every message box shown in `shown` and gives the answer set with
 * `answer` before the call that asks. Ending the program surfaces as a ProgramHalted exception,
 * which haltOf turns into its message text.
 */
#include "data/file_routines.h"
#include "data/files.h"
#include "data/folder_check.h"
#include "data/restore_mark.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>

#include <sys/resource.h>

using namespace saldora;
using files::Cadmov1;
using store::Record;
using saldora::testing::ScriptedMessages;
using saldora::testing::TempFolder;

namespace {

// The cause passed to the warnings that quote an error. In the expected texts it appears as its
// text followed by a number in parentheses.
const Error kKept{store::errc::Locked, "Arquivo bloqueado por outra estação"};

// Runs f and returns the message of the ProgramHalted it throws. If f returns normally, the fixed
// "(não terminou)" makes the expectation fail with readable output. Any other exception passes
// through.
std::string haltOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramHalted& h) {
        return h.message;
    }
    return "(não terminou)";
}

} // namespace

TEST(FileWarning, TextsTitlesButtonsAndDefaults) {
    using namespace button;
    // kind is the warning number, and name and op fill the text. kept says whether kKept is given
    // as the cause; the other fields are the expected caption, text, OR-ed buttons and default.
    struct Case {
        int kind;
        std::string name, op;
        bool kept;
        std::string title, text;
        int buttons, dflt;
    };
    // One kind can read several ways. Kind 15 quotes the cause when there is one and otherwise
    // says another station changed the record; kind 31 names PUT or DELETE from op. Kinds 16 and
    // 18 offer the same three buttons but default to Yes and Cancel; a default of 0 goes with a
    // lone OK.
    const Case cases[] = {
        {1, "CADMOV1", "", true, "Arquivo Inválido",
         "Erro: (Arquivo bloqueado por outra estação (32)) acessando CADMOV1.  Press OK p/ terminar "
         "esta aplicação.", Ok, 0},
        {2, "CADMOV1", "", false, "Chave Inválida",
         "CADMOV1 chave do arquivo é inválida.  Você deseja reconstruir a chave?", Yes | No, Yes},
        {5, "CADFIL1", "", true, "Erro de Criação de Arquivo",
         "Erro: (Arquivo bloqueado por outra estação (32)) abrindo arquivo criado:CADFIL1.  Press "
         "OK p/ terminar esta aplicação.", Ok, 0},
        {14, "", "", true, "Erro de Inclusão de Registro",
         "Um erro aconteceu durante a atualização do registro.  Erro: Arquivo bloqueado por outra "
         "estação (32).", Ok, 0},
        {15, "CADMOV1", "Update", true, "Erro de Operação de Atualização",
         "Um erro (Arquivo bloqueado por outra estação (32)) aconteceu quando tentava atualizar um "
         "registro do arquivo.  Causa provável: CADMOV1.", Ok, 0},
        {15, "CADMOV1", "Update", false, "Erro de Operação de Atualização",
         "Este registro foi alterado por outra estação.", Ok, 0},
        {16, "", "", false, "Erro de Atualização de Registro",
         "Um erro aconteceu alterando este registro.  Você deseja tentar gravar outra vez?",
         Yes | No | Cancel, Yes},
        {18, "", "", false, "Erro de Atualização de Registro",
         "Um erro aconteceu excluindo este registro.  Você deseja tentar gravar outra vez?",
         Yes | No | Cancel, Cancel},
        {24, "Código", "", false, "Erro de Chave Duplicada",
         "A inclusão deste registro cria uma entrada duplicada para a chave:Código", Ok, 0},
        {30, "TABMOV1", "", true, "Erro de Acesso de Arquivo",
         "Arquivo (TABMOV1) não pode ser aberto.  Erro: Arquivo bloqueado por outra estação (32).",
         Ok, 0},
        {31, "CADFIL1", "Put", true, "Erro no Processo de 'PUT'",
         "Um erro aconteceu quando alterava um registro no arquivo CADFIL1.  Erro: Arquivo "
         "bloqueado por outra estação (32)", Ok, 0},
        {31, "CADFIL1", "Delete", true, "Erro no Processo de 'DELETE'",
         "Um erro aconteceu quando excluia um registro do arquivo CADFIL1.  Erro: Arquivo "
         "bloqueado por outra estação (32)", Ok, 0},
        {32, "", "", false, "Confirmação de Exclusão",
         "Você selecionou excluir o registro iluminado.  Press OK p/ confirmar a exclusão deste "
         "registro.", Ok | Cancel, Cancel},
        {33, "", "", false, "Alteração Cancelada",
         "Você deseja gravar as alteraçãoes deste registro?", Yes | No | Cancel, No},
        {34, "CADMOV1", "Update", true, "Erro de Composição de Transação",
         "Erro: (Arquivo bloqueado por outra estação (32)) tentando compor update transação em "
         "CADMOV1.  Update transação cancelada.", Ok, 0},
        {35, "CADMOV1", "", true, "Erro de Acesso ao Registro",
         "Erro: (Arquivo bloqueado por outra estação (32)) tentando acessar um registro do arquivo "
         "CADMOV1.  Retornando para janela anterior.", Ok, 0},
        {36, "", "", true, "Erro de Abertura de 'View'",
         "Erro: (Arquivo bloqueado por outra estação (32)) tentando abrir a 'VIEW' corrente . "
         "Filtro e Limites ignorados.", Ok, 0},
        {38, "", "", false, "Registro Não Foi Atualizado",
         "Este registro foi alterado por outra estação. Essas mudanças serão agora mostradas. Use o "
         "botão 'Ditto' ou 'Ctrl+' p/ recuperar suas alterações.", Ok, 0},
    };
    for (const auto& c : cases) {
        // Passing nullptr rather than an Error selects the cause-free wording.
        Message m = warningMessage(c.kind, c.name, c.op, c.kept ? &kKept : nullptr);
        EXPECT_EQ(m.caption, c.title) << c.kind;
        EXPECT_EQ(m.text, c.text) << c.kind;
        // buttons is compared as the decimal text of the OR-ed flags, so the whole combination
        // must match.
        EXPECT_EQ(m.buttons, std::to_string(c.buttons)) << c.kind;
        EXPECT_EQ(m.defaultButton, c.dflt) << c.kind;
    }
    // The engine's own number stands in the parentheses when the engine reported the failure.
    Error engine{store::errc::EngineError, "disk I/O error", 266};
    // Kind 17 with an engine failure: the parentheses carry the engine's 266, not a store code.
    EXPECT_EQ(warningMessage(17, "CADMOV1", "", &engine).text,
              "Um erro (disk I/O error (266)) aconteceu quando tentava excluir um registro do "
              "arquivo CADMOV1.");
}

// Kinds 1, 3, 4 and 5 halt with a short title plus "!"; kind 4's halt text has a lower-case
// "criação" where kind 5's does not. Kind 2 halts only when the user answers No. On Yes it returns
// Yes, and the box asked with a question icon.
TEST(FileWarning, KindsThatEndTheProgramGoThroughTheHalt) {
    ScriptedMessages box;
    EXPECT_EQ(haltOf([] { FileWarning(1, "CADMOV1", {}, &kKept); }), "Arquivo Inválido!");
    EXPECT_EQ(haltOf([] { FileWarning(3, "CADMOV1", {}, &kKept); }), "Erro reconstruindo chave!");
    EXPECT_EQ(haltOf([] { FileWarning(4, "CADMOV1", {}, &kKept); }), "Erro de criação de Arquivo!");
    EXPECT_EQ(haltOf([] { FileWarning(5, "CADMOV1", {}, &kKept); }), "Erro de Criação de Arquivo!");
    // The answer must be set before the call, because the box is shown during it.
    box.answer(button::No);
    EXPECT_EQ(haltOf([] { FileWarning(2, "CADMOV1"); }), "Chave Inválida!");
    box.answer(button::Yes);
    EXPECT_EQ(FileWarning(2, "CADMOV1"), button::Yes);
    EXPECT_EQ(box.shown.back().icon, Icon::Question);
}

TEST(OpenDataFile, CreatesMissingFilesEncryptedWithoutAMessage) {
    ScriptedMessages box;
    TempFolder dir;
    // Four layouts, each created in the same empty folder and closed again.
    for (const auto* layout : {&files::layouts::cadfil1(), &files::layouts::tabmov1(),
                               &files::layouts::cadmov1(), &files::layouts::usuario()}) {
        DataFile f(*layout);
        f.setLocation(dir.path());
        OpenDataFile(f);
        ASSERT_TRUE(f.isOpen());
        CloseDataFile(f);
        EXPECT_FALSE(f.isOpen());
        // A plain SQLite database begins with the text "SQLite format". A different first 13 bytes
        // shows the file was written encrypted.
        std::ifstream in(f.path(), std::ios::binary);
        std::string head(16, '\0');
        in.read(head.data(), 16);
        EXPECT_NE(head.substr(0, 13), "SQLite format") << f.path();
    }
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.file("CADMOV1.sld")));
    // Each file was built under a name of its own and then given its name: nothing else is left.
    auto entries = std::filesystem::directory_iterator(dir.path());
    // Exactly four entries: one per layout, with no temporary build file left beside them.
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 4);

    // A name spelt in another case is the same file.
    DataFile lower(files::layouts::cadmov1());
    // The second argument of setLocation sets the file's name. Given in lower case, it still
    // resolves to the existing "CADMOV1.sld" rather than creating a new file.
    lower.setLocation(dir.path(), "cadmov1");
    OpenDataFile(lower);
    EXPECT_EQ(std::filesystem::path(lower.db().path()).filename(), "CADMOV1.sld");
    CloseDataFile(lower);
}

// Only a missing file is created: an existing one that is foreign, empty or without tables is
// damage, shown with warning 30, and stays as it was.
TEST(OpenDataFile, ForeignEmptyOrTablelessFileEndsWithTheAccessWarning) {
    const std::function<void(const std::string&)> damages[] = {
        [](const std::string& path) { std::ofstream(path) << std::string(8192, 'z'); },
        [](const std::string& path) { std::ofstream{path}; },
        [](const std::string& path) { // the program's secret, but no tables
            sqlite3* raw = nullptr;
            sqlite3_open(path.c_str(), &raw);
            sqlite3_exec(raw, (store::keyPragma() + "; PRAGMA user_version = 7").c_str(), nullptr,
                         nullptr, nullptr);
            sqlite3_close(raw);
        },
    };
    for (const auto& damage : damages) {
        ScriptedMessages box;
        TempFolder dir;
        damage(dir.file("CADMOV1.sld"));
        // The size is taken before opening, to prove later that the failed open did not rewrite or
        // replace the file.
        const auto size = std::filesystem::file_size(dir.file("CADMOV1.sld"));
        DataFile f(files::layouts::cadmov1());
        f.setLocation(dir.path());
        // The halt text "Disk Error" differs from the warning's caption. Exactly one box is shown
        // before it.
        EXPECT_EQ(haltOf([&] { OpenDataFile(f); }), "Disk Error");
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].caption, "Erro de Acesso de Arquivo");
        EXPECT_EQ(
            box.shown[0].text.rfind("Arquivo (CADMOV1) não pode ser aberto.  Erro: Arquivo de "
                                    "dados inválido",
                                    0),
            0u)
            << box.shown[0].text;
        EXPECT_FALSE(f.isOpen());
        EXPECT_EQ(std::filesystem::file_size(dir.file("CADMOV1.sld")), size);
    }
}

// A file built with the tabmov1 layout but named CADMOV1 is reopened as cadmov1. This layout
// mismatch gives warning 1, not the access warning 30 used for damage.
TEST(OpenDataFile, FileOfAnotherLayoutEndsWithWarningOne) {
    ScriptedMessages box;
    TempFolder dir;
    {
        DataFile accounts(files::layouts::tabmov1());
        accounts.setLocation(dir.path(), "CADMOV1");
        OpenDataFile(accounts);
        CloseDataFile(accounts);
    }
    DataFile f(files::layouts::cadmov1());
    f.setLocation(dir.path());
    EXPECT_EQ(haltOf([&] { OpenDataFile(f); }), "Arquivo Inválido!");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Arquivo Inválido");
}

// The key is damaged by dropping an index through the raw handle after one record is stored. Each
// later phase uses its own ScriptedMessages, so counts of shown boxes start from zero.
TEST(OpenDataFile, DamagedKeyIsRebuiltOnYesAndEndsTheProgramOnNo) {
    TempFolder dir;
    DataFile f(files::layouts::cadmov1());
    f.setLocation(dir.path());
    {
        ScriptedMessages box;
        OpenDataFile(f);
        Record r = *toRecord(Cadmov1{});
        ASSERT_TRUE(f.db().add(r).ok());
        // The index name is quoted because it contains a colon.
        sqlite3_exec(f.db().handle(), "DROP INDEX \"MOV1:KEY_CADMOV_1\"", nullptr, nullptr, nullptr);
        CloseDataFile(f);
    }
    {
        ScriptedMessages box;
        box.answer(button::No);
        EXPECT_EQ(haltOf([&] { OpenDataFile(f); }), "Chave Inválida!");
        EXPECT_EQ(box.shown.at(0).caption, "Chave Inválida");
    }
    {
        ScriptedMessages box;
        box.answer(button::Yes);
        // On Yes the key is rebuilt and opening goes on. The rebuild question is the only box
        // shown, and check() then reports no problems.
        OpenDataFile(f);
        ASSERT_TRUE(f.isOpen());
        EXPECT_EQ(box.shown.size(), 1u);
        EXPECT_TRUE(f.db().check()->empty());
        CloseDataFile(f);
    }
}

// A second Database::open on the same path acts as another station with its own connection.
TEST(UpdateRecord, ChangedByAnotherStationShowsTheStoredVersion) {
    ScriptedMessages box;
    TempFolder dir;
    DataFile mine(files::layouts::cadmov1());
    mine.setLocation(dir.path());
    OpenDataFile(mine);
    // Another station: its own connection to the same file.
    auto other = store::Database::open(mine.path(), files::layouts::cadmov1());
    ASSERT_TRUE(other.ok());

    Cadmov1 posting;
    posting.codfil = "A";
    posting.dtalanc = 100;
    posting.codmov = "001";
    posting.vlrcr = Decimal::fromCents(1000);
    Record r = *toRecord(posting);
    ASSERT_TRUE(mine.db().add(r).ok());
    // The buffer is taken from r after add, so it carries the position that add gave the record.
    Cadmov1 buffer = fromRecord<Cadmov1>(r);

    Record elsewhere = *(*other)->get(Cadmov1::table(), buffer.position);
    // The other station sets VLRCR to 2000; the buffer later reads it back as 2000 cents.
    ASSERT_TRUE(elsewhere.set("MOV1:VLRCR", int64_t{2000}).ok());
    ASSERT_TRUE((*other)->put(elsewhere).ok());

    buffer.complemento = "minha mudança";
    // From a form (third argument true), the conflict shows warning 38 and reloads the buffer.
    // This discards the user's complemento and brings in the other station's 2000.
    EXPECT_EQ(UpdateRecord(mine, buffer, true), update_result::ChangedByAnotherStation);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Registro Não Foi Atualizado");
    EXPECT_EQ(buffer.vlrcr.cents(), 2000);
    EXPECT_EQ(buffer.complemento, "");
    // The buffer now carries the stored version: the user's redone change goes through.
    buffer.complemento = "refeita";
    EXPECT_EQ(UpdateRecord(mine, buffer, true), update_result::Written);
    EXPECT_EQ(fromRecord<Cadmov1>(*(*other)->get(Cadmov1::table(), buffer.position)).complemento,
              "refeita");

    // Not from a form: warning 15 with its changed-by-another-station text.
    Record touched = *(*other)->get(Cadmov1::table(), buffer.position);
    ASSERT_TRUE((*other)->put(touched).ok());
    buffer.complemento = "outra";
    EXPECT_EQ(UpdateRecord(mine, buffer, false), update_result::ChangedByAnotherStation);
    EXPECT_EQ(box.shown.back().text, "Este registro foi alterado por outra estação.");

    // A record another station deleted: delete fails with warning 17, update with warning 15.
    ASSERT_TRUE((*other)->remove(*toRecord(buffer)).ok());
    // DeleteRecord returns 1 when it fails and 0 when it succeeds.
    EXPECT_EQ(DeleteRecord(mine, buffer), 1);
    EXPECT_EQ(box.shown.back().caption, "Erro de Operação de Exclusão");
    // The record is gone, so the update cannot detect a change. It fails with warning 15 quoting
    // "Registro não encontrado".
    EXPECT_EQ(UpdateRecord(mine, buffer, true), update_result::Failed);
    EXPECT_EQ(box.shown.back().caption, "Erro de Operação de Atualização");
    EXPECT_NE(box.shown.back().text.find("Registro não encontrado"), std::string::npos);
    CloseDataFile(mine);
}

// Another connection holds an open transaction. The update cannot start its own, shows warning 34,
// and leaves the stored record as it was.
TEST(UpdateRecord, TransactionLockHeldElsewhereGivesWarning34AndWritesNothing) {
    ScriptedMessages box;
    TempFolder dir;
    DataFile f(files::layouts::tabmov1());
    f.setLocation(dir.path());
    OpenDataFile(f);
    files::Tabmov1 account;
    account.codmov = "001";
    account.descricao = "Vendas";
    Record r = *toRecord(account);
    ASSERT_TRUE(f.db().add(r).ok());

    auto other = store::Database::open(f.path(), files::layouts::tabmov1());
    ASSERT_TRUE((*other)->begin().ok()); // holds the write lock past the 2-second wait
    ASSERT_TRUE(r.set("TAB1:DESCRICAO", std::string("Compras")).ok());
    EXPECT_EQ(UpdateRecord(f, r, true), update_result::Failed);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Erro de Composição de Transação");
    EXPECT_NE(box.shown[0].text.find("update transação em TABMOV1.  Update transação cancelada."),
              std::string::npos);
    (*other)->rollback();
    // After the other side rolls back, the stored description is still "Vendas", so the failed
    // update wrote nothing.
    EXPECT_EQ(fromRecord<files::Tabmov1>(*f.db().get(files::Tabmov1::table(), r.position)).descricao,
              "Vendas");
    // With the lock released, the delete succeeds and the table is left empty.
    EXPECT_EQ(DeleteRecord(f, r), 0);
    EXPECT_EQ(*f.db().count(files::Tabmov1::table()), 0);
    CloseDataFile(f);
}

// A folder the program cannot keep files in is found before anything is written there: one that
// refuses new files, one that is missing, and one whose writes stop short (a file size limit
// stands in for a full disk). Nothing is left behind.
TEST(FolderWriteRefusal, NamesWhyAFolderCannotTakeTheFiles) {
    TempFolder dir;
    // A writable folder gives no refusal. A missing one gives the reason text with its number in
    // parentheses.
    EXPECT_EQ(folderWriteRefusal(dir.path()), std::nullopt);
    EXPECT_EQ(folderWriteRefusal(dir.file("nada")), "Caminho não encontrado (2)");

    // The saved limit is put back straight after the call and before any expectation. This keeps
    // the rest of the test run from writing under the 16 KiB cap.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A 16 KiB file size cap makes the check's writes stop short.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto cutShort = folderWriteRefusal(dir.path());
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(cutShort, "Arquivo grande demais (27)");
    // The folder is still empty after all three checks, so the check removes whatever it wrote.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A data folder is refused while a restore of it has not ended: its mark, beside the folder,
// says "em andamento". A restore that ended or was undone, a folder of another name, and a
// folder named with a trailing separator are told apart.
TEST(RestoreRefusal, TellsAFolderWhoseRestoreHasNotEnded) {
    struct Case {
        const char* aside;      // the folder beside DADOS holding a mark, or none
        const char* state;      // the mark's first line
        bool refused;
    };
    // No mark at all; a mark that is "em andamento"; marks that ended ("concluida") or were undone
    // ("desfeita"); and a running mark beside a folder of another name. Only the second is
    // refused.
    const Case cases[] = {
        {nullptr, nullptr, false},
        {"DADOS_antes_da_restauracao_20260101-000000", "em andamento", true},
        {"DADOS_antes_da_restauracao_20260101-000000", "concluida", false},
        {"DADOS_antes_da_restauracao_20260101-000000", "desfeita", false},
        {"OUTRA_antes_da_restauracao_20260101-000000", "em andamento", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aside ? c.aside : "-") + " " + (c.state ? c.state : "-"));
        TempFolder root;
        const std::string folder = root.file("DADOS");
        std::filesystem::create_directory(folder);
        if (c.aside) {
            std::filesystem::create_directory(root.file(c.aside));
            // The state goes on the mark's first line. A second line names a file set aside, which
            // the check must read past.
            std::ofstream(root.file(c.aside) + "/RESTAURACAO.TXT")
                << c.state << "\naside CADMOV1.sld\n";
        }
        // The same folder is named with and without a trailing "/", and both must give the same
        // answer.
        for (const std::string& named : {folder, folder + "/"}) {
            auto refusal = restore_mark::restoreRefusal(named);
            EXPECT_EQ(refusal.has_value(), c.refused) << named;
            if (!refusal) continue;
            // The message starts with the folder's canonical path, so the trailing separator does
            // not show in it. The message also tells the user which program to run.
            EXPECT_EQ(refusal->rfind("Uma restauração de backup está em andamento nesta pasta de "
                                     "dados (" +
                                         std::filesystem::weakly_canonical(folder).string() + ")",
                                     0),
                      0u)
                << *refusal;
            EXPECT_NE(refusal->find("execute o duplix"), std::string::npos) << *refusal;
        }
    }
}
