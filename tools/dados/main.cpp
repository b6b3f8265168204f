// saldora-dados: checks, repairs, dumps and loads the record files of a data folder, posts a file
// of postings as the posting windows do, prints the reports as their windows do, deletes postings
// as the mass-deletion windows do, and shows how pictures and dates come out. Messages in
// Portuguese; exit 0 on success, 1 on a failure or damage found (or a refused row), 2 on a wrong
// call.
#include "data/csv.h"
#include "data/date_time.h"
#include "data/field_text.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/picture.h"
#include "data/restore_mark.h"
#include "data/store.h"
#include "data/text.h"
#include "ledger/day_balance_audit.h"
#include "ledger/day_balance_passes.h"
#include "ledger/mass_deletion.h"
#include "ledger/posting_import.h"
#include "mailing/client_statement_mail.h"
#include "mailing/statement_sending.h"
#include "reports/client_export.h"
#include "reports/client_statements.h"
#include "reports/closing.h"
#include "reports/listings.h"
#include "reports/report_output.h"
#include "reports/report_texts.h"
#include "reports/statement_report.h"
#include "security/security.h"
#include "ui/help_book.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <termios.h>
#include <unistd.h>

using namespace saldora;
using store::Database;

namespace {

// Runs one command given by its first argument against the record files of a data folder, or a
// text file, a picture or a date. main refuses the writing commands while restore_mark reports an
// unfinished restore in the folder, then dispatches by the command and its count of arguments,
// falling back to the usage text. check, rebuild, dump, load, saldos and exporta open files
// directly as store::Database. lancar, relatorio and exclui go through DataFile objects opened
// with UnattendedMessages installed as the message service, which is removed again only after the
// files are closed. Reports, passes and statement runs are stepped 1000 records at a time.
constexpr int kOk = 0, kFailure = 1, kUsage = 2;

// Prints the call forms on standard error and returns kUsage, so callers can write "return
// usage();".
int usage() {
    std::cerr
        << "uso: saldora-dados check <pasta>\n"
           "     saldora-dados rebuild <pasta> [arquivo]\n"
           "     saldora-dados dump <pasta> <arquivo>[:tabela] [--key NOME]\n"
           "     saldora-dados load <pasta> <arquivo>[:tabela] <csv>\n"
           "     saldora-dados lancar <pasta> <csv>\n"
           "     saldora-dados saldos <pasta> [--cliente CÓDIGO] [--de dd/mm/aaaa] [--grava]\n"
           "     saldora-dados relatorio <pasta> saldora [--cliente-de CÓDIGO] "
           "[--cliente-ate CÓDIGO]\n"
           "                 [--data-de dd/mm/aaaa] [--data-ate dd/mm/aaaa] [--usuario NOME] "
           "--saida ARQUIVO\n"
           "     saldora-dados relatorio <pasta> saldora [os mesmos critérios] --por-cliente PASTA\n"
           "                 [--omite-sem-lancamentos] [--omite-saldo-zero] [--enviar | --reenviar]\n"
           "     saldora-dados exporta <pasta> --campos \"FIL1:CODFIL=@s15,FIL1:SLDATU,...\" "
           "[--cabecalho] --saida ARQUIVO\n"
           "     saldora-dados relatorio <pasta> fechamento --data dd/mm/aaaa [--usuario NOME] "
           "--saida ARQUIVO\n"
           "     saldora-dados relatorio <pasta> filiais|contas [--usuario NOME] --saida ARQUIVO\n"
           "     saldora-dados exclui <pasta> --data-de dd/mm/aaaa --data-ate dd/mm/aaaa "
           "[--cliente CÓDIGO]\n"
           "     saldora-dados administrador <pasta> <login> [nome]   (a senha, duas vezes, "
           "da entrada)\n"
           "     saldora-dados ajuda <arquivo.lhl> <textos.txt>\n"
           "     saldora-dados picture <picture> <valor>...\n"
           "     saldora-dados picture --parse <picture> <texto>...\n"
           "     saldora-dados date <número|dd/mm/aaaa>\n";
    return kUsage;
}

// The layout's physical name, with the default extension added when it has none, resolved inside
// the folder.
std::string pathOf(const std::string& folder, const store::FileLayout& l) {
    return file_names::resolveIn(folder, store::withDefaultExtension(l.physicalName));
}

// The error_code overload makes a path that cannot be examined read as absent instead of throwing.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// "CADMOV1" or "kvelt.lhl:QuickHelpFile".
struct Target {
    // When the name is unknown both stay null; table is set only together with layout.
    const store::FileLayout* layout = nullptr;
    const store::Table* table = nullptr;
};

// Splits at the last colon: "kvelt.lhl:QuickHelpFile" asks for the table QuickHelpFile of the file
// kvelt.lhl, while a name without a colon asks table() for the empty name.
Target findTarget(const std::string& wanted) {
    Target t;
    std::string name = wanted, table;
    if (auto colon = wanted.rfind(':'); colon != std::string::npos) {
        name = wanted.substr(0, colon);
        table = wanted.substr(colon + 1);
    }
    t.layout = files::layouts::find(name);
    if (!t.layout) return t;
    try {
        t.table = &t.layout->table(table);
    } catch (const std::out_of_range&) {
        t.layout = nullptr;
    }
    return t;
}

// Create::Never, so a missing file is an error rather than a new empty file; Full verification
// unless the caller asks for less, as check and rebuild do.
Result<std::unique_ptr<Database>> openExisting(const std::string& folder,
                                               const store::FileLayout& l,
                                               Database::Verify verify = Database::Verify::Full) {
    return Database::open(pathOf(folder, l), l, Database::Create::Never, verify);
}

// A day number shown through the @d06 picture, or the bare number when formatting fails.
std::string shownDate(int32_t day) {
    auto shown = picture::format("@d06", picture::Value(int64_t{day}));
    return shown ? *shown : std::to_string(day);
}

// The money picture pads on the left; the blanks in front are dropped and the rest clipped, and
// toString() is used when formatting fails.
std::string shownMoney(Decimal value) {
    auto shown = picture::format("@n-14.`2", picture::Value(value));
    return shown ? std::string(fixed::clip(shown->substr(shown->find_first_not_of(' ')))) : value.toString();
}

// Day balances that do not follow from the postings: information for whoever looks after the
// data (mass deletion and carried-forward balances leave such records), not damage.
void printFinding(const ledger::DayBalanceFinding& f) {
    std::cout << "  saldo do dia: " << cp1252::toUtf8(fixed::clip(f.client)) << " "
              << shownDate(f.date) << ": ";
    // With a stored balance both values are shown; without one, only what the postings give.
    if (f.stored)
        std::cout << "gravado " << shownMoney(*f.stored) << ", segundo os lançamentos "
                  << shownMoney(f.expected) << "\n";
    else
        std::cout << "sem registro de saldo; segundo os lançamentos " << shownMoney(f.expected)
                  << "\n";
}

// The count is shown only when it is above zero, and an error only as text; neither makes check
// fail.
void reportDayBalances(Database& cadmov1) {
    auto found = ledger::auditDayBalances(cadmov1, printFinding);
    if (!found) std::cout << "  saldos do dia não verificados: " << found.error().text << "\n";
    else if (*found > 0)
        std::cout << "  " << *found
                  << " saldo(s) do dia não seguem dos lançamentos (informação; exclusões e saldos "
                     "transportados podem deixá-los assim)\n";
}

// Postings are kept under client codes in upper case: a client whose code has lower-case letters
// can have none listed in "Movimento". Codes typed in the program are always upper case; this
// finds those brought in otherwise.
void reportLowerCaseCodes(Database& cadfil1) {
    const store::Table& t = files::Cadfil1::table();
    // Walks the client register in KEY_CADFIL order, from the first record.
    store::Cursor c(cadfil1, t, *t.key("FIL1:KEY_CADFIL"));
    c.seekFirst();
    int64_t found = 0;
    // next() yields an error or an empty value at the end; either stops the walk without a
    // message.
    for (auto r = c.next(); r && *r; r = c.next()) {
        const std::string code = (*r)->text(t.fieldIndex("FIL1:CODFIL"));
        // A code equal to its cp1252 upper-case form has no lower-case letters and is skipped.
        if (cp1252::upper(code) == code) continue;
        ++found;
        std::cout << "  código com minúsculas: " << cp1252::toUtf8(code) << "\n";
    }
    if (found > 0)
        std::cout << "  " << found
                  << " código(s) de cliente com minúsculas: seus lançamentos não aparecem no "
                     "Movimento (informação)\n";
}

// Each known file is reported as absent, damaged or ok; only damage makes the exit 1, so a folder
// with some files absent can still pass.
int check(const std::string& folder) {
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    bool damaged = false;
    for (const auto* l : files::layouts::all()) {
        std::string path = pathOf(folder, *l);
        if (!exists(path)) {
            std::cout << l->name << ": ausente\n";
            continue;
        }
        // Layout verification only, so that damage inside the tables is left for check() to list
        // instead of failing the open.
        auto db = openExisting(folder, *l, Database::Verify::Layout);
        if (!db) {
            std::cout << l->name << ": danificado: não pode ser aberto: " << db.error().text
                      << "\n";
            damaged = true;
            continue;
        }
        auto faults = (*db)->check();
        if (!faults) {
            std::cout << l->name << ": danificado: " << faults.error().text << "\n";
            damaged = true;
        } else if (faults->empty()) {
            int64_t records = 0;
            // A table whose count cannot be read adds 0 to the total.
            for (const auto& t : l->tables) records += (*db)->count(t).ok() ? *(*db)->count(t) : 0;
            std::cout << l->name << ": ok (" << records << " registros)\n";
            // The two information passes run only on files found whole.
            if (l == &files::layouts::cadmov1()) reportDayBalances(**db);
            if (l == &files::layouts::cadfil1()) reportLowerCaseCodes(**db);
        } else {
            damaged = true;
            std::cout << l->name << ": danificado:";
            for (const auto& f : *faults) std::cout << " " << f << ";";
            std::cout << "\n";
        }
    }
    if (damaged)
        std::cout << "Use \"saldora-dados rebuild\" para reparar os arquivos danificados.\n";
    return damaged ? kFailure : kOk;
}

// Keeps a file aside under a name that says when: "CADMOV1.sld.danificado-20261212-194500". The
// file stays under its own name too until the caller puts another in its place, so a station
// never finds it missing (and creates an empty one). Empty on failure.
std::string keepAside(const std::string& path) {
    // localtime_r fills the stamp from local time, as in "20261212-194500".
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string aside = path + ".danificado-" + stamp;
    // When that name is taken, "-2", "-3" and so on are added until a free name is found.
    for (int n = 2; exists(aside); ++n)
        aside = path + ".danificado-" + stamp + "-" + std::to_string(n);
    // A hard link gives the same data a second name without copying it, and the original name
    // stays in place.
    if (link(path.c_str(), aside.c_str()) == 0) return aside;
    std::error_code ec; // a folder without hard links
    std::filesystem::copy_file(path, aside, ec);
    // Empty when the copy also fails; callers take that as "nothing kept aside".
    return ec ? std::string() : aside;
}

// A file whose tables are whole gets its keys rebuilt. Otherwise every record that can still be
// read goes into a new file, which takes the damaged one's place; the damaged file is kept aside.
int rebuildOne(const std::string& folder, const store::FileLayout& l) {
    // First tries to rebuild the keys in place; only if that fails, or the file cannot be opened,
    // are the records salvaged into a new file that replaces it.
    const std::string path = pathOf(folder, l);
    auto db = openExisting(folder, l, Database::Verify::Layout);
    // A file of the wrong layout is not salvaged; other open errors go on to salvage.
    if (!db && db.error().code == store::errc::WrongLayout) {
        std::cout << l.name << ": " << db.error().text << "\n";
        return kFailure;
    }
    if (db) {
        Status s = (*db)->rebuildKeys();
        // The keys count as rebuilt only when rebuildKeys succeeds and check() then finds no
        // fault; a failing rebuildKeys is carried into faults as its error.
        auto faults = s ? (*db)->check() : Result<std::vector<std::string>>(s.error());
        if (faults && faults->empty()) {
            std::cout << l.name << ": chaves reconstruídas\n";
            return kOk;
        }
        // Closes the file before salvage reads it and before it may be replaced.
        db->reset();
    }
    // The salvaged copy is built next to the file; a leftover copy from an earlier run is removed
    // first.
    const std::string rebuilt = path + "~recuperado";
    std::error_code ignored;
    std::filesystem::remove(rebuilt, ignored);
    auto salvaged = store::salvage(path, l, rebuilt);
    if (!salvaged) {
        // A partial salvaged copy is removed on failure, and the damaged file stays as it was.
        std::filesystem::remove(rebuilt, ignored);
        std::cout << l.name << ": não foi possível recuperar: " << salvaged.error().text << "\n";
        return kFailure;
    }
    // Kept aside before the rename, so the damaged data stays reachable under the aside name once
    // the recovered file takes its place.
    const std::string aside = keepAside(path);
    std::error_code ec;
    // std::filesystem::rename replaces the file at path, so the name is never left without a file.
    if (!aside.empty()) std::filesystem::rename(rebuilt, path, ec);
    if (aside.empty() || ec) {
        std::filesystem::remove(rebuilt, ignored);
        // On failure both the recovered copy and the aside name are removed; removing the aside
        // name, a hard link, leaves the original file untouched.
        if (!aside.empty()) std::filesystem::remove(aside, ignored);
        std::cout << l.name
                  << ": não foi possível pôr o arquivo recuperado no lugar do danificado; "
                  << "nada mudou\n";
        return kFailure;
    }
    std::cout << l.name << ": danificado; " << salvaged->saved << " registro(s) recuperado(s), ";
    // unreadable is empty when the salvage cannot tell how many records were lost, and atLeast
    // marks a lower bound.
    if (salvaged->unreadable)
        std::cout << (salvaged->atLeast ? "pelo menos " : "") << *salvaged->unreadable
                  << " não puderam ser lidos";
    else
        std::cout << "não se sabe quantos não puderam ser lidos";
    std::cout << "; o arquivo danificado foi guardado como "
              << std::filesystem::path(aside).filename().string() << "\n";
    // kOk only when the unreadable count is known and zero; an unknown count compares unequal to 0
    // and gives kFailure.
    return salvaged->unreadable == int64_t{0} ? kOk : kFailure;
}

// With no name every known file is rebuilt; an unknown name is a wrong call (exit 2).
int rebuild(const std::string& folder, const std::string& only) {
    std::vector<const store::FileLayout*> which;
    if (only.empty()) {
        which = files::layouts::all();
    } else {
        const auto* l = files::layouts::find(only);
        if (!l) {
            std::cerr << "Arquivo desconhecido: " << only << "\n";
            return kUsage;
        }
        which.push_back(l);
    }
    int result = kOk;
    for (const auto* l : which) {
        // An absent file is skipped silently when going through all files, but is a failure when
        // it was named.
        if (!exists(pathOf(folder, *l))) {
            if (!only.empty()) {
                std::cout << l->name << ": ausente\n";
                result = kFailure;
            }
            continue;
        }
        if (rebuildOne(folder, *l) != kOk) result = kFailure;
    }
    return result;
}

// Field names in table order: the CSV header dump writes and load insists on.
std::vector<std::string> header(const store::Table& t) {
    std::vector<std::string> h;
    for (const auto& f : t.fields) h.push_back(f.name);
    return h;
}

// Writes a table as CSV on standard output: the header first, then one line per record in key
// order, or by position when the table has no keys.
int dump(const std::string& folder, const std::string& wanted, const std::string& keyName) {
    Target target = findTarget(wanted);
    if (!target.layout) {
        std::cerr << "Arquivo desconhecido: " << wanted << "\n";
        return kUsage;
    }
    const store::Table& t = *target.table;
    // A named key, otherwise the table's first key, otherwise none.
    const store::Key* key = keyName.empty() ? (t.keys.empty() ? nullptr : &t.keys.front())
                                            : t.key(keyName);
    if (!keyName.empty() && !key) {
        std::cerr << "Chave desconhecida em " << t.name << ": " << keyName << "\n";
        return kUsage;
    }
    auto db = openExisting(folder, *target.layout);
    if (!db) {
        std::cerr << t.name << ": " << db.error().text << "\n";
        return kFailure;
    }
    std::cout << csv::line(header(t)) << "\n";
    auto emit = [&](const store::Record& r) {
        std::vector<std::string> fields;
        for (size_t i = 0; i < t.fields.size(); ++i)
            fields.push_back(store::plainText(t.fields[i], r[static_cast<int>(i)]));
        std::cout << csv::line(fields) << "\n";
    };
    if (key) {
        store::Cursor c(**db, t, *key);
        c.seekFirst();
        for (;;) {
            auto r = c.next();
            // A read error stops the walk with kFailure; lines already printed stay printed.
            if (!r) {
                std::cerr << t.name << ": " << r.error().text << "\n";
                return kFailure;
            }
            if (!r->has_value()) break;
            emit(**r);
        }
    } else { // a file without keys (one record): in order of position
        // Positions start at 1 and gaps reading RecordNotFound are skipped until count() records
        // have been seen: with a count of 1 and position 1 empty, position 2 is read and the loop
        // ends.
        for (int64_t pos = 1, seen = 0, total = *(*db)->count(t); seen < total; ++pos) {
            auto r = (*db)->get(t, pos);
            if (r) {
                emit(*r);
                ++seen;
            } else if (r.error().code != store::errc::RecordNotFound) {
                std::cerr << t.name << ": " << r.error().text << "\n";
                return kFailure;
            }
        }
    }
    return kOk;
}

// Writes help texts written in a text file into a help file, each replacing its control's text.
int loadHelpTexts(const std::string& helpFile, const std::string& textsPath) {
    std::ifstream in(textsPath, std::ios::binary);
    if (!in) {
        std::cerr << "Não foi possível ler " << textsPath << "\n";
        return kFailure;
    }
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    auto texts = ui::help::parseHelpTexts(written);
    if (!texts) {
        std::cerr << textsPath << ": " << texts.error().text << "\nNada foi gravado.\n";
        return kFailure;
    }
    auto book = ui::help::HelpBook::open(helpFile);
    if (!book) {
        std::cerr << helpFile << ": " << book.error().text << "\n";
        return kFailure;
    }
    for (const auto& text : *texts)
        if (Status s = (*book)->putText(text); !s) {
            std::cerr << text.key.procedure << " " << text.key.control << ": " << s.error().text
                      << "\n";
            return kFailure;
        }
    std::cout << texts->size() << " textos de ajuda gravados em " << helpFile << "\n";
    return kOk;
}

// Reads a CSV file whose header must equal the table's field names, checks every row, then adds
// all rows in one transaction, creating the file if it is missing.
int load(const std::string& folder, const std::string& wanted, const std::string& csvPath) {
    Target target = findTarget(wanted);
    if (!target.layout) {
        std::cerr << "Arquivo desconhecido: " << wanted << "\n";
        return kUsage;
    }
    const store::Table& t = *target.table;
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) {
        std::cerr << "Não foi possível ler " << csvPath << "\n";
        return kFailure;
    }
    // Every row is checked before anything is written: a bad row leaves the file as it was.
    csv::Reader reader(in);
    std::vector<std::string> fields;
    auto head = reader.next(fields);
    // A read error, an empty file and a different header all give the same message with the
    // expected header.
    if (!head || !*head || fields != header(t)) {
        std::cerr << "Linha 1: o cabeçalho deve ser: " << csv::line(header(t)) << "\n";
        return kFailure;
    }
    std::vector<std::pair<int, store::Record>> rows;
    bool bad = false;
    for (;;) {
        auto more = reader.next(fields);
        // A malformed CSV line stops at once, before anything is opened.
        if (!more) {
            std::cerr << "Linha " << reader.line() << ": " << more.error().text << "\n"
                      << "Nada foi gravado em " << t.name << ".\n";
            return kFailure;
        }
        if (!*more) break;
        // A blank line reads as one empty field and is skipped.
        if (fields.size() == 1 && fields[0].empty()) continue; // a blank line
        if (fields.size() != t.fields.size()) {
            std::cerr << "Linha " << reader.line() << ": " << fields.size() << " campos; "
                      << t.name << " tem " << t.fields.size() << ".\n";
            // A row with the wrong number of fields marks the load bad but reading goes on, so
            // every bad row is reported in one run.
            bad = true;
            continue;
        }
        store::Record r(t);
        for (size_t i = 0; i < fields.size(); ++i) {
            auto v = store::fromPlainText(t.fields[i], fields[i]);
            if (!v) {
                std::cerr << "Linha " << reader.line() << ": " << v.error().text << "\n";
                bad = true;
                // The first bad field ends that row's conversion; the row is still kept, but bad
                // stops the write.
                break;
            }
            (void)r.set(static_cast<int>(i), std::move(*v));
        }
        // The line number is kept with each record so that an add failure can name the line.
        rows.emplace_back(reader.line(), std::move(r));
    }
    if (bad) {
        std::cerr << "Nada foi gravado em " << t.name << ".\n";
        return kFailure;
    }
    // The file is opened, and created if missing, only once every row has passed.
    auto db = Database::open(pathOf(folder, *target.layout), *target.layout,
                             Database::Create::IfMissing);
    if (!db) {
        std::cerr << t.name << ": " << db.error().text << "\n";
        return kFailure;
    }
    store::Transaction tx(**db);
    if (!tx.status()) {
        std::cerr << t.name << ": " << tx.status().error().text << "\n";
        return kFailure;
    }
    for (auto& [lineNo, r] : rows) {
        // An add failure returns before commit, with the message that nothing was written.
        if (Status s = (*db)->add(r); !s) {
            std::cerr << "Linha " << lineNo << ": " << s.error().text << "\n"
                      << "Nada foi gravado em " << t.name << ".\n";
            return kFailure;
        }
    }
    if (Status s = tx.commit(); !s) {
        std::cerr << t.name << ": " << s.error().text << "\n";
        return kFailure;
    }
    std::cout << rows.size() << " registros incluídos em " << t.name << ".\n";
    return kOk;
}

