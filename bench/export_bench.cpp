// The export of a register of 100 000 clients with all eleven fields in their default formats,
// through the export writer, beside a bare read of the same rows in storage order on the same
// file, formatted the same way and written to a file.
//   export_bench [clients]       Exits 2 when the writer takes more than a second.
#include "bench/raw_sql.h"
#include "bench/timing.h"

#include "data/files.h"
#include "data/picture.h"
#include "data/text.h"
#include "reports/client_export.h"

#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace saldora;
using namespace saldora::bench;
namespace fs = std::filesystem;

namespace {

// Prints the reason on standard error and ends the process with status 1, the "could not run" exit
// beside the 2 that main returns for a missed target.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "export_bench: %s\n", why.c_str());
    std::exit(1);
}

// A register with every field filled, kept under the build folder and reused.
std::string registerOf(int clients) {
    // The folder is named by the client count, so each count asked for keeps its own register and
    // a later run with the same count finds it again.
    const std::string folder =
        std::string(SALDORA_BENCH_DATA) + "/export-" + std::to_string(clients);
    fs::create_directories(folder);
    auto db = store::Database::open(folder + "/CADFIL1.sld", files::layouts::cadfil1(),
                                    store::Database::Create::IfMissing);
    if (!db) fail(db.error().text);
    // A register whose record count already equals the count asked for is reused untouched; any
    // other count goes on to the adding loop below.
    if (*(*db)->count(files::Cadfil1::table()) == clients) return folder;
    // The inner loop advances i, so this loop has no increment of its own; records go in
    // transactions of at most 10 000, e.g. 25 000 clients commit as 10 000, 10 000 and 5 000.
    for (int i = 0; i < clients;) {
        store::Transaction tx(**db);
        for (int n = 0; n < 10000 && i < clients; ++n, ++i) {
            files::Cadfil1 c;
            char code[16];
            std::snprintf(code, sizeof code, "CLI%07d", i);
            c.codfil = code;
            // The description is converted from UTF-8 to Windows-1252 and carries embedded double
            // quotes and accented letters, so both export paths must format them.
            c.descricao = *cp1252::fromUtf8("Comércio \"Bom Preço\" " + std::to_string(i));
            c.endereco = "Avenida Conselheiro Aguiar";
            c.numero = std::to_string(i % 9999);
            c.cidade = "Recife";
            c.uf = "PE";
            c.bairro = "Boa Viagem";
            c.cep = "51020020";
            c.email = "cliente" + std::to_string(i) + "@exemplo.com.br";
            c.telefones = "(81) 3333-1234 / (81) 99999-0000";
            // The balance alternates in sign: even codes are positive and odd ones negative, e.g.
            // i = 3 gives -40.11.
            c.sldatu = (i % 2 ? -1 : 1) * (i * 13.37);
            auto r = *toRecord(c);
            if (Status s = (*db)->add(r); !s) fail(s.error().text);
        }
        if (Status s = tx.commit(); !s) fail(s.error().text);
    }
    return folder;
}

// The same lines by hand: the rows in storage order, each field through its picture.
int64_t rawExport(const std::string& dbPath, const std::string& out) {
    auto c = raw::Connection::open(dbPath);
    if (!c) fail(c.error().text);
    const store::Table& t = files::Cadfil1::table();
    // Names every field of the table in its field order and reads the rows by "_position", the
    // order they were stored in.
    std::string sql = "SELECT ";
    for (size_t i = 0; i < t.fields.size(); ++i)
        sql += (i ? ", " : "") + store::Database::sqlColumn(t.fields[i]);
    sql += " FROM " + store::Database::sqlName(t) + " ORDER BY \"_position\"";
    auto st = (*c)->prepare(sql);
    if (!st) fail(st.error().text);
    std::vector<picture::Picture> pictures;
    // One picture per exportable field, parsed from its default format; the row loop pairs
    // pictures[i] with column i, so this relies on the exportable fields matching the table's
    // first eleven columns in order.
    for (const auto& f : report::exportableFields())
        pictures.push_back(*picture::parse(f.format));
    std::FILE* file = std::fopen(out.c_str(), "wb");
    std::string line;
    int64_t lines = 0;
    while (sqlite3_step(st->get()) == SQLITE_ROW) {
        line.clear();
        // Column 10 is read as a double and every other column as text with its byte length; each
        // value is quoted, the values are comma-separated, and each line ends in CRLF.
        for (int i = 0; i < 11; ++i) {
            if (i) line += ',';
            line += '"';
            picture::Value v =
                i == 10 ? picture::Value(sqlite3_column_double(st->get(), i))
                        : picture::Value(std::string(
                              reinterpret_cast<const char*>(sqlite3_column_text(st->get(), i)),
                              sqlite3_column_bytes(st->get(), i)));
            line += picture::format(pictures[i], v);
            line += '"';
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
        ++lines;
    }
    std::fclose(file);
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    // Without an argument the register has 100 000 clients; the argument goes through atoi
    // unchecked.
    const int clients = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string folder = registerOf(clients);
    auto layout = report::ExportLayout::of(report::exportableFields());
    if (!layout) fail(layout.error().text);
    auto db = store::Database::open(folder + "/CADFIL1.sld", files::layouts::cadfil1());
    if (!db) fail(db.error().text);
    const std::string written = folder + "/exporta.csv", bare = folder + "/bare.csv";

    std::vector<double> writer, sql;
    int64_t lines = 0, rawLines = 0;
    // Each of the three runs times the writer, then the raw export, overwriting both output files;
    // only the medians are compared.
    for (int run = 0; run < 3; ++run) {
        auto start = Clock::now();
        auto n = report::exportClients(**db, *layout, false, written);
        writer.push_back(ms(Clock::now() - start));
        if (!n) fail("the export did not complete");
        lines = *n;
        start = Clock::now();
        rawLines = rawExport(folder + "/CADFIL1.sld", bare);
        sql.push_back(ms(Clock::now() - start));
    }
    const double w = median(writer), r = median(sql);
    std::printf("export of %d clients, 11 fields in their default formats (median of 3):\n",
                clients);
    std::printf("  export writer   %8.1f ms  %lld lines  %lld bytes\n", w,
                static_cast<long long>(lines), static_cast<long long>(fs::file_size(written)));
    std::printf("  raw SQL         %8.1f ms  %lld lines  %lld bytes\n", r,
                static_cast<long long>(rawLines), static_cast<long long>(fs::file_size(bare)));
    std::printf("  ratio           %8.2f   target: writer <= 1000 ms\n", w / r);
    // Only the writer's median against 1000 ms decides the exit status; the ratio to raw SQL is
    // printed but never tested.
    return w <= 1000 ? 0 : 2;
}
