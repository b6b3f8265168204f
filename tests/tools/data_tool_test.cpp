/*
 * Runs the saldora-dados command-line tool as a child process on temporary data folders, and
 * checks its exit status, its printed output and the files it leaves behind. Each test first
 * builds its folder with the tool's own load and lancar commands from CSV text. It then drives one
 * group of commands: dump, check and rebuild, picture and date, relatorio with PDF and e-mail
 * output, exporta, exclui, saldos, administrador. Some tests open the store directly, or start
 * store_worker as a second station, to damage a file, change a field behind the program, or write
 * while a deletion runs. Across these tests, 0 is success, 1 is refused or failed work and 2 is a
 * wrong call.
 */
#include "data/file_routines.h"
#include "data/files.h"
#include "data/store.h"
#include "ledger/mass_deletion.h"
#include "security/security.h"
#include "mailing/mail_fixture.h"
#include "support/child_process.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

using saldora::testing::ChildProcess;
using saldora::testing::TempFolder;

namespace {

// SALDORA_BINARY_DIR is a build-time definition, so every test runs the tool binary from the build
// tree and needs that binary built first.
const std::string kTool = std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados";

// Puts the tool's path in front of the arguments and returns the exit status and the output text
// from ChildProcess::run. Most assertions search that output for a message, not for a whole text.
std::pair<int, std::string> tool(std::vector<std::string> args) {
    args.insert(args.begin(), kTool);
    return ChildProcess::run(args);
}

// The temporary ofstream is destroyed at the end of the statement, so the text is flushed to disk
// before the next tool call reads the file. Any earlier content of the file is replaced.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The eleven CADFIL1 columns in field order. Load takes its first line as the header, and dump
// writes this same line first, so expected dumps start with kHeader.
const std::string kHeader = "FIL1:CODFIL,FIL1:DESCRICAO,FIL1:ENDERECO,FIL1:NUMERO,FIL1:CIDADE,"
                            "FIL1:UF,FIL1:BAIRRO,FIL1:CEP,FIL1:EMAIL,FIL1:TELEFONES,FIL1:SLDATU\n";

} // namespace

// Loads three clients out of key order and checks that dump returns them sorted by code. A
// description holding a comma, and one holding quotes, must survive the trip exactly.
TEST(DataTool, LoadThenDumpGivesTheRecordsBackInKeyOrder) {
    TempFolder dir;
    write(dir.file("in.csv"),
          kHeader +
              "zeta,\"Padaria São João, Ltda\",Rua A,12,Recife,PE,Boa Vista,50000000,z@x.br,"
              "\"(81) 3333-1234\",0\n"
              "Alfa,Açougue \"Boi\",,,,,,,,,12.5\n"
              "beta,Mercado Ávila,,,,,,,,,-0.1\n");
    // The load reports how many records it added. Here that is 3, one for each data row after the
    // header.
    auto [loaded, loadOut] = tool({"load", dir.path(), "CADFIL1", dir.file("in.csv")});
    ASSERT_EQ(loaded, 0) << loadOut;
    EXPECT_NE(loadOut.find("3 registros incluídos em CADFIL1"), std::string::npos);

    // The table is named in lower case here and in upper case in the load, so the tool matches the
    // file name either way.
    auto [dumped, csv] = tool({"dump", dir.path(), "cadfil1"});
    ASSERT_EQ(dumped, 0) << csv;
    // On output, a field is quoted only when it holds a comma or a quote, and inner quotes are
    // doubled. The telephone was quoted on input, but it has no comma, so it comes back bare.
    EXPECT_EQ(csv, kHeader +
                       "Alfa,\"Açougue \"\"Boi\"\"\",,,,,,,,,12.5\n"
                       "beta,Mercado Ávila,,,,,,,,,-0.1\n"
                       "zeta,\"Padaria São João, Ltda\",Rua A,12,Recife,PE,Boa Vista,50000000,"
                       "z@x.br,(81) 3333-1234,0\n");
    // --key picks the index the dump follows. By description, "Açougue" sorts before "Mercado"
    // even though its code "Alfa" is not the first by every rule.
    auto [byName, csv2] = tool({"dump", dir.path(), "CADFIL1", "--key", "FIL1:KEY_DESCRICAO"});
    ASSERT_EQ(byName, 0);
    EXPECT_LT(csv2.find("Açougue"), csv2.find("Mercado"));

    // The dump loads into an empty folder as it stands.
    TempFolder copy;
    // The dump is loaded back into a second, empty folder, and its own dump must equal the first
    // byte for byte.
    write(copy.file("dump.csv"), csv);
    EXPECT_EQ(tool({"load", copy.path(), "CADFIL1", copy.file("dump.csv")}).first, 0);
    // An identical second dump shows that dump and load agree on quoting, number form and order.
    EXPECT_EQ(tool({"dump", copy.path(), "CADFIL1"}).second, csv);
}

TEST(DataTool, BadRowsAreReportedByLineAndNothingIsWritten) {
    TempFolder dir;
    // A first, good load puts client A on file. It is the baseline the failed loads must leave
    // unchanged.
    write(dir.file("ok.csv"), kHeader + "A,Primeiro,,,,,,,,,0\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("ok.csv")}).first, 0);

    write(dir.file("bad.csv"),
          kHeader + "B,Segundo,,,,,,,,,0\n"
                    "C,Nome de trinta e um caracteres!,,,,,,,,,0\n"
                    "D,Quarto,,,,,,,,,dez\n"
                    "E,Quinto,,,,\n"
                    "F,Preço ≥ 10,,,,,,,,,0\n");
    // Every bad row is reported in one run, not just the first, and the run as a whole exits with
    // 1.
    auto [code, out] = tool({"load", dir.path(), "CADFIL1", dir.file("bad.csv")});
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("Linha 3: FIL1:DESCRICAO: texto de 31 caracteres; o campo aceita 30."),
              std::string::npos) << out;
    EXPECT_NE(out.find("Linha 4: FIL1:SLDATU"), std::string::npos) << out;
    // "E,Quinto,,,," has five commas, so it splits into 6 fields, against the 11 that CADFIL1 has.
    EXPECT_NE(out.find("Linha 5: 6 campos; CADFIL1 tem 11."), std::string::npos) << out;
    // The description refuses the "≥" character and names it in the message.
    EXPECT_NE(out.find("Linha 6: FIL1:DESCRICAO: O caractere \"≥\""), std::string::npos) << out;
    EXPECT_EQ(out.find("Linha 2"), std::string::npos) << out;

    // A duplicate key found while writing also leaves the file as it was.
    write(dir.file("dup.csv"), kHeader + "G,Sétimo,,,,,,,,,0\na,Outro,,,,,,,,,0\n");
    auto [dupCode, dupOut] = tool({"load", dir.path(), "CADFIL1", dir.file("dup.csv")});
    EXPECT_EQ(dupCode, 1);
    EXPECT_NE(dupOut.find("Linha 3: Chave duplicada: FIL1:KEY_CADFIL"), std::string::npos) << dupOut;
    auto [_, dump] = tool({"dump", dir.path(), "CADFIL1"});
    // The file holds only the baseline client. Neither G nor the duplicate is in it.
    EXPECT_EQ(dump, kHeader + "A,Primeiro,,,,,,,,,0\n");
}