// Nobody answers the tool's questions: a message goes to standard error, and a question that
// offers "No" (try again?) is answered with it, so that a failing write never loops.
class UnattendedMessages final : public MessageService {
  public:
    // buttons is a number of button flags; text that is not a number counts as no flags.
    int show(const Message& m) override {
        std::cerr << (m.caption.empty() ? "Mensagem" : m.caption) << ": " << m.text << "\n";
        int flags = 0;
        try {
            flags = std::stoi(m.buttons);
        } catch (...) {
        }
        // A question that offers No gets No, so a retry question ends the retry; otherwise the
        // message's default button, or Ok when it has none.
        if (flags & button::No) return button::No;
        return m.defaultButton != 0 ? m.defaultButton : button::Ok;
    }
    // Only prints; stop does not end the tool.
    void stop(const std::string& message, bool) override { std::cerr << message << "\n"; }
    [[noreturn]] void halt(int exitCode, const std::string& message) override {
        if (!message.empty()) std::cerr << message << "\n";
        // Ends the process with the given code, skipping the callers' clean-up.
        std::exit(exitCode);
    }
};

// Posts the rows of a file as a user posts them through the posting windows.
int post(const std::string& folder, const std::string& csvPath) {
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) {
        std::cerr << "Não foi possível ler " << csvPath << "\n";
        return kFailure;
    }
    UnattendedMessages unattended;
    // Installed before the files are opened, so any message raised while opening or posting goes
    // to standard error.
    setMessageService(&unattended);
    DataFile cadfil1(files::layouts::cadfil1()), tabmov1(files::layouts::tabmov1()),
        cadmov1(files::layouts::cadmov1());
    for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
        f->setLocation(folder);
        OpenDataFile(*f);
    }
    // The three files are passed in this order: client register, then tabmov1, then the postings.
    auto report = ledger::importPostings({cadfil1, tabmov1, cadmov1}, in);
    // The files are closed before the message service is removed, so messages raised while closing
    // are still handled.
    for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) CloseDataFile(*f);
    setMessageService(nullptr);
    for (const auto& [line, why] : report.refused)
        std::cerr << "Linha " << line << ": " << why << "\n";
    std::cout << report.posted << " lançamento(s) incluído(s); " << report.refused.size()
              << " linha(s) recusada(s).\n";
    // Any refused row makes the exit 1, even when others were posted.
    return report.refused.empty() ? kOk : kFailure;
}

