// A station posting for tests: a separate process that posts through the ledger's posting rules
// on a data folder, as `saldora-dados lancar` and the posting form do.
//   posting_worker <folder> <seed> <seconds> [first-day]
// Clients C1..C3 and account 003 must be on file. Each posting saved prints "ok <complement>"
// once it is committed (the complement names the posting uniquely); a refused one prints
// "no <reason>". The posting date moves on every two seconds from the first day, and a posting
// goes now and then to the next date, so stations meet on one date and on the next.
#include "data/files.h"
#include "ledger/posting_import.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace saldora;

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string folder = argv[1];
    const unsigned seed = static_cast<unsigned>(std::atoi(argv[2]));
    const double seconds = std::atof(argv[3]);
    const int32_t firstDay = argc > 4 ? std::atoi(argv[4]) : 81000;

    DataFile cadfil1(files::layouts::cadfil1()), tabmov1(files::layouts::tabmov1()),
        cadmov1(files::layouts::cadmov1());
    for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) {
        f->setLocation(folder);
        OpenDataFile(*f);
    }
    const ledger::PostingFiles files{cadfil1, tabmov1, cadmov1};
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0;; ++n) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0 && elapsed >= seconds) break;
        ledger::PostingRow row;
        row.client = "C" + std::to_string(1 + random() % 3);
        row.date = firstDay + static_cast<int32_t>(elapsed / 2) + (random() % 4 == 0 ? 1 : 0);
        row.account = "003";
        row.complement = "S" + std::to_string(seed) + "N" + std::to_string(n);
        const int64_t cents = 1 + static_cast<int64_t>(random() % 100000);
        (random() % 3 == 0 ? row.debit : row.credit) = Decimal::fromCents(cents);
        if (auto refused = ledger::postRow(files, row))
            std::printf("no %s\n", refused->c_str());
        else
            std::printf("ok %s\n", row.complement.c_str());
        std::fflush(stdout);
    }
    for (DataFile* f : {&cadfil1, &tabmov1, &cadmov1}) CloseDataFile(*f);
    return 0;
}