// Each file holds one bad row (after a good one); the tool names its line once and writes nothing.
TEST(DataTool, LoadRefusesImpossibleDatesControlCharactersAndBrokenQuotes) {
    const std::string head = "MOV1:CODFIL,MOV1:DTALANC,MOV1:CODMOV,MOV1:COMPLEMENTO,MOV1:VLRCR,"
                             "MOV1:VLRDB,MOV1:SALDOATUAL,MOV1:FLAGSALDO\n";
    // Date 81413 is a valid day number; the date test shows it as 22/11/2023.
    const std::string good = "A,81413,001,x,1.00,0,0,\n";
    struct Case {
        std::string row, message;
    };
    // The dates -5, 2147483647 and 3 are all out of range; day 4 is 01/01/1801 in the date test,
    // so 3 falls just below the lowest day. std::string is needed to build the NUL case, because a
    // string literal would end at the NUL. The newline is inside quotes, which CSV allows, but the
    // field still refuses it as a control character.
    const Case cases[] = {
        {"A,-5,001,x,1.00,0,0,\n", "Linha 3: MOV1:DTALANC: data fora do intervalo"},
        {"A,2147483647,001,x,1.00,0,0,\n", "Linha 3: MOV1:DTALANC: data fora do intervalo"},
        {"A,3,001,x,1.00,0,0,\n", "Linha 3: MOV1:DTALANC: data fora do intervalo"},
        {std::string("A,81413,001,x") + '\0' + "y,1.00,0,0,\n",
         "Linha 3: MOV1:COMPLEMENTO: caractere de controle (código 0)"},
        {"A,81413,001,\"x\ny\",1.00,0,0,\n",
         "Linha 3: MOV1:COMPLEMENTO: caractere de controle (código 10)"},
        {"A\x1b,81413,001,x,1.00,0,0,\n",
         "Linha 3: MOV1:CODFIL: caractere de controle (código 27)"},
        {"A,81413,001,\"sem fim,1.00,0,0,\n", "Linha 3: aspas sem fechamento."},
    };
    // Each case gets a fresh folder, so CADMOV1.sld cannot be there beforehand.
    for (const auto& c : cases) {
        TempFolder dir;
        write(dir.file("m.csv"), head + good + c.row);
        auto [code, out] = tool({"load", dir.path(), "CADMOV1", dir.file("m.csv")});
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // The row's line is named once; a message must not come out as "Linha 3: Linha ...".
        EXPECT_EQ(out.find("Linha 3: Linha"), std::string::npos) << out;
        EXPECT_NE(out.find("Nada foi gravado em CADMOV1."), std::string::npos) << out;
        // A refused load creates no file at all, not even an empty CADMOV1.
        EXPECT_FALSE(std::filesystem::exists(dir.file("CADMOV1.sld"))) << out;
    }
}

// A UTF-8 file saved with a byte-order mark reads as without one, for load and lancar alike.
TEST(DataTool, AByteOrderMarkIsNoPartOfTheFirstField) {
    // The mark is put before the header of the two loads and before the first row of the lancar
    // file, which has no header.
    TempFolder dir;
    // The three bytes of the UTF-8 byte-order mark.
    const std::string mark = "\xEF\xBB\xBF";
    write(dir.file("clientes.csv"), mark + kHeader + "ALFA,Padaria Alfa,,,,,,,,,0\n");
    // TABMOV1 rows give the account code, its description and its kind; "+" is the kind of a
    // credit account.
    write(dir.file("contas.csv"), mark + "TAB1:CODMOV,TAB1:DESCRICAO,TAB1:CRDB\n001,Vendas,+\n");
    auto [clients, clientsOut] = tool({"load", dir.path(), "CADFIL1", dir.file("clientes.csv")});
    ASSERT_EQ(clients, 0) << clientsOut;
    ASSERT_EQ(tool({"load", dir.path(), "TABMOV1", dir.file("contas.csv")}).first, 0);
    // A lancar row has no header and gives client, date (dd/mm/yyyy), account, complement, credit
    // and debit. A credit with a decimal comma is quoted so that it stays one field.
    write(dir.file("lanc.csv"), mark + "ALFA,10/03/2026,001,Depósito,\"100,00\",\n");
    auto [posted, out] = tool({"lancar", dir.path(), dir.file("lanc.csv")});
    // With the mark read as part of the first field, the client would not be "ALFA" and the
    // posting would be refused.
    EXPECT_EQ(posted, 0) << out;
    EXPECT_NE(out.find("1 lançamento(s) incluído(s); 0 linha(s) recusada(s)."), std::string::npos)
        << out;
}

// Check reports each data file as ok with its record count, as absent or as damaged, and exits 1
// on damage. Rebuild mends a lost key.
TEST(DataTool, CheckFindsDamageAndRebuildMendsIt) {
    TempFolder dir;
    write(dir.file("m.csv"),
          "MOV1:CODFIL,MOV1:DTALANC,MOV1:CODMOV,MOV1:COMPLEMENTO,MOV1:VLRCR,MOV1:VLRDB,"
          "MOV1:SALDOATUAL,MOV1:FLAGSALDO\nA,81413,001,x,1.00,0,0,\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADMOV1", dir.file("m.csv")}).first, 0);
    // Only CADMOV1 exists, so the other files show as "ausente" and the exit is still 0.
    auto [sound, soundOut] = tool({"check", dir.path()});
    EXPECT_EQ(sound, 0) << soundOut;
    EXPECT_NE(soundOut.find("CADMOV1: ok (1 registros)"), std::string::npos) << soundOut;
    EXPECT_NE(soundOut.find("CADFIL1: ausente"), std::string::npos);
    {
        // The block closes this direct connection at its end, before the tool opens the file
        // again.
        auto db = saldora::store::Database::open(dir.file("CADMOV1.sld"),
                                                 saldora::files::layouts::cadmov1());
        ASSERT_TRUE(db.ok());
        // Dropping the index leaves every record readable but a key missing, which check must
        // count as damage.
        sqlite3_exec((*db)->handle(), "DROP INDEX \"MOV1:KEY_CADMOV\"", nullptr, nullptr, nullptr);
    }
    // Exit 1 with "danificado" once a key is missing.
    auto [damaged, damagedOut] = tool({"check", dir.path()});
    EXPECT_EQ(damaged, 1);
    EXPECT_NE(damagedOut.find("CADMOV1: danificado"), std::string::npos) << damagedOut;
    // Rebuild puts the key back, and a second check is sound again.
    auto [rebuilt, rebuiltOut] = tool({"rebuild", dir.path(), "CADMOV1"});
    EXPECT_EQ(rebuilt, 0) << rebuiltOut;
    EXPECT_EQ(tool({"check", dir.path()}).first, 0);

    // A foreign file, and an empty one, are damage: only a missing file is "ausente".
    write(dir.file("TABMOV1.sld"), std::string(4096, 'q'));
    // An empty file gets its own reason in the message: empty or without tables.
    write(dir.file("CADFIL1.sld"), "");
    auto [foreign, foreignOut] = tool({"check", dir.path()});
    EXPECT_EQ(foreign, 1);
    EXPECT_NE(foreignOut.find("TABMOV1: danificado: não pode ser aberto"), std::string::npos)
        << foreignOut;
    EXPECT_NE(
        foreignOut.find("CADFIL1: danificado: não pode ser aberto: Arquivo de dados inválido: o "
                        "arquivo está vazio ou não tem tabelas"),
        std::string::npos)
        << foreignOut;
}

namespace {

// The same eight CADMOV1 columns as in the loading test, shared by the tests below.
const std::string kPostingsHeader =
    "MOV1:CODFIL,MOV1:DTALANC,MOV1:CODMOV,MOV1:COMPLEMENTO,MOV1:VLRCR,"
    "MOV1:VLRDB,MOV1:SALDOATUAL,MOV1:FLAGSALDO\n";

// Reads the whole file in binary, with nothing converted, so that damaged bytes and encrypted
// headers can be compared exactly.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// How the engine reads a CADMOV1: a scan of the table itself, its first and last records, and
// whether its full check finds it sound.
struct Reading {
    // Each flag only says whether its query ran without an error; no result rows are read.
    bool scan, ends, sound;
};
Reading reading(const std::string& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw, saldora::store::keyPragma().c_str(), nullptr, nullptr, nullptr);
    auto runs = [&](const char* sql) {
        return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // max over the whole column reads every row, so the scan fails when any page of the table is
    // damaged.
    const bool scan = runs("SELECT max(length(\"COMPLEMENTO\")) FROM \"CADMOV1\"");
    // Positions 1 and 2000 are the first and last of the 2000 rows the test loads. They are
    // reached by position, without a full scan.
    const bool ends =
        runs("SELECT \"COMPLEMENTO\" FROM \"CADMOV1\" WHERE \"_position\" IN (1, 2000)");
    std::string verdict;
    // integrity_check can return several rows; they are joined into one text, so the verdict is
    // "ok" only when the single row is ok.
    sqlite3_exec(
        raw, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &verdict, nullptr);
    sqlite3_close(raw);
    // The connection is closed before the tool runs on the same file.
    return {scan, ends, verdict == "ok"};
}

} // namespace