// saldora-dados saldos <pasta> [--cliente CÓDIGO] [--de dd/mm/aaaa] [--grava]: the day balances
// that do not follow from the day balance before them and the date's postings, each date from the
// one before as it would be repaired; with --grava they are rewritten, in one transaction.
int dayBalancesCommand(std::vector<std::string> args);

// The options of `relatorio` and `exclui`, "--name value" pairs; `allowed` names those the
// command takes. False (after a message) on a wrong call or a bad value.
struct Options {
    // Client codes and the two dates are filled from the options; fields not given keep their
    // defaults.
    Criteria criteria;
    // user holds the cp1252 user name; output and perClientFolder are paths exactly as given.
    std::string user, output, perClientFolder;
};

bool readOptions(const std::vector<std::string>& args, size_t from,
                 const std::vector<std::string>& allowed, Options& o) {
    // Options come in pairs from the position from; an option left without a value, or one not in
    // allowed, returns false with no message, and the caller prints the usage text.
    for (size_t i = from; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return false;
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (std::find(allowed.begin(), allowed.end(), option) == allowed.end()) return false;
        auto code = [&](std::string& to, bool upper) {
            // Codes are turned from UTF-8 into cp1252 and fitted to 15 characters; text with no
            // cp1252 form fails.
            auto bytes = cp1252::fromUtf8(value);
            if (!bytes) return false;
            to = fixed::fit(*bytes, 15);
            if (upper) to = cp1252::upper(to);
            return true;
        };
        auto day = [&](int32_t& to) {
            // Dates are read with the @d06 picture; an empty result counts as day 0.
            auto read = picture::readPlain("@d06", value);
            if (!read) return false;
            to = read->empty() ? 0 : std::stoi(*read);
            return true;
        };
        bool ok = true;
        if (option == "--cliente-de") ok = code(o.criteria.cliente1, true);
        else if (option == "--cliente-ate") ok = code(o.criteria.cliente2, true);
        else if (option == "--cliente") ok = code(o.criteria.cliente1, false); // compared exactly
        else if (option == "--data-de" || option == "--data" || option == "--de")
            ok = day(o.criteria.data1);
        else if (option == "--data-ate") ok = day(o.criteria.data2);
        else if (option == "--usuario") {
            auto bytes = cp1252::fromUtf8(value);
            ok = bool(bytes);
            // User names are fitted to 40 characters.
            if (ok) o.user = fixed::fit(*bytes, 40);
        } else if (option == "--saida") o.output = value;
        else if (option == "--por-cliente") o.perClientFolder = value;
        // A value that failed conversion gets its own message here; a repeated option keeps its
        // last value.
        if (!ok) {
            std::cerr << "Valor inválido para " << option << ": " << value << "\n";
            return false;
        }
    }
    return true;
}

