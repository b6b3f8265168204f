#pragma once
// The day figures of the posting browse for one client and date, and the order in which the
// browse runs the balance rules: at opening (a day without amounts loses its day-balance record,
// then the figures, then the refusal of a date before the client's latest posting), after every
// return from the posting form or refill of the list (the day-balance record rewritten or
// removed from the postings on file), and for every posting added, changed or deleted: the
// posting and its day balance in one write transaction, so that another station or a crash
// never leaves one without the other.
#include "ledger/day_balance.h"

namespace saldora::ledger {

enum class PostingChange { Add, Change, Delete };

class PostingDay {
  public:
    // `cadmov1` must be open while the day is in use.
    PostingDay(DataFile& cadmov1, std::string cliente1, int32_t data1);

    enum class Outcome {
        Open,         // the browse goes on (after save: written, with its day balance)
        LaterPosting, // the client has a later posting: the browse shows why and closes
        ReadFailed,   // CADMOV1 could not be read: warning 35, the browse closes
        Closed,       // the user gave up removing the day-balance record: the browse closes
        // save only; nothing was written:
        ChangedElsewhere, // another station changed the posting: it holds the stored version
        TooLarge,         // a sum or the day balance would leave DECIMAL(11,2)
        WriteFailed,      // the transaction failed (error)
    };
    struct Step {
        Outcome outcome = Outcome::Open;
        int32_t laterDate = 0; // LaterPosting
        Error error;           // ReadFailed, WriteFailed
    };

    Step open();
    Step refresh();
    // Adds, writes back or deletes `posting` (a record of this client and date) together with the
    // day's balance, the balance brought forward read in the same transaction; refused when the
    // client has a posting on a later date. An added posting gets its position and version.
    Step save(PostingChange change, store::Record& posting);

    const std::string& cliente1() const { return cliente1_; }
    int32_t data1() const { return data1_; }

    // LOC:Credito, LOC:Debito, LOC:SaldoAnterior, LOC:Saldo.
    Decimal credito, debito, saldoAnterior, saldo;
    bool balanceWriteAllowed = false;

  private:
    Step writeDayBalance(); // GravaSaldoDoDia from what is on file, then the figures
    Step takeSums();        // the sums read into the figures
    void showFigures(const DayFigures& figures);

    DataFile& cadmov1_;
    std::string cliente1_;
    int32_t data1_;
};

} // namespace saldora::ledger