// A real file with one damaged page, found by trying page after page: a page of the postings
// themselves, and a page of a key only.
TEST(DataTool, RebuildSalvagesTheReadableRecordsOrRebuildsTheKeysOfADamagedFile) {
    // 2000 postings give a file of many pages. Complements carry the row number, so every record
    // differs.
    TempFolder book;
    std::string rows = kPostingsHeader;
    for (int i = 1; i <= 2000; ++i)
        rows += "C" + std::to_string(i % 20) + "," + std::to_string(81413 + i) +
                ",001,Lançamento " + std::to_string(i) + ",1.00,0,0,\n";
    write(book.file("m.csv"), rows);
    ASSERT_EQ(tool({"load", book.path(), "CADMOV1", book.file("m.csv")}).first, 0);
    const std::string whole = bytesOf(book.file("CADMOV1.sld"));
    // The page count assumes pages of 4096 bytes; damaged offsets are computed from it.
    const size_t pages = whole.size() / 4096;

    // The first pass damages a leaf of the table itself. The second damages a page that the table
    // scan does not read.
    for (bool tablePage : {true, false}) {
        SCOPED_TRACE(tablePage ? "página da tabela" : "página de uma chave");
        TempFolder dir;
        bool found = false;
        std::string damaged;
        // The search starts at page index 3 and stops before the last page, so the first pages of
        // the file are never damaged.
        for (size_t page = 3; page + 1 < pages && !found; ++page) {
            damaged = whole;
            // 64 bytes from offset 1000 of the page are flipped with XOR 0x5A; every flipped byte
            // changes.
            for (size_t i = 0; i < 64; ++i)
                damaged[page * 4096 + 1000 + i] ^= 0x5A;
            write(dir.file("CADMOV1.sld"), damaged);
            // A damaged leaf of the table (not its root, which leaves nothing to find records
            // by), or a page of a key alone.
            const Reading r = reading(dir.file("CADMOV1.sld"));
            // Table pass: the file is unsound and the scan fails, but both ends still read, so the
            // root and the pages of rows 1 and 2000 are intact. Key pass: the file is unsound, but
            // the table scan succeeds.
            found = !r.sound && (tablePage ? !r.scan && r.ends : r.scan);
        }
        ASSERT_TRUE(found);

        // Only table damage gets the "páginas danificadas" wording; key damage just says
        // "danificado".
        auto [checked, checkOut] = tool({"check", dir.path()});
        EXPECT_EQ(checked, 1) << checkOut;
        EXPECT_NE(checkOut.find(tablePage ? "CADMOV1: danificado: páginas danificadas"
                                          : "CADMOV1: danificado"),
                  std::string::npos)
            << checkOut;
        // The engine's English error words must never reach the tool's output.
        for (const char* english : {"malformed", "database", "error", "Page", "index"})
            EXPECT_EQ(checkOut.find(english), std::string::npos) << checkOut;

        // Table pass: rebuild exits 1, saves what it can read and reports the rest as lost. Key
        // pass: all 2000 records are intact, so the rebuild exits 0.
        auto [rebuilt, out] = tool({"rebuild", dir.path(), "CADMOV1"});
        long saved = 0, lost = 0;
        if (tablePage) {
            EXPECT_EQ(rebuilt, 1) << out;
            std::smatch m;
            // "pelo menos" is optional, so the lost count may be a lower bound. Groups 1 and 3 are
            // the saved and lost counts.
            const std::regex told("CADMOV1: danificado; (\\d+) registro\\(s\\) recuperado\\(s\\), "
                                  "(pelo menos )?(\\d+) não puderam ser lidos");
            ASSERT_TRUE(std::regex_search(out, m, told)) << out;
            saved = std::stol(m[1]);
            lost = std::stol(m[3]);
            EXPECT_GT(lost, 0);
            // Saved plus lost must account for all 2000 rows loaded.
            EXPECT_EQ(saved + lost, 2000);
            // The damaged file is set aside under a name starting with CADMOV1.sld.danificado-.
            EXPECT_NE(out.find("guardado como CADMOV1.sld.danificado-"), std::string::npos) << out;
            int aside = 0;
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                if (e.path().filename().string().rfind("CADMOV1.sld.danificado-", 0) == 0) {
                    ++aside;
                    // Exactly one file is set aside, and it is byte for byte the damaged file
                    // written for this pass.
                    EXPECT_TRUE(bytesOf(e.path()) == damaged);
                }
            EXPECT_EQ(aside, 1);
        } else {
            EXPECT_EQ(rebuilt, 0) << out;
            saved = 2000;
        }
        // The file in its place is sound, encrypted like the others, and holds what was saved.
        auto [after, afterOut] = tool({"check", dir.path()});
        EXPECT_EQ(after, 0) << afterOut;
        EXPECT_NE(afterOut.find("CADMOV1: ok (" + std::to_string(saved) + " registros)"),
                  std::string::npos)
            << afterOut;
        // A plain SQLite file begins with "SQLite format"; the rebuilt file must not, so it is
        // encrypted like the others.
        EXPECT_NE(bytesOf(dir.file("CADMOV1.sld")).substr(0, 13), "SQLite format");
        auto [dumped, dump] = tool({"dump", dir.path(), "CADMOV1"});
        EXPECT_EQ(dumped, 0);
        // Dump lines are one header plus one line for each record, so the count is saved + 1.
        EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), saved + 1);
    }
}

// The way back in when SEGURANCA is gone or damaged in a folder with data: the password comes twice
// from standard input (a script's pipe here), and the login works afterwards.
TEST(DataTool, AdministratorIsCreatedWithThePasswordTypedTwice) {
    // A posting file makes this a folder with data. SEGURANCA is then emptied, which the tool
    // treats as damaged.
    TempFolder dir;
    write(dir.file("m.csv"), kPostingsHeader + "A,81413,001,x,1.00,0,0,\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADMOV1", dir.file("m.csv")}).first, 0);
    // An empty SEGURANCA.sld is what the refused cases must leave untouched: size 0.
    write(dir.file("SEGURANCA.sld"), ""); // emptied
    // The shell is needed to redirect standard input from a file. $0 to $3 are the tool, the
    // folder, the login and the input file, and the name "Chefe" is passed as it stands.
    auto administrator = [&](const std::string& input, const std::string& login) {
        write(dir.file("senha.txt"), input);
        return ChildProcess::run({"/bin/sh", "-c",
                                  "exec \"$0\" administrador \"$1\" \"$2\" Chefe < \"$3\"", kTool,
                                  dir.path(), login, dir.file("senha.txt")});
    };
    struct Case {
        std::string input;
        int code;
        std::string message;
    };
    // Refused inputs: two different lines, a single line, blank lines, and a password of 13
    // characters when 12 is the maximum.
    const Case refused[] = {
        {"abc\nabd\n", 1, "não conferem"},
        {"abc\n", 1, "duas linhas"},
        {"\n\n", 1, "A senha não pode ficar em branco."},
        {"1234567890123\n1234567890123\n", 1, "no máximo 12"},
    };
    for (const auto& c : refused) {
        auto [code, out] = administrator(c.input, "chefe");
        EXPECT_EQ(code, c.code) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        // After each refusal SEGURANCA still has size 0, so nothing was written.
        EXPECT_EQ(std::filesystem::file_size(dir.file("SEGURANCA.sld")), 0u) << out;
    }
    // With two matching lines, the empty SEGURANCA is set aside as damaged and the login is made
    // administrator.
    auto [code, out] = administrator("s3nha forte\ns3nha forte\n", "chefe");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("SEGURANCA estava danificado; foi guardado como SEGURANCA.sld.danificado-"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("O usuário chefe é administrador, com a nova senha."), std::string::npos)
        << out;

    // ScriptedMessages installs itself as the message service for its lifetime. Any message
    // Security shows is recorded and answered with the default button, not shown in a window.
    saldora::testing::ScriptedMessages box;
    saldora::security::Security s;
    s.setDataFolder(dir.path());
    // An unknown login is refused, so the fresh SEGURANCA holds only the new administrator.
    EXPECT_FALSE(s.login("ZUK", "ZUK").ok());
    // The login was made as "chefe" and is used here as "CHEFE"; the password must be the one
    // piped in.
    auto h = s.login("CHEFE", "s3nha forte");
    ASSERT_TRUE(h.ok());
    EXPECT_TRUE(*s.isAdministrator(*h));
}