// The data files of a command, open while it lives.
struct Files {
    // The three files a report or deletion uses, constructed closed; the constructor opens them in
    // this order.
    DataFile cadfil1{files::layouts::cadfil1()}, tabmov1{files::layouts::tabmov1()},
        cadmov1{files::layouts::cadmov1()};
    UnattendedMessages unattended;
    // The message service is installed before the first file is opened.
    explicit Files(const std::string& folder) {
        setMessageService(&unattended);
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
            f->setLocation(folder);
            OpenDataFile(*f);
        }
    }
    // The destructor body closes the files and removes the service before the members themselves
    // are destroyed.
    ~Files() {
        for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) CloseDataFile(*f);
        setMessageService(nullptr);
    }
};

// Prints a report to the end, its pages written by the output file's extension as they come;
// nothing to print: "Nada a Imprimir." on standard error, no file. A report that stops on an
// error leaves the pages it printed and fails.
template <class Report>
int printReport(Report& report, report::PageStore& pages, const report::OutputOptions& options,
                const std::string& output) {
    // open() yields an error, or false when nothing is to be printed; either ends with the
    // "nothing to print" text before any output file exists.
    auto opened = report.open();
    if (!opened || !*opened) {
        if (!opened) std::cerr << opened.error().text << "\n";
        std::cerr << report::loadReportTexts({}).nothingToPrntText << "\n";
        return kFailure;
    }
    // The output file is set up only once the report has something to print.
    report::OutputWhileRunning file(pages, {}, output, options);
    Status ran;
    // Steps of 1000 records until the report ends, a step fails, or writing the pages fails.
    while (!file.failed()) {
        auto more = report.step(1000);
        // A step error is kept, so that the pages already printed are still finished and written.
        if (!more) ran = more.error();
        if (!more || !*more) break;
    }
    report.finish();
    // A failed write is reported first and ends the call; a run error is reported only when the
    // pages were written.
    if (Status written = file.finish(); !written) {
        std::cerr << "Não foi possível gravar " << output << ": " << written.error().text << "\n";
        return kFailure;
    }
    if (!ran) {
        std::cerr << ran.error().text << "\n";
        return kFailure;
    }
    std::cout << pages.count() << " página(s) em " << output << "; " << report.recordsRead()
              << " registro(s).\n";
    return kOk;
}

