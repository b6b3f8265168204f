// The export of the client register: its lines over a real CADFIL1, the file's failures, and the
// file read back by Python's csv module.
#include "data/file_routines.h"
#include "data/files.h"
#include "data/text.h"
#include "reports/client_export.h"
#include "reports/export_list.h"
#include "support/child_process.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace saldora;
using report::ClientExport;
using report::ExportField;
using report::ExportLayout;
using saldora::testing::ScriptedMessages;
using saldora::testing::TempFolder;

namespace {

struct Register {
    TempFolder dir;
    ScriptedMessages box;
    DataFile cadfil1{files::layouts::cadfil1()};
    Register() {
        // The location is set before OpenDataFile, so the register is opened inside the temporary
        // folder that the fixture removes.
        cadfil1.setLocation(dir.path());
        OpenDataFile(cadfil1);
    }
    ~Register() { CloseDataFile(cadfil1); }
    // Test text is UTF-8 and is turned into the register's Windows-1252 bytes before storing. An
    // ASSERT failing here ends only this helper, not the calling test.
    void add(const char* code, const char* name, double balance = 0, const char* city = "") {
        files::Cadfil1 c;
        c.codfil = *cp1252::fromUtf8(code);
        c.descricao = *cp1252::fromUtf8(name);
        c.cidade = *cp1252::fromUtf8(city);
        c.sldatu = balance;
        auto r = *toRecord(c);
        ASSERT_TRUE(cadfil1.db().add(r).ok());
    }
    // The file's bytes after an export to its end.
    std::string run(const std::vector<ExportField>& fields, bool header, bool* ok = nullptr) {
        auto layout = ExportLayout::of(fields);
        EXPECT_TRUE(layout.ok());
        const std::string path = dir.file("saida.csv");
        bool done = report::exportClients(cadfil1.db(), *layout, header, path).has_value();
        if (ok) *ok = done;
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Turns the exported Windows-1252 bytes back into UTF-8, so they can be compared with the UTF-8
// expectations below.
std::string utf8(const std::string& cp1252) {
    return cp1252::toUtf8(cp1252);
}

} // namespace

TEST(ClientExport, LinesFollowEachFormatsRule) {
    struct Case {
        const char* what;
        std::vector<ExportField> fields;
        bool header;
        std::string expected; // UTF-8
    };
    // 11 characters of "FIL1:CODFIL" plus 39 blanks give the 50-character header name.
    const std::string name50 = std::string("FIL1:CODFIL") + std::string(39, ' ');
    const Case cases[] = {
        {"default formats of CODFIL and SLDATU: padded code, balance at the picture's width",
         {{"FIL1:CODFIL", "@s15"}, {"FIL1:SLDATU", "@n10.2"}},
         false,
         "\"ALFA           \",\"  1,234.50\"\r\n"
         "\"BETA           \",\"    -12.25\"\r\n"
         "\"GAMA           \",\"      0.00\"\r\n"},
        {"a quote in a picture stays as it is, in S it is doubled; N is bare and left-aligned",
         {{"FIL1:DESCRICAO", "@s20"}, {"FIL1:DESCRICAO", "S"}, {"FIL1:SLDATU", "N"}},
         false,
         "\"Açougue \"Boi\"       \",\"Açougue \"\"Boi\"\"\",1234.5\r\n"
         "\"Padaria, São João   \",\"Padaria, São João\",-12.25\r\n"
         "\"                    \",\"\",0\r\n"},
        {"the header gives each name at 50 characters; names not in the register are skipped",
         {{"FIL1:CODFIL", "s"}, {"FIL1:NADA", "@s5"}, {"FIL1:CIDADE", "n"}},
         true,
         "\"" + name50 + "\",\"FIL1:CIDADE" + std::string(39, ' ') +
             "\"\r\n"
             "\"ALFA\",Recife\r\n"
             "\"BETA\",\r\n"
             "\"GAMA\",São Paulo\r\n"},
    };
    Register r;
    // Stored out of key order: the file follows the order of storage.
    r.add("ALFA", "Açougue \"Boi\"", 1234.5, "  Recife");
    r.add("BETA", "Padaria, São João", -12.25);
    r.add("GAMA", "", 0, "São Paulo");
    // All cases run over the same three records. Under "n", the stored "  Recife" comes out as
    // "Recife", and FIL1:NADA leaves no column in either the header or the lines.
    for (const Case& c : cases)
        EXPECT_EQ(utf8(r.run(c.fields, c.header)), c.expected) << c.what;
}

TEST(ClientExport, RecordsComeInTheOrderOfStorageAndAnEmptyRegisterGivesOnlyTheHeader) {
    Register r;
    // With no records, a run without the header writes an empty file.
    EXPECT_EQ(r.run({{"FIL1:CODFIL", "S"}}, false), "");
    EXPECT_EQ(r.run({{"FIL1:CODFIL", "S"}}, true),
              "\"FIL1:CODFIL" + std::string(39, ' ') + "\"\r\n");
    for (const char* code : {"ZETA", "ALFA", "MEIO"})
        r.add(code, "");
    // The output is ZETA, ALFA, MEIO, the order in which they were added, not sorted.
    EXPECT_EQ(r.run({{"FIL1:CODFIL", "S"}}, false), "\"ZETA\"\r\n\"ALFA\"\r\n\"MEIO\"\r\n");
}

TEST(ClientExport, AFormatOfNoKindIsRefusedAndOnlyPicturesAreTyped) {
    // "X15" starts with none of "@", "S" or "N". The error names the field and quotes its format.
    auto bad = ExportLayout::of({{"FIL1:CODFIL", "X15"}});
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text,
              "Formato de FIL1:CODFIL (\"X15\"): deve começar com \"@\", \"S\" ou \"N\".");
    // "@q9" starts with "@" but is still refused.
    EXPECT_FALSE(ExportLayout::of({{"FIL1:CODFIL", "@q9"}}).ok());