// picture formats or parses a value with a mask; date converts between a day number and dd/mm/yyyy
// either way.
TEST(DataTool, PicturesDatesAndWrongCalls) {
    struct Case { std::vector<std::string> args; int code; std::string out; };
    // "@n-14.`2" gives width 14 with a thousands dot and two decimals: -1234567.5 becomes "
    // -1.234.567,50" (1 blank + 13) and 0 becomes 10 blanks + "0,00". 31/02 does not parse and
    // exits 1; "@x" exits 1; day 3 exits 1; calls without the needed arguments exit 2 with the
    // usage text.
    const Case cases[] = {
        {{"picture", "@n-14.`2", "-1234567.5", "0"}, 0, "\" -1.234.567,50\"\n\"          0,00\"\n"},
        {{"picture", "@P#####-###P", "01310100"}, 0, "\"01310-100\"\n"},
        {{"picture", "--parse", "@n-14.`2", "1.234,56"}, 0, "\"1234.56\"\n"},
        {{"picture", "--parse", "@d06", "31/02/2024"}, 1, ""},
        {{"picture", "@x", "1"}, 1, ""},
        {{"date", "81413"}, 0, "81413 = 22/11/2023 (quarta-feira)\n"},
        {{"date", "01/01/1801"}, 0, "4 = 01/01/1801 (quinta-feira)\n"},
        {{"date", "3"}, 1, ""},
        {{}, 2, "uso:"},
        {{"dump", "/tmp"}, 2, "uso:"},
        {{"desconhecido", "x"}, 2, "uso:"},
    };
    for (const auto& c : cases) {
        auto [code, out] = tool(c.args);
        EXPECT_EQ(code, c.code) << out;
        // A success must print exactly the expected text. A failure is checked only for a
        // fragment, and only when one is given.
        if (c.code == 0) {
            EXPECT_EQ(out, c.out);
        } else if (!c.out.empty()) {
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
        }
    }
}

// Lancar posts each row through the posting rules, and check validates the day balances it writes.
TEST(DataTool, PostsAFileOfPostingsAndCheckReportsDayBalancesThatDoNotFollow) {
    TempFolder dir;
    write(dir.file("clientes.csv"), kHeader + "ALFA,Padaria Alfa,,,,,,,,,0\n");
    write(dir.file("outro.csv"), kHeader + "Beta,Bar Beta,,,,,,,,,0\n");
    write(dir.file("contas.csv"), "TAB1:CODMOV,TAB1:DESCRICAO,TAB1:CRDB\n001,Vendas,+\n002,Compras,-\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("clientes.csv")}).first, 0);
    ASSERT_EQ(tool({"load", dir.path(), "TABMOV1", dir.file("contas.csv")}).first, 0);
    write(dir.file("extrato.csv"), "ALFA,10/03/2026,001,Depósito,\"100,00\",\n"
                                   "ALFA,12/03/2026,002,Cheque 15,,30.00\n"
                                   "ALFA,11/03/2026,001,Atrasado,5,\n");
    auto [posted, out] = tool({"lancar", dir.path(), dir.file("extrato.csv")});
    // One refused row makes the exit 1 even though two rows were posted.
    EXPECT_EQ(posted, 1) << out; // a refused row
    EXPECT_NE(out.find("Linha 3: Já existe lançamento posterior (12/03/2026) a data selecionada."),
              std::string::npos) << out;
    EXPECT_NE(out.find("2 lançamento(s) incluído(s); 1 linha(s) recusada(s)."), std::string::npos);

    // Codes 82252 and 82254 are 10/03 and 12/03. The 999 rows flagged S are day balances: 100,00,
    // then 100,00 - 30,00 = 70,00, because account 002 is a debit ("-").
    auto [dumped, csv] = tool({"dump", dir.path(), "CADMOV1", "--key", "MOV1:KEY_CADMOV_1"});
    ASSERT_EQ(dumped, 0);
    EXPECT_EQ(csv, "MOV1:CODFIL,MOV1:DTALANC,MOV1:CODMOV,MOV1:COMPLEMENTO,MOV1:VLRCR,MOV1:VLRDB,"
                   "MOV1:SALDOATUAL,MOV1:FLAGSALDO\n"
                   "ALFA,82252,001,Depósito,100.00,0.00,0.00,\n"
                   "ALFA,82254,002,Cheque 15,0.00,30.00,0.00,\n"
                   "ALFA,82252,999,,0.00,0.00,100.00,S\n"
                   "ALFA,82254,999,,0.00,0.00,70.00,S\n");
    // Freshly posted balances follow and the code is upper case, so neither warning may appear.
    auto [sound, report] = tool({"check", dir.path()});
    EXPECT_EQ(sound, 0) << report;
    EXPECT_EQ(report.find("saldo do dia"), std::string::npos) << report;
    EXPECT_EQ(report.find("minúsculas"), std::string::npos) << report;

    // A day balance changed behind the program's back is reported, and is no damage.
    ChildProcess::run({std::string(SALDORA_BINARY_DIR) + "/tests/store_worker", "set", dir.path(),
                       "CADMOV1", "2", "MOV1:SALDOATUAL", "90.00"});
    // store_worker set rewrote position 2, the 10/03 balance, to 90.00. Check still exits 0 but
    // lists the mismatch.
    auto [still, changed] = tool({"check", dir.path()});
    EXPECT_EQ(still, 0) << changed;
    EXPECT_NE(changed.find("saldo do dia: ALFA 10/03/2026: gravado 90,00, segundo os lançamentos "
                           "100,00"), std::string::npos) << changed;
    // Check works each date from the balance stored the day before: 90,00 - 30,00 = 60,00 against
    // the stored 70,00.
    EXPECT_NE(changed.find("saldo do dia: ALFA 12/03/2026: gravado 70,00, segundo os lançamentos "
                           "60,00"), std::string::npos) << changed;

    // A client code brought in with lower-case letters is pointed out.
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("outro.csv")}).first, 0);
    auto [lower, lowerOut] = tool({"check", dir.path()});
    EXPECT_EQ(lower, 0);
    EXPECT_NE(lowerOut.find("código com minúsculas: Beta"), std::string::npos) << lowerOut;
}