// How the statement cut per client runs: which clients it leaves out, and whether it e-mails them.
struct PerClient {
    bool omitWithoutPostings = false, omitZeroBalance = false, send = false, sendAgain = false;
};

// The statement cut per client: one PDF per client of the range in the folder, and a line per
// client on standard output (code, name, balance at the end, pages, file; with --enviar what
// became of its message) separated by tabs. Sending uses EXTRATOS.INI and EXTRATOS_ENVIADOS.TXT
// of the current folder (the program folder); a client not sent makes the exit 1.
int clientStatementsCommand(Files& f, const Options& o, const report::RunInfo& info,
                            const PerClient& how) {
    // Sending settings come from the current folder and are checked first, so a bad setup fails
    // before any folder or file is touched.
    std::unique_ptr<mailing::StatementSending> sending;
    if (how.send) {
        auto settings = mailing::MailSettings::load(".");
        Status usable = settings ? settings->check() : Status(settings.error());
        if (!usable) {
            std::cerr << usable.error().text << "\n";
            return kFailure;
        }
        sending = std::make_unique<mailing::StatementSending>(*settings, ".", how.sendAgain);
    }
    std::error_code failed;
    std::filesystem::create_directories(o.perClientFolder, failed);
    // create_directories leaves no error for an existing folder, so the is_directory test is what
    // catches a path that is a file.
    if (failed || !std::filesystem::is_directory(o.perClientFolder)) {
        std::cerr << "Não foi possível criar a pasta " << o.perClientFolder << "\n";
        return kFailure;
    }
    report::ClientStatements run(f.cadfil1.db(), f.cadmov1.db(), f.tabmov1.db(), o.criteria, info,
                                 {o.perClientFolder, how.omitWithoutPostings, how.omitZeroBalance,
                                  report::StatementReport::outputOptions()});
    auto opened = run.open();
    if (!opened || !*opened) {
        if (!opened) std::cerr << opened.error().text << "\n";
        std::cerr << report::loadReportTexts({}).nothingToPrntText << "\n";
        return kFailure;
    }
    int written = 0, notSent = 0;
    auto report = [&] {
        // takeEnded hands over the statements finished since the last call, so each client is
        // printed once.
        for (const report::ClientStatementFile& c : run.takeEnded()) {
            std::cout << cp1252::toUtf8(c.clientCode) << '\t' << cp1252::toUtf8(c.clientName)
                      << '\t' << cp1252::toUtf8(c.balanceText()) << '\t' << c.pages << '\t'
                      << (c.skipped ? "(omitido)" : c.path);
            // An omitted client counts neither as written nor as sent.
            if (!c.skipped) ++written;
            if (sending && !c.skipped) {
                const mailing::ClientOutcome sent =
                    sending->send(mailing::statementMail(c, run.criteria()));
                // Already sent counts as sent, so a run without --reenviar over clients sent
                // before does not fail.
                const bool went = sent.outcome == mailing::Outcome::Sent ||
                                  sent.outcome == mailing::Outcome::AlreadySent;
                if (!went) ++notSent;
                std::cout << '\t' << mailing::outcomeText(sent);
            }
            // endl flushes each client's line, so the output shows progress while the run goes on.
            std::cout << std::endl;
        }
    };
    for (;;) {
        auto more = run.step(1000);
        // Called after every step, even a failing one, so clients finished before an error are
        // still listed.
        report();
        if (!more) {
            std::cerr << more.error().text << "\n";
            return kFailure;
        }
        if (!*more) break;
    }
    if (Status finished = run.finish(); !finished) {
        // Statements that finish() completed are listed before its error.
        report();
        std::cerr << finished.error().text << "\n";
        return kFailure;
    }
    report();
    std::cout << written << " extrato(s) em " << o.perClientFolder << "; " << run.recordsRead()
              << " registro(s).\n";
    if (sending && notSent > 0) std::cout << notSent << " extrato(s) não enviado(s).\n";
    // notSent stays 0 without sending, so the exit is then 0 whenever the run succeeded.
    return notSent > 0 ? kFailure : kOk;
}

