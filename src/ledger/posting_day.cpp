#include "ledger/posting_day.h"

#include "data/files.h"

namespace saldora::ledger {

PostingDay::PostingDay(DataFile& cadmov1, std::string cliente1, int32_t data1)
    : cadmov1_(cadmov1), cliente1_(std::move(cliente1)), data1_(data1) {}

PostingDay::Step PostingDay::takeSums() {
    auto sums = SomaTotaisDoDia(cadmov1_.db(), cliente1_, data1_);
    if (!sums) return {Outcome::ReadFailed, 0, sums.error()};
    // Added in floating point, kept to two places.
    if (auto c = Decimal::fromDouble(sums->credit)) credito = *c;
    if (auto d = Decimal::fromDouble(sums->debit)) debito = *d;
    return {};
}

void PostingDay::showFigures(const DayFigures& f) {
    credito = f.credito;
    debito = f.debito;
    if (balanceWriteAllowed) {
        saldoAnterior = f.saldoAnterior;
        saldo = f.saldo;
    }
}

PostingDay::Step PostingDay::writeDayBalance() {
    DayFigures figures;
    auto kept = GravaSaldoDoDia(cadmov1_, cliente1_, data1_, balanceWriteAllowed, figures);
    if (!kept) return {Outcome::ReadFailed, 0, kept.error()};
    if (!*kept) return {Outcome::Closed, 0, {}};
    // A balance beyond DECIMAL(11,2) is never stored in place of the right one.
    if (!figures.fits && balanceWriteAllowed) messages().show(dayBalanceTooLargeMessage());
    showFigures(figures);
    return {};
}

PostingDay::Step PostingDay::open() {
    // A date opened without postings loses a day-balance record left on it; nothing else can be
    // written yet.
    balanceWriteAllowed = false;
    saldoAnterior = Decimal{};
    if (Step s = writeDayBalance(); s.outcome != Outcome::Open) return s;

    auto figures = readDayFigures(cadmov1_.db(), cliente1_, data1_);
    if (!figures) return {Outcome::ReadFailed, 0, figures.error()};
    balanceWriteAllowed = true;
    showFigures(*figures);

    auto later = VerificaLancamentoPosterior(cadmov1_.db(), cliente1_, data1_);
    if (!later) return {Outcome::ReadFailed, 0, later.error()};
    if (*later) {
        balanceWriteAllowed = false;
        return {Outcome::LaterPosting, **later, {}};
    }
    return takeSums();
}

PostingDay::Step PostingDay::refresh() { return writeDayBalance(); }

PostingDay::Step PostingDay::save(PostingChange change, store::Record& posting) {
    store::Database& db = cadmov1_.db();
    const store::Record asGiven = posting;
    store::Transaction t(db);
    if (!t.status()) return {Outcome::WriteFailed, 0, t.status().error()};

    // Another station may have posted on a later date since the browse opened.
    auto later = VerificaLancamentoPosterior(db, cliente1_, data1_);
    if (!later) return {Outcome::WriteFailed, 0, later.error()};
    if (*later) {
        balanceWriteAllowed = false;
        return {Outcome::LaterPosting, **later, {}};
    }

    Status written;
    switch (change) {
    case PostingChange::Add:
        written = db.add(posting);
        break;
    case PostingChange::Change:
        written = db.put(posting);
        break;
    case PostingChange::Delete: {
        auto stored = db.get(files::Cadmov1::table(), posting.position);
        written = stored ? db.remove(*stored) : Status(stored.error());
        break;
    }
    }
    if (!written) {
        posting = asGiven;
        if (written.error().code == store::errc::ChangedByAnotherStation) {
            auto stored = db.get(files::Cadmov1::table(), posting.position);
            if (!stored) return {Outcome::WriteFailed, 0, stored.error()};
            posting = *stored;
            return {Outcome::ChangedElsewhere, 0, written.error()};
        }
        return {Outcome::WriteFailed, 0, written.error()};
    }

    auto figures = readDayFigures(db, cliente1_, data1_);
    if (!figures) return {Outcome::WriteFailed, 0, figures.error()};
    if (!figures->fits) {
        posting = asGiven;
        return {Outcome::TooLarge, 0, {}};
    }
    DayBalanceWrite attempted;
    if (Status s = storeDayBalance(db, cliente1_, data1_, *figures, true, attempted); !s) {
        posting = asGiven;
        return {Outcome::WriteFailed, 0, s.error()};
    }
    if (Status s = t.commit(); !s) {
        posting = asGiven;
        return {Outcome::WriteFailed, 0, s.error()};
    }
    balanceWriteAllowed = true;
    showFigures(*figures);
    return {};
}

} // namespace saldora::ledger
