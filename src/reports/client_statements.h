#pragma once
// The statement cut into one file per client, as an office mails it out: the same selection, groups
// and figures as RelatorioSaldora over a range of clients, each client's lines laid on pages of
// their own (the statement's page header, pages numbered from 1) and written as a PDF named after
// the client's code and the period. A run of the batch command and of the sending window alike.
#include "data/decimal.h"
#include "reports/band_items.h"
#include "reports/page_store.h"
#include "reports/report_output.h"
#include "reports/report_writer.h"
#include "reports/statement.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace saldora::report {

struct ClientStatementOptions {
    std::string folder;               // where the files go (it must exist)
    bool skipWithoutPostings = false; // leave out a client with only day balances in the period
    bool skipZeroBalance = false;     // leave out a client whose balance at the end is zero
    OutputOptions output;             // the PDF's properties and the pictures' folder
};

// One client of the range, once its lines are all read.
struct ClientStatementFile {
    std::string clientCode, clientName, email; // as stored (Windows-1252), trimmed
    Decimal finalBalance;  // the balance at the end: its last day balance, else the one brought in
    bool hadPostings = false;
    bool skipped = false;  // left out by the options: no file
    int pages = 0;
    std::string path;      // the file written (UTF-8)

    // The balance at the end as the statement prints it: "1.234,56", "-6,00".
    std::string balanceText() const;
};

class ClientStatements {
  public:
    ClientStatements(store::Database& cadfil1, store::Database& cadmov1, store::Database& tabmov1,
                     Criteria criteria, RunInfo run, ClientStatementOptions options);
    ~ClientStatements();

    // Positions the reading; false when nothing falls in the selection.
    Result<bool> open() { return statement_.open(); }
    Result<int64_t> total() { return statement_.total(); }
    // Reads up to `records` records, writing each client's file as its lines end. False once the
    // selection is exhausted; an error when a file cannot be written (the run should stop).
    Result<bool> step(int records);
    // Ends the last client.
    Status finish();

    // The clients ended since the last call, in order.
    std::vector<ClientStatementFile> takeEnded();

    const Criteria& criteria() const { return statement_.criteria(); }
    int64_t recordsRead() const { return statement_.recordsRead(); }

  private:
    Status print();
    Status endClient();
    void startClient(const StatementLine& header);
    std::string fileName(const std::string& clientCode);

    store::Database& cadfil1_;
    Statement statement_;
    RunInfo run_;
    ClientStatementOptions options_;
    PageStore pages_;
    std::unique_ptr<ReportWriter> writer_; // the client being printed
    ClientStatementFile current_;
    std::vector<ClientStatementFile> ended_;
    std::vector<StatementLine> lines_;
    std::set<std::string> namesUsed_; // folded, so two codes never share a file
};

// "RelatorioSaldora_C0001_01-11-2026_30-11-2026.pdf": the characters a file name cannot hold
// replaced by "_"; a blank date is "inicio" (first date) or "fim" (last).
std::string clientStatementFileName(const std::string& clientCode, int32_t data1, int32_t data2);

} // namespace saldora::report