// saldora-dados relatorio <pasta> saldora|fechamento|filiais|contas [options] --saida ARQUIVO
// Runs what the report's window or menu item runs, with the same code (for the statement: both
// preparation passes over every client first), written as PDF, HTML or text by the output
// file's extension. The logo is LOGO.BMP of the current folder. The statement with --por-cliente
// writes one PDF per client instead.
int reportCommand(std::vector<std::string> args) {
    // The folder and the report's name come first; everything after them is switches and options.
    if (args.size() < 2) return usage();
    const std::string folder = args[0], which = args[1];
    // Switches without a value, those of the statement cut per client.
    auto flag = [&](const char* name) {
        // Searched from the third argument on; each switch is removed so that the options left
        // form the name-value pairs readOptions expects.
        auto at = std::find(args.begin() + 2, args.end(), name);
        if (at == args.end()) return false;
        args.erase(at);
        return true;
    };
    PerClient how;
    how.omitWithoutPostings = flag("--omite-sem-lancamentos");
    how.omitZeroBalance = flag("--omite-saldo-zero");
    how.sendAgain = flag("--reenviar");
    how.send = flag("--enviar") || how.sendAgain;
    // Each report takes its own options; an unknown report name gives the usage text.
    std::vector<std::string> allowed{"--usuario", "--saida"};
    if (which == "saldora")
        allowed.insert(allowed.end(), {"--cliente-de", "--cliente-ate", "--data-de", "--data-ate",
                                       "--por-cliente"});
    else if (which == "fechamento")
        allowed.push_back("--data");
    else if (which != "filiais" && which != "contas")
        return usage();
    Options o;
    if (!readOptions(args, 2, allowed, o)) return usage();
    const bool perClient = !o.perClientFolder.empty();
    // One output: a file, or a folder of files per client.
    if (o.output.empty() == !perClient) return usage();
    // The per-client switches make sense only with --por-cliente.
    if (!perClient && (how.omitWithoutPostings || how.omitZeroBalance || how.send)) return usage();
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    Files f(folder);
    report::PageStore pages;
    // The run is stamped with the given user and the current date and time.
    const report::RunInfo info{o.user, date::today(), clock_time::now()};
    if (which == "fechamento") {
        // The closing takes the date given with --data.
        report::ClosingReport closing(f.cadmov1.db(), o.criteria.data1, info, pages);
        return printReport(closing, pages, report::ClosingReport::outputOptions(), o.output);
    }
    if (which == "filiais" || which == "contas") {
        const bool clients = which == "filiais";
        report::Listing listing(clients ? report::Listing::Kind::Filiais
                                        : report::Listing::Kind::Contas,
                                clients ? f.cadfil1.db() : f.tabmov1.db(), info, pages);
        return printReport(listing, pages, listing.outputOptions(), o.output);
    }
    // The preparation passes: a failure ends its pass, and the statement still runs.
    for (auto pass : {ledger::DayBalancePass::ExcluiSaldosSemLancamentos,
                      ledger::DayBalancePass::TransfereSaldosSemLancamento}) {
        // Each pass gets the same criteria as the statement and runs to its end, 1000 records a
        // step; the first pass finishes before the second starts.
        ledger::DayBalancePassRun run(pass, f.cadfil1.db(), f.cadmov1.db(), o.criteria);
        for (;;) {
            auto more = run.step(1000);
            if (!more) {
                std::cerr << ledger::passText(pass) << ": " << more.error().text << "\n";
                break;
            }
            if (!*more) break;
        }
    }
    if (perClient)
        return clientStatementsCommand(f, o, info, how);
    report::StatementReport statement(f.cadfil1.db(), f.cadmov1.db(), f.tabmov1.db(), o.criteria,
                                      info, pages);
    return printReport(statement, pages, report::StatementReport::outputOptions(), o.output);
}