// relatorio saldora writes a statement; the output file's extension decides what kind of file is
// written.
TEST(DataTool, TheStatementRunsBothPassesAndWritesTheFileItsExtensionNames) {
    TempFolder dir;
    write(dir.file("clientes.csv"), kHeader + "ALFA,Padaria Alfa,,,,,,,,,0\nBETA,Bar Beta,,,,,,,,,0\n");
    write(dir.file("contas.csv"), "TAB1:CODMOV,TAB1:DESCRICAO,TAB1:CRDB\n001,Vendas,+\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("clientes.csv")}).first, 0);
    ASSERT_EQ(tool({"load", dir.path(), "TABMOV1", dir.file("contas.csv")}).first, 0);
    // ALFA posts only on 02/03 and BETA on 10/03, so on 10/03 ALFA has only a carried balance.
    write(dir.file("mov.csv"), "ALFA,02/03/2026,001,Nota 1,\"250,00\",\n"
                               "BETA,10/03/2026,001,Nota 2,\"75,50\",\n");
    ASSERT_EQ(tool({"lancar", dir.path(), dir.file("mov.csv")}).first, 0);

    // March 10th: ALFA has no postings that day, so its balance is carried to the day.
    auto [code, out] = tool({"relatorio", dir.path(), "saldora", "--data-de", "10/03/2026",
                             "--data-ate", "10/03/2026", "--usuario", "Operador",
                             "--saida", dir.file("extrato.txt")});
    ASSERT_EQ(code, 0) << out;
    std::ifstream in(dir.file("extrato.txt"));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const char* expected : {"Padaria Alfa", "Saldo nesta data", "250,00", "Bar Beta", "75,50",
                                 "Operador", "Página:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    auto [dumped, csv] = tool({"dump", dir.path(), "CADMOV1", "--key", "MOV1:KEY_CADMOV"});
    // 82244 is 02/03 and 82252 is 10/03. The report also stored ALFA's 250,00 as a day balance for
    // 10/03, so it writes to CADMOV1.
    EXPECT_NE(csv.find("ALFA,82244,999,,0.00,0.00,250.00,S"), std::string::npos) << csv;
    EXPECT_NE(csv.find("ALFA,82252,999,,0.00,0.00,250.00,S"), std::string::npos) << csv;

    // One PDF per client and a line each; ALFA, without postings that day, left out on request.
    const std::string folder = dir.file("extratos");
    // --por-cliente writes one file for each client into the folder and prints one tab-separated
    // line each: code, name, balance, a count, and the file or "(omitido)".
    auto [split, lines] = tool({"relatorio", dir.path(), "saldora", "--data-de", "10/03/2026",
                                "--data-ate", "10/03/2026", "--por-cliente", folder,
                                "--omite-sem-lancamentos"});
    ASSERT_EQ(split, 0) << lines;
    const std::string beta = folder + "/RelatorioSaldora_BETA_10-03-2026_10-03-2026.pdf";
    // ALFA has no posting on 10/03, so with --omite-sem-lancamentos it gets no file.
    EXPECT_NE(lines.find("ALFA\tPadaria Alfa\t250,00\t1\t(omitido)\n"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("BETA\tBar Beta\t75,50\t1\t" + beta + "\n"), std::string::npos) << lines;
    EXPECT_TRUE(std::filesystem::exists(beta));
    // BETA's PDF is the only file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    // Its switches go with the cut per client only.
    EXPECT_EQ(tool({"relatorio", dir.path(), "saldora", "--omite-saldo-zero", "--saida",
                    dir.file("x.pdf")}).first, 2);

    // Nothing in the selection: the note, no file.
    auto [none, note] = tool({"relatorio", dir.path(), "saldora", "--cliente-de", "ZETA",
                              "--saida", dir.file("nada.pdf")});
    EXPECT_EQ(none, 1);
    EXPECT_NE(note.find("Nada a Imprimir."), std::string::npos) << note;
    // Selecting clients from "ZETA" on leaves nothing, since ALFA and BETA sort before it. The
    // tool exits 1 with the note, and creates no file.
    EXPECT_FALSE(std::ifstream(dir.file("nada.pdf")).good());
    // A wrong date is a wrong call.
    EXPECT_EQ(tool({"relatorio", dir.path(), "saldora", "--data-de", "31/02/2026", "--saida",
                    dir.file("x.pdf")}).first, 2);
}

// --enviar mails each client's PDF, remembers what was sent, and skips it next time unless
// --reenviar is given.
TEST(DataTool, EachClientsStatementIsSentByEmailOnceUnlessSentAgainOnPurpose) {
    // The test SMTP server refuses BETA's address, so one client with an address still fails to
    // send.
    saldora::testing::SmtpServer server({"--recusa", "beta@exemplo.com.br"});
    ASSERT_GT(server.port, 0);
    // EXTRATOS.INI is written by a relative path below, so it lands in this process's current
    // folder, where the tool looks for it.
    saldora::testing::WorkFolder program; // EXTRATOS.INI and the record of what was sent
    TempFolder dir;
    write(dir.file("clientes.csv"), kHeader + "ALFA,Padaria Alfa,,,,,,,alfa@exemplo.com.br,,0\n"
                                              "BETA,Bar Beta,,,,,,,beta@exemplo.com.br,,0\n"
                                              "GAMA,Gama Ltda,,,,,,,,,0\n");
    write(dir.file("contas.csv"), "TAB1:CODMOV,TAB1:DESCRICAO,TAB1:CRDB\n001,Vendas,+\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("clientes.csv")}).first, 0);
    ASSERT_EQ(tool({"load", dir.path(), "TABMOV1", dir.file("contas.csv")}).first, 0);
    write(dir.file("mov.csv"), "ALFA,02/03/2026,001,Nota 1,\"250,00\",\n"
                               "BETA,10/03/2026,001,Nota 2,\"75,50\",\n"
                               "GAMA,11/03/2026,001,Nota 3,\"1,00\",\n");
    ASSERT_EQ(tool({"lancar", dir.path(), dir.file("mov.csv")}).first, 0);
    // The server section points at the local test server's port; the sender goes in the message
    // section.
    write("EXTRATOS.INI", "[Servidor]\nEndereco=127.0.0.1\nPorta=" + std::to_string(server.port) +
                              "\n[Mensagem]\nRemetente=escritorio@exemplo.com.br\n");
    // The whole of March, one PDF for each client under extratos, and sending turned on.
    const std::vector<std::string> send{"relatorio", dir.path(), "saldora", "--data-de",
                                        "01/03/2026", "--data-ate", "31/03/2026", "--por-cliente",
                                        dir.file("extratos"), "--enviar"};

    // ALFA goes; BETA's address is refused and GAMA has none: both listed, and the exit is 1.
    auto [code, out] = tool(send);
    // ALFA is sent. BETA is refused by the server and GAMA has no e-mail; two not sent makes the
    // exit 1.
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("ALFA\tPadaria Alfa\t250,00\t1\t"), std::string::npos) << out;
    EXPECT_NE(out.find("_31-03-2026.pdf\tEnviado\n"), std::string::npos) << out;
    EXPECT_NE(out.find("BETA\tBar Beta\t75,50\t1\t"), std::string::npos) << out;
    EXPECT_NE(out.find("\tNão enviado: cliente sem e-mail\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2 extrato(s) não enviado(s)."), std::string::npos) << out;
    // Only ALFA's message reached the server.
    ASSERT_EQ(server.messageCount(), 1);
    const auto alfa = server.message(1);
    // Entry 1 of the envelope is the recipient, ALFA's address.
    EXPECT_EQ(alfa.envelope().at(1), "alfa@exemplo.com.br");
    EXPECT_EQ(alfa.get("subject.txt"), "Extrato de conta corrente - 01/03/2026 a 31/03/2026");
    EXPECT_NE(alfa.get("body.txt").find("Padaria Alfa"), std::string::npos);
    EXPECT_NE(alfa.get("body.txt").find("Saldo final: 250,00."), std::string::npos);
    EXPECT_EQ(alfa.get("attachment.txt"),
              "application/pdf\nRelatorioSaldora_ALFA_01-03-2026_31-03-2026.pdf\n");
    // The attached PDF must pass qpdf's check.
    EXPECT_EQ(saldora::testing::qpdfCheck(alfa.folder + "/attachment.bin").first, 0);

    // Run again: ALFA is not sent twice; sent again only when asked.
    auto [again, againOut] = tool(send);
    // The second run finds ALFA already sent and does not mail it again, so the count stays at 1.
    EXPECT_EQ(again, 1);
    EXPECT_NE(againOut.find("\tJá enviado\n"), std::string::npos) << againOut;
    EXPECT_EQ(server.messageCount(), 1);
    // The copy swaps --enviar for --reenviar and limits the run to ALFA, so BETA and GAMA are not
    // tried and the exit is 0.
    auto resend = send;
    resend.back() = "--reenviar";
    resend.insert(resend.end(), {"--cliente-de", "ALFA", "--cliente-ate", "ALFA"});
    auto [resent, resentOut] = tool(resend);
    EXPECT_EQ(resent, 0) << resentOut;
    EXPECT_EQ(server.messageCount(), 2);
    // The password never shows, whatever happens.
    write("EXTRATOS.INI", "[Servidor]\nEndereco=127.0.0.1\nPorta=1\nUsuario=u\nSenha=segredo-123\n"
                          "[Mensagem]\nRemetente=escritorio@exemplo.com.br\n");
    // Port 1 with a user and password makes sending fail. The failure is reported, but the
    // password must appear nowhere in the output.
    auto [refused, refusedOut] = tool(resend);
    EXPECT_EQ(refused, 1);
    EXPECT_NE(refusedOut.find("Não enviado:"), std::string::npos) << refusedOut;
    EXPECT_EQ(refusedOut.find("segredo-123"), std::string::npos) << refusedOut;
}

// exporta writes the chosen fields as CSV in the layout the windows writer uses; an unknown field
// or a bad format is a wrong call.
TEST(DataTool, ExportWritesTheRegisterWithTheWindowsWriterAndRefusesAnUnknownField) {
    TempFolder dir;
    write(dir.file("in.csv"), kHeader + "ALFA,\"Açougue \"\"Boi\"\"\",,,,,,,,,1234.5\n"
                                        "BETA,Mercado,,,,,,,,,-3\n");
    // The description holds quotes and "ç", which test quoting and the encoding of the output.
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("in.csv")}).first, 0);

    // A field without "=format" takes its default; the header and the formats as in the window.
    auto [code, out] = tool({"exporta", dir.path(), "--campos",
                             "FIL1:CODFIL,fil1:descricao=S,FIL1:SLDATU=N", "--cabecalho",
                             "--saida", dir.file("saida.csv")});
    // Three lines: the header and the two clients.
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("3 linha(s) em "), std::string::npos) << out;
    std::ifstream in(dir.file("saida.csv"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each header name is quoted and padded to 50 characters: "FIL1:CODFIL" (11) + 39 blanks,
    // "FIL1:DESCRICAO" (14) + 36 blanks.
    const std::string blanks(39, ' ');
    // Lines end in CRLF, and "ç" is the single byte 0xE7. The code takes its default quoted form,
    // padded to 15 ("ALFA" + 11 blanks). S gives quoted, unpadded text, and N gives a bare number.
    // "fil1:descricao" was given in lower case and still matched.
    EXPECT_EQ(text, "\"FIL1:CODFIL" + blanks + "\",\"FIL1:DESCRICAO" + std::string(36, ' ') +
                        "\",\"FIL1:SLDATU" + blanks +
                        "\"\r\n"
                        "\"ALFA           \",\"A\xE7ougue \"\"Boi\"\"\",1234.5\r\n"
                        "\"BETA           \",\"Mercado\",-3\r\n");

    // FIL1:NOME is not a CADFIL1 field, so the call exits 2 and names it.
    auto [unknown, why] = tool({"exporta", dir.path(), "--campos", "FIL1:CODFIL,FIL1:NOME",
                                "--saida", dir.file("x.csv")});
    EXPECT_EQ(unknown, 2);
    EXPECT_NE(why.find("Campo desconhecido: \"FIL1:NOME\""), std::string::npos) << why;
    // A format that does not start with an accepted letter, such as "15", is also a wrong call.
    auto [badFormat, why2] = tool({"exporta", dir.path(), "--campos", "FIL1:CODFIL=15",
                                   "--saida", dir.file("x.csv")});
    EXPECT_EQ(badFormat, 2);
    EXPECT_NE(why2.find("deve começar com"), std::string::npos) << why2;
    // Neither refused export created x.csv.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.csv")));
}

namespace {

// The text of a PDF the tool wrote, after qpdf found it sound.
std::string pdfText(const std::string& pdf) {
    // A failed check or extraction is recorded as a non-fatal failure, and the text is still
    // returned.
    auto [checked, qpdf] = ChildProcess::run({"/usr/bin/qpdf", "--check", pdf});
    EXPECT_EQ(checked, 0) << qpdf;
    // -layout keeps the page's columns, and "-" sends the text to standard output, which becomes
    // the returned string.
    auto [read, text] = ChildProcess::run({"/usr/bin/pdftotext", "-layout", pdf, "-"});
    EXPECT_EQ(read, 0);
    return text;
}

// Two clients and two accounts, postings on three neighbouring days.
void smallBook(TempFolder& dir) {
    // The codes run opposite to the names, with ZZ1 for Açougue and AA9 for Padaria, so a listing
    // by name shows itself. Account 003 has a blank kind.
    write(dir.file("clientes.csv"),
          kHeader + "ZZ1,Açougue Zeta,Rua B,7,Olinda,PE,Centro,53000000,,,0\n"
                    "AA9,Padaria Alfa,Rua A,12,Recife,PE,Boa Vista,50000000,a@x.br,3333-1234,0\n");
    write(dir.file("contas.csv"), "TAB1:CODMOV,TAB1:DESCRICAO,TAB1:CRDB\n001,Vendas,+\n"
                                  "002,Compras,-\n003,Ajuste,\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("clientes.csv")}).first, 0);
    ASSERT_EQ(tool({"load", dir.path(), "TABMOV1", dir.file("contas.csv")}).first, 0);
    // Each client's rows are in date order, so none are refused. 10/03 holds 600,00 + 400,00 in
    // credits and 150,00 + 250,00 in debits; 09/03 and 11/03 hold the amounts that must stay out.
    write(dir.file("mov.csv"), "AA9,09/03/2026,001,Véspera,\"5,00\",\n"
                               "AA9,10/03/2026,001,Nota 1,\"600,00\",\n"
                               "ZZ1,10/03/2026,001,Nota 2,\"400,00\",\n"
                               "AA9,10/03/2026,002,Cheque,,\"150,00\"\n"
                               "ZZ1,10/03/2026,002,Cheque,,\"250,00\"\n"
                               "ZZ1,11/03/2026,002,Seguinte,,\"7,00\"\n");
    // Lancar must accept every row, or the sums below would not hold.
    ASSERT_EQ(tool({"lancar", dir.path(), dir.file("mov.csv")}).first, 0);
}

} // namespace

// The closing for 10/03: credits 1.000,00, debits 400,00, difference 600,00.
TEST(DataTool, TheClosingAndTheListingsToPdf) {
    TempFolder dir;
    smallBook(dir);
    auto [code, out] = tool({"relatorio", dir.path(), "fechamento", "--data", "10/03/2026",
                             "--usuario", "Operador", "--saida", dir.file("fechamento.pdf")});
    ASSERT_EQ(code, 0) << out;
    std::string text = pdfText(dir.file("fechamento.pdf"));
    // 1.000,00 credit and 400,00 debit over two clients; the days around are not counted.
    for (const char* expected : {"FECHAMENTO, DE:", "10/03/2026", "CRÉDITO ANTERIOR:",
                                 "DÉBITO ANTERIOR:", "1.000,00", "400,00", "DIFERENÇA:", "600,00",
                                 "Operador"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // 1.005,00 and 407,00 are the sums the closing would show if 09/03 or 11/03 were counted.
    for (const char* absent : {"5,00 ", "7,00", "1.005,00", "407,00"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;

    // No postings on 01/01/2026: exit 1, "Nada a Imprimir." and no file.
    auto [none, note] = tool({"relatorio", dir.path(), "fechamento", "--data", "01/01/2026",
                              "--saida", dir.file("nada.pdf")});
    EXPECT_EQ(none, 1);
    EXPECT_NE(note.find("Nada a Imprimir."), std::string::npos) << note;
    EXPECT_FALSE(std::ifstream(dir.file("nada.pdf")).good());

    // A file that cannot be written is a failure, said as such.
    auto [unwritable, why] = tool({"relatorio", dir.path(), "filiais", "--saida",
                                   dir.file("sem-pasta/filiais.pdf")});
    // The output folder does not exist, so writing fails, with exit 1 and a message saying so.
    EXPECT_EQ(unwritable, 1);
    EXPECT_NE(why.find("Não foi possível gravar"), std::string::npos) << why;

    ASSERT_EQ(tool({"relatorio", dir.path(), "filiais", "--saida", dir.file("filiais.pdf")}).first,
              0);
    // The listing follows names, so Açougue Zeta comes before Padaria Alfa even though its code
    // ZZ1 sorts after AA9.
    text = pdfText(dir.file("filiais.pdf"));
    // By name, whatever the codes.
    EXPECT_LT(text.find("Açougue Zeta"), text.find("Padaria Alfa")) << text;
    for (const char* expected : {"FILIAIS/CLIENTES", "Endereço", "Rua A", "Boa Vista", "a@x.br",
                                 "3333-1234", "53000000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // A .txt output path gives a text file, read here directly instead of through pdftotext.
    ASSERT_EQ(tool({"relatorio", dir.path(), "contas", "--saida", dir.file("contas.txt")}).first,
              0);
    std::ifstream in(dir.file("contas.txt"));
    text.assign(std::istreambuf_iterator<char>(in), {});
    // Ajuste (blank kind) comes first by name: blank; Compras DB, Vendas CR.
    const auto ajuste = text.find("Ajuste"), compras = text.find("Compras"),
               vendas = text.find("Vendas");
    // Accounts sorted by name: Ajuste, Compras, Vendas.
    ASSERT_NE(ajuste, std::string::npos) << text;
    EXPECT_LT(ajuste, compras);
    EXPECT_LT(compras, vendas);
    // Ajuste has a blank kind, so its part of the listing shows no DB; Compras shows DB and Vendas
    // CR.
    EXPECT_EQ(text.substr(ajuste, compras - ajuste).find("DB"), std::string::npos) << text;
    EXPECT_NE(text.substr(compras, vendas - compras).find("DB"), std::string::npos) << text;
    EXPECT_NE(text.substr(vendas).find("CR"), std::string::npos) << text;
}

// Not run: against store_worker's crash-loop, which writes without a pause, the deletion's
// BEGIN IMMEDIATE does not get the lock within the 2-second wait (and the data tool cannot even
// open the file), so a step fails with warning 31. A station writing nonstop starves the others;
// this stays open until the store's lock wait is fair to them.
TEST(DataTool, DeletesOneClientsRangeComparingTheCodeExactly) {
    // Deletes one client's postings for one day, with the client code compared exactly.
    TempFolder dir;
    smallBook(dir);
    auto [one, oneOut] = tool({"exclui", dir.path(), "--data-de", "10/03/2026", "--data-ate",
                               "10/03/2026", "--cliente", "zz1"});
    EXPECT_EQ(one, 0) << oneOut;
    // "zz1" matches nothing, because the code must match its case exactly.
    EXPECT_NE(oneOut.find("0 registro(s) excluído(s)."), std::string::npos) << oneOut; // exact
    auto [code, out] = tool({"exclui", dir.path(), "--data-de", "10/03/2026", "--data-ate",
                             "10/03/2026", "--cliente", "ZZ1"});
    EXPECT_EQ(code, 0) << out;
    // ZZ1 has two postings on 10/03, plus their day balance: 3 records.
    EXPECT_NE(out.find("3 registro(s) excluído(s)."), std::string::npos) << out; // 2 + day balance
    // A start date with no end date is a wrong call, exit 2.
    EXPECT_EQ(tool({"exclui", dir.path(), "--data-de", "10/03/2026"}).first, 2);
}

// Deletes all of 2020 in steps of 500, while store_worker adds and rewrites postings, and checks
// that no write the worker reported as committed is lost.
TEST(DataTool, DeletesARangeForAllClientsWhileAnotherStationPosts) {
    TempFolder dir;
    smallBook(dir);

    // A second station posts on other dates while every client's range is deleted.
    {
        // 30000 postings for 97 clients over days 80000 to 80299, added in one transaction.
        auto db = saldora::store::Database::open(dir.file("CADMOV1.sld"),
                                                 saldora::files::layouts::cadmov1());
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE((*db)->begin().ok());
        for (int i = 0; i < 30000; ++i) {
            saldora::files::Cadmov1 m;
            m.codfil = "C" + std::to_string(i % 97);
            m.dtalanc = 80000 + i % 300; // in 2020; the worker posts from October 2022 on
            m.codmov = "001";
            auto r = *saldora::toRecord(m);
            ASSERT_TRUE((*db)->add(r).ok());
        }
        ASSERT_TRUE((*db)->commit().ok());
    }
    // The deletion process of the windows, here, with the file open before the other station
    // starts writing.
    saldora::DataFile cadmov1(saldora::files::layouts::cadmov1());
    cadmov1.setLocation(dir.path());
    // The file is opened before the worker starts, so the deletion never has to wait to open it.
    saldora::OpenDataFile(cadmov1);
    // The other station posts and corrects postings every few milliseconds, as fast as people at
    // a counter could, for as long as the deletion runs.
    ChildProcess worker({std::string(SALDORA_BINARY_DIR) + "/tests/store_worker", "crash-loop",
                         dir.path(), "1000", "5"});
    std::string first;
    // Blocks until the worker's first committed write, so it is running before the deletion
    // starts.
    ASSERT_TRUE(worker.readLine(first));
    saldora::Criteria year2020; // days 80000 to 80299
    // 79992 to 80357 covers every day the book was filled with; the worker's dates start at 81000,
    // outside the range.
    year2020.data1 = 79992; // 01/01/2020
    year2020.data2 = 80357; // 31/12/2020
    // AllClients deletes the range for every client, through the database connection already open.
    saldora::ledger::PostingDeletion deletion(
        cadmov1.db(), saldora::ledger::PostingDeletion::Scope::AllClients, year2020);
    // The two stations take turns: after each step of the deletion the other station writes
    // something before the next step starts.
    std::vector<std::string> lines{first};
    // step returns false when it succeeds and sets more when there is work left. After each step,
    // the loop waits for one more worker line, so the two stations take turns.
    for (bool more = true; more;) {
        ASSERT_FALSE(deletion.step(500, more));
        std::string line;
        ASSERT_TRUE(worker.readLine(line));
        lines.push_back(line);
    }
    // SIGKILL stops the worker wherever it is, possibly between a commit and its printed line.
    worker.kill(SIGKILL);
    worker.wait();
    saldora::CloseDataFile(cadmov1);
    // Every one of the 30000 postings in the range is deleted; the worker's own postings fall
    // outside it.
    EXPECT_EQ(deletion.deleted(), 30000);
    for (auto& line : worker.drainLines()) lines.push_back(std::move(line));
    // 30000 / 500 = 60 steps, each followed by one worker line, plus the first line: more than 60.
    EXPECT_GT(lines.size(), 60u); // at least a write between every two steps
    // For each position, the highest value the worker reported. Values only rise, so the stored
    // value can be higher (a commit that was killed before it printed) but never lower.
    std::map<int64_t, int64_t> reported;
    for (const auto& line : lines) {
        std::istringstream in(line);
        std::string op;
        int64_t position = 0, value = 0;
        in >> op >> position >> value;
        // Lines are "add" or "put", then the position and the value; both kinds update the map the
        // same way.
        reported[position] = std::max(reported[position], value);
    }
    // The file must pass check after the concurrent writes.
    auto [sound, check] = tool({"check", dir.path()});
    EXPECT_EQ(sound, 0) << check;
    auto db =
        saldora::store::Database::open(dir.file("CADMOV1.sld"), saldora::files::layouts::cadmov1());
    ASSERT_TRUE(db.ok());
    for (const auto& [position, value] : reported) {
        // Every position the worker reported must still exist.
        auto r = (*db)->get(saldora::files::Cadmov1::table(), position);
        ASSERT_TRUE(r.ok()) << "position " << position << " lost";
        // The stored credit holds the last reported value or a later one.
        EXPECT_GE(saldora::fromRecord<saldora::files::Cadmov1>(*r).vlrcr.cents(), value);
    }
    // What the range held is gone; the other clients' March postings stand.
    auto [dumped, csv] = tool({"dump", dir.path(), "CADMOV1", "--key", "MOV1:KEY_CADMOV_2"});
    // The second column is the date. Days of 2020 start with "80", while the header, the worker's
    // dates and the small book's dates do not.
    std::istringstream rows(csv);
    for (std::string row; std::getline(rows, row);)
        EXPECT_NE(row.substr(row.find(',') + 1, 2), "80") << row; // no day of 2020 left
    // AA9's 10/03 posting from the small book (82252) is outside 2020 and must remain.
    EXPECT_NE(csv.find("AA9,82252,001,Nota 1"), std::string::npos) << csv.substr(0, 2000);
}

// A deletion long enough to hold the file for several of its steps leaves a station that posts
// all the while its turns: it pauses between steps, so the other station's wait for the file
// (two seconds) never runs out.
TEST(DataTool, ALongDeletionLeavesAnotherStationItsTurnsToPost) {
    // A deletion long enough to hold the file across several steps, with a worker writing every 20
    // ms that must never fail.
    TempFolder dir;
    {
        // Create::IfMissing makes the new CADMOV1 in an empty folder.
        auto db = saldora::store::Database::open(dir.file("CADMOV1.sld"),
                                                 saldora::files::layouts::cadmov1(),
                                                 saldora::store::Database::Create::IfMissing);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE((*db)->begin().ok());
        // 2019 and 2020 (days 79627 to 80356) for 1 500 clients, every fifth day.
        for (int day = 79627; day <= 80356; day += 5)
            for (int client = 0; client < 1500; ++client) {
                // Days 79627 to 80356 every fifth day give 146 days; 146 × 1500 clients = 219000
                // postings.
                saldora::files::Cadmov1 m;
                m.codfil = "K" + std::to_string(client);
                m.dtalanc = day;
                m.codmov = "001";
                auto r = *saldora::toRecord(m);
                ASSERT_TRUE((*db)->add(r).ok());
            }
        // All postings are committed in one transaction before the worker starts.
        ASSERT_TRUE((*db)->commit().ok());
    }
    // The other station adds and corrects postings of 2021 with a short pause between writes, and
    // gives up (ends) on the first write that fails.
    ChildProcess worker({std::string(SALDORA_BINARY_DIR) + "/tests/store_worker", "crash-loop",
                         dir.path(), "1000", "20"});
    std::string line;
    // Waits for the worker's first write, so it is already running when the deletion starts.
    ASSERT_TRUE(worker.readLine(line));
    // The time is measured around the tool call only, to judge below whether it ran long enough.
    const auto started = std::chrono::steady_clock::now();
    auto [code, out] = tool({"exclui", dir.path(), "--data-de", "01/01/2019", "--data-ate",
                             "31/12/2020"});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(code, 0) << out;
    // All 219000 postings of 2019 and 2020 are gone.
    EXPECT_NE(out.find("219000 registro(s) exclu"), std::string::npos) << out;
    int status = 0;
    // crash-loop returns on the first write that fails, so a worker that has ended means one of
    // its writes failed during the deletion.
    EXPECT_FALSE(worker.ended(status)) << "the other station's write failed during the deletion";
    // The lines written so far count the worker's successful writes.
    const auto written = worker.drainLines().size();
    worker.kill(SIGKILL);
    worker.wait();
    EXPECT_GT(written, 20u);
    // Check must find the file sound after both stations have written.
    auto [sound, check] = tool({"check", dir.path()});
    EXPECT_EQ(sound, 0) << check;
    // Only a deletion that holds the file for longer than the other station waits shows anything.
    if (seconds < 2.5)
        GTEST_SKIP() << "the deletion took " << seconds
                     << " s: too short on this machine to keep the other station waiting";
}

// saldos lists day balances that do not follow from the postings and rewrites them only with
// --grava.
TEST(DataTool, DayBalancesThatDoNotFollowAreListedAndRewrittenOnlyWhenAsked) {
    TempFolder dir;
    write(dir.file("clientes.csv"), kHeader + "ALFA,Padaria Alfa,,,,,,,,,0\nBETA,Bar Beta,,,,,,,,,0\n");
    // Account 001 has a blank kind; its rows still have a credit or a debit column filled.
    write(dir.file("contas.csv"), "TAB1:CODMOV,TAB1:DESCRICAO,TAB1:CRDB\n001,Vendas,\n");
    ASSERT_EQ(tool({"load", dir.path(), "CADFIL1", dir.file("clientes.csv")}).first, 0);
    ASSERT_EQ(tool({"load", dir.path(), "TABMOV1", dir.file("contas.csv")}).first, 0);
    // Positions: ALFA 10/03 posting 1, day balance 2; 12/03 3, 4; 14/03 5, 6; BETA 10/03 7, 8.
    write(dir.file("lanc.csv"), "ALFA,10/03/2026,001,,100,\nALFA,12/03/2026,001,,,30\n"
                                "ALFA,14/03/2026,001,,5,\nBETA,10/03/2026,001,,7,\n");
    // Day balances come out as ALFA 100,00 on 10/03, 70,00 on 12/03 and 75,00 on 14/03, and BETA
    // 7,00 on 10/03.
    ASSERT_EQ(tool({"lancar", dir.path(), dir.file("lanc.csv")}).first, 0);
    const std::string worker = std::string(SALDORA_BINARY_DIR) + "/tests/store_worker";
    // store_worker set writes one field straight to the record, outside the posting rules, and
    // must exit 0 each time.
    for (auto [position, value] : {std::pair{"2", "90.00"}, {"4", "60.00"}, {"8", "1.00"}})
        ASSERT_EQ(ChildProcess::run({worker, "set", dir.path(), "CADMOV1", position,
                                     "MOV1:SALDOATUAL", value}).first, 0);
    // Keeps only the balance lines from the output, in order, for exact comparison.
    auto lines = [](const std::string& out) {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (l.find("saldo do dia:") != std::string::npos) found.push_back(l);
        return found;
    };
    // Default: 10/03 is fixed to 100,00, so 12/03 should be 70,00, while 14/03 (70,00 + 5,00) is
    // already right. The "beta" filter matches BETA. From 11/03: 10/03 stays at 90,00, so 12/03
    // (90,00 - 30,00) follows and 14/03 (60,00 + 5,00 = 65,00) does not.
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> listed;
    } cases[] = {
        // Each date from the one before as repaired: 14/03 follows once 12/03 holds 70,00.
        {{}, {"  saldo do dia: ALFA 10/03/2026: gravado 90,00, segundo os lançamentos 100,00",
              "  saldo do dia: ALFA 12/03/2026: gravado 60,00, segundo os lançamentos 70,00",
              "  saldo do dia: BETA 10/03/2026: gravado 1,00, segundo os lançamentos 7,00"}},
        {{"--cliente", "beta"},
         {"  saldo do dia: BETA 10/03/2026: gravado 1,00, segundo os lançamentos 7,00"}},
        // From 11/03, 10/03 is taken as stored (90,00): 12/03 follows and 14/03 does not.
        {{"--cliente", "ALFA", "--de", "11/03/2026"},
         {"  saldo do dia: ALFA 14/03/2026: gravado 75,00, segundo os lançamentos 65,00"}},
    };
    // Each listing exits 1, says that nothing was written, and mentions the deletion of postings.
    for (const Case& c : cases) {
        std::vector<std::string> args{"saldos", dir.path()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto [code, out] = tool(args);
        EXPECT_EQ(code, 1) << out;
        EXPECT_EQ(lines(out), c.listed) << out;
        EXPECT_NE(out.find("nada foi gravado"), std::string::npos) << out;
        EXPECT_NE(out.find("exclusão de lançamentos"), std::string::npos) << out;
    }
    // Listing wrote nothing. check compares each date with what is stored the date before, so it
    // sees 14/03 (60,00 + 5,00 against 75,00) and not 12/03.
    EXPECT_EQ(lines(tool({"check", dir.path()}).second),
              (std::vector<std::string>{
                  "  saldo do dia: ALFA 10/03/2026: gravado 90,00, segundo os lançamentos 100,00",
                  "  saldo do dia: ALFA 14/03/2026: gravado 75,00, segundo os lançamentos 65,00",
                  "  saldo do dia: BETA 10/03/2026: gravado 1,00, segundo os lançamentos 7,00"}));

    // --grava rewrites the three listed balances and exits 0.
    auto [written, out] = tool({"saldos", dir.path(), "--grava"});
    EXPECT_EQ(written, 0) << out;
    EXPECT_EQ(lines(out).size(), 3u) << out;
    EXPECT_NE(out.find("3 saldo(s) do dia regravado(s)."), std::string::npos) << out;
    // After rewriting, both saldos and check find nothing to list.
    auto [after, report] = tool({"saldos", dir.path()});
    EXPECT_EQ(after, 0) << report;
    EXPECT_TRUE(lines(report).empty()) << report;
    EXPECT_TRUE(lines(tool({"check", dir.path()}).second).empty());
    // An impossible start date is a wrong call, exit 2.
    EXPECT_EQ(tool({"saldos", dir.path(), "--de", "31/02/2026"}).first, 2);
}

// While a restore of the folder has not ended (its mark beside the folder says so), every
// command that writes refuses before touching anything; those that only read still run.
TEST(DataTool, CommandsThatWriteRefuseAFolderInTheMiddleOfARestore) {
    // The folder sits inside a temporary root, so the tool can look for a mark beside it.
    TempFolder root;
    const std::string folder = root.file("DADOS");
    std::filesystem::create_directory(folder);
    // A sibling folder named after DADOS with the restore suffix holds the mark file that says a
    // restore is in progress.
    const std::string aside = root.file("DADOS_antes_da_restauracao_20260101-000000");
    std::filesystem::create_directory(aside);
    write(aside + "/RESTAURACAO.TXT", "em andamento\n");
    write(root.file("in.csv"), kHeader + "C1,Cliente,,,,,,,,,0\n");
    write(root.file("lancamentos.csv"), "C1,10/01/2026,003,X,\"1,00\",\n");

    // Every command here may write: the relatorio call writes an output file, and the saldora
    // statement was shown above to store day balances.
    const std::vector<std::vector<std::string>> writing = {
        {"rebuild", folder},
        {"load", folder, "CADFIL1", root.file("in.csv")},
        {"lancar", folder, root.file("lancamentos.csv")},
        {"saldos", folder, "--grava"},
        {"relatorio", folder, "filiais", "--saida", root.file("filiais.txt")},
        {"exclui", folder, "--data-de", "01/01/2026", "--data-ate", "31/01/2026"},
    };
    // Each writing command exits 1, and its output starts with the restore message.
    for (const auto& args : writing) {
        SCOPED_TRACE(args[0]);
        auto [status, output] = tool(args);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(output.rfind("Uma restauração de backup está em andamento nesta pasta", 0), 0u)
            << output;
    }
    // DADOS stays empty and no filiais.txt is written, so the refusal came before any work.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(std::filesystem::exists(root.file("filiais.txt")));

    // Reading is not refused: the check runs and finds no files.
    auto [checked, report] = tool({"check", folder});
    // Check only reads; its output must not mention the restore.
    EXPECT_EQ(report.find("restauração"), std::string::npos) << report;
}