    EXPECT_TRUE(report::checkTypedFormat("").ok()); // blank: the format stays
    EXPECT_TRUE(report::checkTypedFormat("@D06").ok());
    // A typed format must be a picture, so a bare "S" is refused here even though a layout accepts
    // it.
    EXPECT_EQ(report::checkTypedFormat("S").error().text, "Formato deve começar com \"@\"");
    EXPECT_FALSE(report::checkTypedFormat("@zz").ok());
    // Only the kind letters are shown as words, whatever their case; a picture is shown as typed.
    EXPECT_EQ(report::shownFormat("s"), "Alfa-num");
    EXPECT_EQ(report::shownFormat("N"), "Numérico");
    EXPECT_EQ(report::shownFormat("@n10.2"), "@n10.2");
}

TEST(ClientExport, ALongLineIsWrittenWholeAndAByteTheFileCannotHoldStopsTheRunThere) {
    Register r;
    r.add("ALFA", "Primeiro");
    r.add("BETA", "Segundo");
    r.add("GAMA", "Terceiro");
    // Seventy pictures of 255: far over 16 000 characters, and nothing cut.
    std::vector<ExportField> wide(70, {"FIL1:ENDERECO", "@s255"});
    wide.push_back({"FIL1:CODFIL", "S"});
    const std::string lines = r.run(wide, false);
    const std::string first = lines.substr(0, lines.find("\r\n"));
    // Each picture column is 255 characters plus two quotes and a comma, which is 258. That gives
    // 70 × 258 = 18 060, and the quoted "ALFA" adds 6, so 18 066.
    EXPECT_EQ(first.size(), 70 * 258 + 6u); // 70 × (quote, 255, quote, comma), then "ALFA"
    EXPECT_EQ(first.substr(first.size() - 6), "\"ALFA\"");

    // A byte Windows-1252 leaves undefined in BETA's name: ALFA is written, BETA and GAMA not.
    files::Cadfil1 beta;
    // The key cursor is placed at BETA, and the next record is read and decoded, so its name can
    // be changed and written back.
    store::Cursor c(r.cadfil1.db(), files::Cadfil1::table(),
                    *files::Cadfil1::table().key("FIL1:KEY_CADFIL"));
    c.seekAtOrAfter({std::string("BETA")});
    beta = fromRecord<files::Cadfil1>(**c.next());
    beta.descricao = "Seg\x81ndo";
    ASSERT_EQ(UpdateRecord(r.cadfil1, beta, false), update_result::Written);
    // ok starts true, so the EXPECT_FALSE below proves the run itself reported failure.
    bool ok = true;
    EXPECT_EQ(r.run({{"FIL1:CODFIL", "S"}, {"FIL1:DESCRICAO", "S"}}, false, &ok),
              "\"ALFA\",\"Primeiro\"\r\n");
    EXPECT_FALSE(ok);
    // Exactly one message is shown for the stopped run; its text joins the error and the advice
    // with "|".
    ASSERT_EQ(r.box.shown.size(), 1u);
    EXPECT_EQ(r.box.shown[0].text,
              "O cliente \"BETA\" não foi exportado: o campo FIL1:DESCRICAO contém um caractere "
              "(código 129) que o arquivo de exportação não pode conter.|Corrija o cadastro do "
              "cliente e exporte outra vez; as linhas anteriores ficaram no arquivo.");
}

TEST(ClientExport, FailuresOfTheFileAreToldWithTheSystemsErrorAndAFailedWriteMayBeRetried) {
    Register r;
    r.add("ALFA", "Primeiro");
    auto layout = *ExportLayout::of({{"FIL1:CODFIL", "S"}});

    const std::string missing = r.dir.file("nao-existe/saida.csv");
    // A file in a folder that does not exist cannot be created. The export fails with one message
    // carrying error 2.
    EXPECT_FALSE(report::exportClients(r.cadfil1.db(), layout, false, missing));
    ASSERT_EQ(r.box.shown.size(), 1u);
    EXPECT_EQ(r.box.shown[0].text,
              "Não Pode ser Criado " + missing + "|Erro #2 - Caminho não encontrado");

    // A device that is always full: "&Insiste" writes again, "A&borta" ends the run.
    r.box.shown.clear();
    // The scripted answers are queued in order: 1 for the first message (the header's failed
    // write) and 2 for the retried write's message.
    r.box.answer(1);
    r.box.answer(2);
    ClientExport run(r.cadfil1.db(), layout, true, "/dev/full");
    ASSERT_TRUE(run.start()); // the header fails: Insiste, then Aborta
    // After Aborta, a step writes nothing and reports no more work. finish still succeeds, and two
    // messages were shown.
    EXPECT_FALSE(run.step(ClientExport::kRecordsPerEvent).more);
    EXPECT_TRUE(run.stoppedEarly());
    EXPECT_EQ(run.linesWritten(), 0);
    EXPECT_TRUE(run.finish());
    ASSERT_EQ(r.box.shown.size(), 2u);
    EXPECT_EQ(r.box.shown[0].text,
              "Impossível Incluir em /dev/full|Erro #28 - Não há espaço no disco");
    EXPECT_EQ(r.box.shown[0].buttons, "&Insiste|A&borta");
}

TEST(ClientExport, ProgressCountsTheRecordLengthAndEachEventReadsAThousandBytes) {
    Register r;
    for (int i = 0; i < 10; ++i)
        r.add(("C" + std::to_string(i)).c_str(), "");
    // 4 records of 278 bytes are 1112 bytes, the fewest records that reach 1000.
    EXPECT_EQ(ClientExport::kRecordsPerEvent, 4); // 4 × 278 ≥ 1000 > 3 × 278
    ClientExport run(r.cadfil1.db(), *ExportLayout::of({{"FIL1:CODFIL", "S"}}), false,
                     r.dir.file("p.csv"));
    ASSERT_TRUE(run.start());
    // Ten records of 278 bytes give a total of 2780.
    EXPECT_EQ(run.total(), 2780);
    std::vector<int64_t> done;
    // done is kept after each step until more turns false. Ten records at four a step take three
    // steps: 4 × 278 = 1112, 8 × 278 = 2224, then all 2780.
    for (auto p = run.step(4);; p = run.step(4)) {
        done.push_back(p.done);
        if (!p.more) break;
    }
    EXPECT_EQ(done, (std::vector<int64_t>{1112, 2224, 2780}));
    EXPECT_EQ(run.linesWritten(), 10);
    EXPECT_TRUE(run.finish());
}

TEST(ClientExport, PythonsCsvModuleReadsTheFileBackWithTheSameValues) {
    Register r;
    r.add("ALFA", "Açougue \"Boi\", Ltda", 1234.5, "Recife");
    r.add("BETA", "Pão & Café", -0.1, "São Paulo");
    r.add("GAMA", "", 0, "");
    const std::string file = r.dir.file("saida.csv");
    // Both SLDATU columns read the same balance. "N" gives the bare number, while the picture
    // gives a 14-character field with a full stop for thousands and a comma for decimals, as the
    // expected rows show.
    auto layout = *ExportLayout::of({{"FIL1:CODFIL", "@s15"},
                                     {"FIL1:DESCRICAO", "S"},
                                     {"FIL1:CIDADE", "S"},
                                     {"FIL1:SLDATU", "N"},
                                     {"FIL1:SLDATU", "@n-14.`2"}});
    ASSERT_TRUE(report::exportClients(r.cadfil1.db(), layout, true, file));
    // Each row as the csv module reads it, fields joined by "|".
    auto [code, out] = saldora::testing::ChildProcess::run(
        {"/usr/bin/python3", "-c",
         "import csv,sys\n"
         "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
         "    for row in csv.reader(f):\n"
         "        sys.stdout.buffer.write(('|'.join(row) + '\\n').encode('utf-8'))\n",
         file});
    // A missing or failing python3 gives a nonzero code, and its output is printed with the
    // failure.
    ASSERT_EQ(code, 0) << out;
    const std::string pad39(39, ' ');
    // DESCRICAO is 14 characters, so 36 blanks bring its header to 50 like the others.
    EXPECT_EQ(out, "FIL1:CODFIL" + pad39 + "|FIL1:DESCRICAO" + std::string(36, ' ') +
                       "|FIL1:CIDADE" + pad39 + "|FIL1:SLDATU" + pad39 + "|FIL1:SLDATU" + pad39 +
                       "\n"
                       "ALFA           |Açougue \"Boi\", Ltda|Recife|1234.5|      1.234,50\n"
                       "BETA           |Pão & Café|São Paulo|-0.1|         -0,10\n"
                       "GAMA           |||0|          0,00\n");
}

TEST(ExportList, TheButtonsOfTheExportList) {
    using report::ExportList;
    const auto& all = report::exportableFields();
    // substr(5) drops the "FIL1:" prefix, so each row is shown by its bare field name.
    auto names = [](const ExportList& l) {
        std::string out;
        for (const auto& f : l.fields)
            out += (out.empty() ? "" : " ") + f.name.substr(5);
        return out;
    };
    ExportList l;
    // all[0] and all[10] are CODFIL and SLDATU. SLDATU arrives with the "@n10.2" format from
    // exportableFields.
    l.include({all[0], all[10]}); // CODFIL, SLDATU: the first row becomes the selected one
    EXPECT_EQ(names(l), "CODFIL SLDATU");
    EXPECT_EQ(l.selected, 0);
    EXPECT_EQ(l.fields[1].format, "@n10.2");
    // SLDATU is already listed and is marked at its row 1 rather than added again; only DESCRICAO
    // is appended.
    l.include({all[10], all[1]}); // SLDATU again is only marked
    EXPECT_EQ(names(l), "CODFIL SLDATU DESCRICAO");
    EXPECT_EQ(l.marked, std::vector<int>{1});

    l.selected = 2;
    // moveUp swaps the selected row with the one above, and the selection follows the moved row.
    l.moveUp();
    EXPECT_EQ(names(l), "CODFIL DESCRICAO SLDATU");
    EXPECT_EQ(l.selected, 1);
    l.selected = 0;
    l.moveUp(); // not for the first row
    l.selected = 2;
    l.moveDown(); // nor down for the last
    EXPECT_EQ(names(l), "CODFIL DESCRICAO SLDATU");

    // setFormat acts on the selected row, which is row 2, SLDATU, after the moves above.
    l.setFormat("   "); // a blank format changes nothing
    EXPECT_EQ(l.fields[2].format, "@n10.2");
    l.setFormat("@n-14.`2");
    EXPECT_EQ(l.fields[2].format, "@n-14.`2");

    // Removing the marked rows keeps the selection on its entry.
    l.marked = {0, 1};
    // Rows 0 and 1 go. The selected SLDATU, at row 2, moves to row 0 and stays selected.
    l.removeMarked();
    EXPECT_EQ(names(l), "SLDATU");
    EXPECT_EQ(l.selected, 0);
    l.marked = {0};
    l.removeMarked();
    EXPECT_TRUE(l.fields.empty());
    // Once every row is gone, the selection becomes -1.
    EXPECT_EQ(l.selected, -1);
}