// saldora-dados exclui <pasta> --data-de d --data-ate d [--cliente CÓDIGO]
// The deletion process of the mass-deletion windows: every record of the range, of all clients
// or of the one client (its code compared exactly).
int deleteCommand(const std::vector<std::string>& args) {
    // The folder comes first, and both dates must be given.
    if (args.empty()) return usage();
    const std::string folder = args[0];
    Options o;
    auto given = [&](const char* option) {
        // Looks for an option among the arguments after the folder.
        return std::find(args.begin() + 1, args.end(), option) != args.end();
    };
    const bool dates = given("--data-de") && given("--data-ate");
    if (!readOptions(args, 1, {"--data-de", "--data-ate", "--cliente"}, o) || !dates)
        return usage();
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    // The scope comes from whether --cliente was given; the code was read without upper-casing, so
    // it must match as stored.
    const bool oneClient = given("--cliente");
    Files f(folder);
    ledger::PostingDeletion deletion(f.cadmov1.db(),
                                     oneClient ? ledger::PostingDeletion::Scope::OneClient
                                               : ledger::PostingDeletion::Scope::AllClients,
                                     o.criteria);
    // Stepped as the window steps it: another station waits for the file no longer than then.
    int result = kOk;
    // runToEnd gives a stop description when the deletion ended early; the message depends on
    // whether deleting or reading the record failed.
    if (auto stop = deletion.runToEnd()) {
        const Message m =
            stop->failure == ledger::PostingDeletion::Failure::Delete
                ? warningMessage(warning::PutOrDelete, "Process:View", "Delete", &stop->error)
                : warningMessage(warning::RecordAccess, "CADMOV1", {}, &stop->error);
        std::cerr << m.text << "\n";
        result = kFailure;
    }
    // The count is printed even after a failure, as records deleted before the stop stay deleted.
    std::cout << deletion.deleted() << " registro(s) excluído(s).\n";
    return result;
}

// saldora-dados exporta <pasta> --campos "NOME[=FORMATO],..." [--cabecalho] --saida ARQUIVO
// Writes the client register as ExportaClientes does, with the same writer; a field without a
// format takes the one it starts with in the window.
int exportRegister(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string folder = args[0];
    std::string fieldList, output;
    bool header = false;
    // --campos and --saida each take the next word; any other word, or either at the end with no
    // value, gives the usage text.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--cabecalho") header = true;
        else if (args[i] == "--campos" && i + 1 < args.size()) fieldList = args[++i];
        else if (args[i] == "--saida" && i + 1 < args.size()) output = args[++i];
        else return usage();
    }
    if (fieldList.empty() || output.empty()) return usage();
    std::vector<report::ExportField> fields;
    // Splits on commas, trying each item after the last comma as well: "A,B" gives "A" and "B",
    // while "A," also gives an empty item, which is reported as an unknown field.
    for (size_t start = 0; start <= fieldList.size();) {
        size_t comma = fieldList.find(',', start);
        if (comma == std::string::npos) comma = fieldList.size();
        std::string item = fieldList.substr(start, comma - start);
        start = comma + 1;
        // The name is the part before '='; with no '=' the known field's own format stays.
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const report::ExportField* known = report::exportableField(name);
        if (!known) {
            std::cerr << "Campo desconhecido: \"" << name << "\". Campos:";
            for (const auto& f : report::exportableFields()) std::cerr << " " << f.name;
            std::cerr << "\n";
            return kUsage;
        }
        report::ExportField field = *known;
        if (equals != std::string::npos) {
            auto format = cp1252::fromUtf8(item.substr(equals + 1));
            if (!format) {
                std::cerr << name << ": " << format.error().text << "\n";
                return kUsage;
            }
            field.format = *format;
        }
        fields.push_back(std::move(field));
    }
    // The field list is checked as a whole before the folder is opened, so a bad list is a wrong
    // call (exit 2).
    auto layout = report::ExportLayout::of(fields);
    if (!layout) {
        std::cerr << layout.error().text << "\n";
        return kUsage;
    }
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    auto db = openExisting(folder, files::layouts::cadfil1());
    if (!db) {
        std::cerr << "CADFIL1: " << db.error().text << "\n";
        return kFailure;
    }
    UnattendedMessages unattended; // failures to standard error; a failed write is not retried
    setMessageService(&unattended);
    auto lines = report::exportClients(**db, *layout, header, output);
    setMessageService(nullptr);
    // On failure nothing more is printed here; the exit is 1.
    if (!lines) return kFailure;
    std::cout << *lines << " linha(s) em " << output << ".\n";
    return kOk;
}

// One line of standard input; on a terminal after a prompt and without echo.
bool readSecret(const char* prompt, std::string& line) {
    // On a terminal, the prompt goes to standard error and echo is off while the line is read;
    // piped input is read with no prompt.
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        // Echo is restored, and a newline written because the Enter typed was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    // A trailing carriage return is dropped, so a password piped from a CR LF file compares equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return read;
}

// saldora-dados administrador <pasta> <login> [nome]
// The way back in when nobody can log in (SEGURANCA deleted or damaged in a folder with data, or
// every administrator's password forgotten): the login becomes an administrator with the new
// password, read twice from standard input. A damaged SEGURANCA is kept aside first; its users
// and rights are then lost, and the administrator grants them again.
int administrator(const std::vector<std::string>& args) {
    // The folder and login, with the name optional.
    if (args.size() < 2 || args.size() > 3) return usage();
    const std::string folder = args[0], login = args[1], name = args.size() == 3 ? args[2] : "";
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    std::string password, repeated;
    // Both lines are read before anything is opened; end of input on either fails.
    if (!readSecret("Nova senha: ", password) || !readSecret("Repita a nova senha: ", repeated)) {
        std::cerr << "A senha e a sua repetição devem vir em duas linhas.\n";
        return kFailure;
    }
    if (password != repeated) {
        std::cerr << "A senha e a sua repetição não conferem. Nada mudou.\n";
        return kFailure;
    }
    UnattendedMessages unattended;
    setMessageService(&unattended);
    int result = kOk;
    {
        // The block ends the component's life before the message service is removed.
        security::Security component;
        component.setDataFolder(folder);
        Status s = component.installAdministrator(login, name, password);
        if (!s && s.error().code == security::errc::NoSecurityFile) {
            const std::string path = pathOf(folder, security::files::layouts::seguranca());
            const std::string aside = keepAside(path);
            std::error_code ec;
            // Removed only once a second name holds its data; if either step fails nothing changes
            // and the retry is skipped.
            if (!aside.empty()) std::filesystem::remove(path, ec);
            if (aside.empty() || ec) {
                std::cerr
                    << "SEGURANCA está danificado e não pôde ser guardado à parte. Nada mudou.\n";
                result = kFailure;
            } else {
                std::cout << "SEGURANCA estava danificado; foi guardado como "
                          << std::filesystem::path(aside).filename().string()
                          << " (seus usuários e direitos não passam ao novo).\n";
                s = component.installAdministrator(login, name, password);
            }
        }
        // result is already kFailure when the keep-aside failed; otherwise the outcome of the last
        // attempt decides.
        if (result == kOk && !s) {
            std::cerr << s.error().text << "\n";
            result = kFailure;
        } else if (result == kOk) {
            std::cout << "O usuário " << login << " é administrador, com a nova senha.\n";
        }
    }
    setMessageService(nullptr);
    return result;
}

