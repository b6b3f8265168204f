#pragma once
// RelatorioSaldora, the current-account statement, as plain code: the postings and day balances
// of a range of clients and dates read in MOV1:KEY_CADMOV order and grouped by client, by day and,
// within a day, by account. Each record read gives the lines the statement prints for it — the
// headers and totals its group breaks call for, then its detail line — with the figures as the
// report shows them. How the lines are laid on paper is the layout's business
// (statement_layout.h); how the run is driven (a timer, a batch) the caller's.
#include "data/decimal.h"
#include "data/files.h"
#include "data/globals.h"
#include "data/result.h"
#include "data/store.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace saldora::report {

struct StatementLine {
    enum class Kind { ClientHeader, DayHeader, Detail, AccountTotal, DayTotal };
    Kind kind = Kind::Detail;
    // ClientHeader: the client's name and code, and the balance before its first record.
    std::string clientName, clientCode;
    Decimal saldoAnterior;
    // DayHeader and Detail: the date.
    int32_t date = 0;
    // Detail: the account (blank for a day balance), its description ("Saldo nesta data" for a day
    // balance), the complement, the amounts (blank when zero) and the balance after the record.
    std::string account, description, complement;
    Decimal credit, debit, balance;
    bool balanceShownWhenZero = false; // a day balance of zero prints "0,00"
    // AccountTotal and DayTotal: the sums.
    Decimal creditSum, debitSum;
};

class Statement {
  public:
    // Over open CADFIL1, CADMOV1 and TABMOV1. A blank Cliente1 becomes the first client in code
    // order (see criteria(): the window shows it afterwards).
    Statement(store::Database& cadfil1, store::Database& cadmov1, store::Database& tabmov1,
              Criteria criteria);
    ~Statement();

    // Positions the reading; false when no record falls in the selection (nothing to print).
    Result<bool> open();
    const Criteria& criteria() const { return criteria_; }
    // The progress total: every record of CADMOV1.
    Result<int64_t> total();
    int64_t recordsRead() const { return read_; }

    // Reads up to `records` records of the selection, appending their lines. False once the
    // selection is exhausted. A read error ends the reading as if the file had ended.
    Result<bool> step(int records, std::vector<StatementLine>& lines);
    // Closes the open groups (the last account subtotal and day total).
    void finish(std::vector<StatementLine>& lines);

  private:
    // A record of the selection, read once into its fields.
    struct Read {
        store::Record record;
        files::Cadmov1 m;
    };
    Result<std::optional<Read>> nextInSelection();
    void breaks(const Read& r, std::vector<StatementLine>& lines);
    void closeClient(std::vector<StatementLine>& lines);
    void openClient(const Read& r, std::vector<StatementLine>& lines);
    void closeDay(std::vector<StatementLine>& lines);
    void openDay(const Read& r, std::vector<StatementLine>& lines);
    void closeAccount(std::vector<StatementLine>& lines);
    void openAccount(const Read& r);
    std::string accountDescription(const std::string& code);

    store::Database &cadfil1_, &cadmov1_, &tabmov1_;
    Criteria criteria_;
    std::string fromFolded_, toFolded_; // the client range, without regard to case
    std::unique_ptr<store::Cursor> view_;
    std::optional<Read> current_; // read, not yet printed
    int64_t read_ = 0;
    bool exhausted_ = false;
    // The groups being printed.
    std::string lastClient_, lastAccount_;
    int32_t lastDate_ = 0;
    bool started_ = false, finished_ = false;
    int64_t credito_ = 0, debito_ = 0, creditoH_ = 0, debitoH_ = 0; // cents
    std::map<std::string, std::string> accounts_;                   // descriptions read, by code
};

} // namespace saldora::report