int pictures(std::vector<std::string> args) {
    // A leading --parse switches from formatting values to reading typed text back.
    bool parse = !args.empty() && args[0] == "--parse";
    if (parse) args.erase(args.begin());
    if (args.size() < 2) return usage();
    auto pic = cp1252::fromUtf8(args[0]); // pictures hold cp1252 literals, as values do
    if (!pic) {
        std::cerr << pic.error().text << "\n";
        return kFailure;
    }
    int result = kOk;
    // Each value is converted and processed on its own; a failing one sets the exit to 1 while the
    // rest are still printed.
    for (size_t i = 1; i < args.size(); ++i) {
        auto in = cp1252::fromUtf8(args[i]);
        if (!in) {
            std::cerr << in.error().text << "\n";
            result = kFailure;
            continue;
        }
        auto out = parse ? picture::readPlain(*pic, *in) : picture::formatPlain(*pic, *in);
        if (!out) {
            std::cerr << args[i] << ": " << out.error().text << "\n";
            result = kFailure;
            continue;
        }
        // Quoted, so blanks at either end of the result are visible.
        std::cout << "\"" << cp1252::toUtf8(*out) << "\"\n";
    }
    return result;
}

int dates(const std::string& arg) {
    static const char* kWeekdays[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                      "quinta-feira", "sexta-feira", "sábado"};
    // Only digits count as a day number; anything else, a slash included, is read as a date
    // through @d06.
    bool number = !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
    int32_t day = 0;
    if (number) {
        try {
            day = std::stoi(arg);
        } catch (...) {
            // A number too large for stoi becomes -1, which toYmd is then given to accept or
            // reject like any other day.
            day = -1;
        }
        if (!date::toYmd(day)) {
            std::cerr << "Número de data fora do intervalo de 01/01/1801 a 31/12/9999: " << arg
                      << "\n";
            return kFailure;
        }
    } else {
        auto read = picture::readPlain("@d06", arg);
        if (!read) {
            std::cerr << read.error().text << "\n";
            return kFailure;
        }
        day = std::stoi(*read);
    }
    auto shown = picture::format("@d06", picture::Value(int64_t{day}));
    std::cout << day << " = " << (shown ? *shown : std::string("?")) << " ("
              << kWeekdays[date::weekday(day)] << ")\n";
    return kOk;
}

int dayBalancesCommand(std::vector<std::string> args) {
    if (args.empty()) return usage();
    const std::string folder = args[0];
    // --grava is removed before the options are read, since it has no value.
    const auto grava = std::find(args.begin(), args.end(), "--grava");
    const bool write = grava != args.end();
    if (write) args.erase(grava);
    Options o;
    // Only the client code and the start date are taken; the client is kept as typed.
    if (!readOptions(args, 1, {"--cliente", "--de"}, o)) return usage();
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "Pasta não encontrada: " << folder << "\n";
        return kFailure;
    }
    auto db = openExisting(folder, files::layouts::cadmov1());
    if (!db) {
        std::cerr << "CADMOV1 não pode ser aberto: " << db.error().text << "\n";
        return kFailure;
    }
    std::cout << "Saldos do dia que não seguem do saldo anterior e dos lançamentos do dia"
              << (o.criteria.data1 ? " a partir de " + shownDate(o.criteria.data1) : "")
              << ".\nAtenção: saldos transportados e a exclusão de lançamentos deixam registros "
                 "assim de propósito (o saldo\nde um período excluído continua no saldo do dia "
                 "seguinte); regravá-los perde esse saldo. Use --de\npara começar depois deles.\n";
    ledger::AuditScope scope{std::string(fixed::clip(o.criteria.cliente1)), o.criteria.data1, true};
    // The same printFinding shows each balance, whether it is only reported or rewritten.
    auto found = write ? ledger::repairDayBalances(**db, scope, printFinding)
                       : ledger::auditDayBalances(**db, printFinding, scope);
    if (!found) {
        std::cerr << (write ? "Nada foi gravado: " : "Erro lendo CADMOV1: ") << found.error().text
                  << "\n";
        return kFailure;
    }
    if (write) std::cout << *found << " saldo(s) do dia regravado(s).\n";
    else if (*found > 0)
        std::cout << *found << " saldo(s) do dia a regravar; nada foi gravado (use --grava).\n";
    else std::cout << "Nenhum.\n";
    // Rewriting, or finding nothing to rewrite, gives 0; findings left unwritten give 1.
    return write || *found == 0 ? kOk : kFailure;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string cmd = args[0];
    args.erase(args.begin());
    // The commands that write into the data folder leave alone one a restore has not ended.
    const bool writes = cmd == "rebuild" || cmd == "load" || cmd == "lancar" ||
                        cmd == "relatorio" || cmd == "exclui" || cmd == "administrador" ||
                        (cmd == "saldos" &&
                         std::find(args.begin(), args.end(), "--grava") != args.end());
    // The folder is always the first argument after the command; saldos counts as writing only
    // with --grava, and relatorio counts because it runs the day balance passes before the
    // statement.
    if (writes && !args.empty())
        if (auto refusal = restore_mark::restoreRefusal(args[0])) {
            std::cerr << *refusal << "\n";
            return kFailure;
        }
    // Commands with fixed argument counts are matched here only with those counts; any other count
    // falls through to the usage text.
    if (cmd == "check" && args.size() == 1) return check(args[0]);
    if (cmd == "rebuild" && (args.size() == 1 || args.size() == 2))
        return rebuild(args[0], args.size() == 2 ? args[1] : "");
    if (cmd == "dump" && args.size() == 2) return dump(args[0], args[1], "");
    if (cmd == "dump" && args.size() == 4 && args[2] == "--key") return dump(args[0], args[1], args[3]);
    if (cmd == "load" && args.size() == 3) return load(args[0], args[1], args[2]);
    if (cmd == "ajuda" && args.size() == 2) return loadHelpTexts(args[0], args[1]);
    if (cmd == "lancar" && args.size() == 2) return post(args[0], args[1]);
    // These commands check their own arguments.
    if (cmd == "saldos") return dayBalancesCommand(args);
    if (cmd == "relatorio") return reportCommand(args);
    if (cmd == "exclui") return deleteCommand(args);
    if (cmd == "exporta") return exportRegister(args);
    if (cmd == "administrador") return administrator(args);
    if (cmd == "picture") return pictures(args);
    if (cmd == "date" && args.size() == 1) return dates(args[0]);
    return usage();
}
