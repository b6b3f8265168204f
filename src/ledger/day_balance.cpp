/*
 * Applies the day-balance rules over CADMOV1 through two keys. MOV1:KEY_CADMOV walks a client's
 * records by client and date. MOV1:KEY_CADMOV_1 finds a day-balance record by flag, client, date
 * and account. readDayFigures combines the day's sums with the balance brought forward, and
 * storeDayBalance adds, updates or removes the record inside the caller's transaction.
 * GravaSaldoDoDia runs both in one transaction, turns a failure into warnings, and loops while the
 * user asks to retry.
 */
#include "ledger/day_balance.h"

#include "data/files.h"
#include "data/key_values.h"
#include "data/picture.h"
#include "data/text.h"

namespace saldora::ledger {
namespace {

using files::Cadmov1;

// Both key names must exist in CADMOV1's table; the lookups are dereferenced without a check.
const store::Key& keyCadmov() { return *Cadmov1::table().key("MOV1:KEY_CADMOV"); }
const store::Key& keyCadmov1() { return *Cadmov1::table().key("MOV1:KEY_CADMOV_1"); }

// The search values of the day-balance record of a client and date in MOV1:KEY_CADMOV_1.
std::vector<store::Value> dayBalanceKey(const std::string& cliente1, int32_t data1) {
    // The values are listed in the order the key's fields are compared: flag, client, date,
    // account.
    return {std::string(files::kDayBalanceFlag), cliente1, int64_t{data1},
            std::string(files::kDayBalanceAccount)};
}

bool isDayBalanceAccount(const std::string& code) {
    // Trailing blanks of the stored code do not count.
    return fixed::clip(code) == files::kDayBalanceAccount;
}

Cadmov1 typed(const store::Record& r) { return fromRecord<Cadmov1>(r); }

} // namespace

bool sameClient(const std::string& storedCode, const std::string& cliente1) {
    return cp1252::compareNoCase(storedCode, cliente1) == 0;
}

bool isPostingOf(const store::Record& r, const std::string& cliente1, int32_t data1) {
    const Cadmov1 m = typed(r);
    // A posting counts only when its client code equals Cliente1 exactly, apart from trailing
    // blanks, its date is Data1, and it is not the day-balance record.
    return sameClient(m.codfil, cliente1) && cp1252::compare(m.codfil, cliente1) == 0 &&
           m.dtalanc == data1 && !isDayBalanceAccount(m.codmov);
}

Result<DaySums> SomaTotaisDoDia(store::Database& cadmov1, const std::string& cliente1,
                                int32_t data1) {
    // The client-and-date prefix puts the cursor on the day's first record. Records matching the
    // prefix but failing isPostingOf, such as another case of the code or the day balance, are
    // skipped without ending the walk.
    const std::vector<store::Value> day{cliente1, int64_t{data1}};
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov());
    c.seekAtOrAfter(day);
    DaySums sums;
    for (;;) {
        auto r = c.next();
        if (!r) return r.error();
        // The end of file or the first record outside the client and date ends the sums.
        if (!*r || store::compareKeyPrefix(Cadmov1::table(), keyCadmov(), **r, day) != 0) break;
        if (!isPostingOf(**r, cliente1, data1)) continue;
        const Cadmov1 m = typed(**r);
        // Summed in double, as DaySums requires; conversion to two places comes later.
        sums.credit += m.vlrcr.toDouble();
        sums.debit += m.vlrdb.toDouble();
    }
    return sums;
}

Result<Decimal> CalculaSaldoAnterior(store::Database& cadmov1, const std::string& cliente1,
                                     int32_t data1) {
    // Backwards from the day-balance record of Data1: the first record read is that record, or
    // the latest one before it. Nothing checks the flag: a client without an earlier day balance
    // lands on one of its own postings (they lie before every day-balance record in this key),
    // whose SALDOATUAL is 0.
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov1());
    c.seekAtOrBefore(dayBalanceKey(cliente1, data1));
    auto r = c.previous();
    if (!r) return r.error();
    // A record of another client means no earlier day balance, so the balance brought forward is
    // 0.
    if (!*r || !sameClient(typed(**r).codfil, cliente1)) return Decimal{};
    // Landing on Data1's own day balance needs one more step back. Example: balances on days 10
    // and 20. With Data1 = 20 the second read gives day 10; with Data1 = 15 the first read already
    // does.
    if (typed(**r).dtalanc == data1) {
        r = c.previous();
        if (!r) return r.error();
        if (!*r || !sameClient(typed(**r).codfil, cliente1)) return Decimal{};
    }
    return typed(**r).saldoatual;
}

Result<std::optional<int32_t>> VerificaLancamentoPosterior(store::Database& cadmov1,
                                                           const std::string& cliente1,
                                                           int32_t data1) {
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov());
    c.seekAtOrBefore({cliente1}); // after the client's last record
    for (;;) {
        auto r = c.previous();
        if (!r) return r.error();
        // The first record before the seek point that is not a day balance decides. Example: the
        // last posting is on day 30. Data1 = 25 gives 30; Data1 = 30 gives none.
        if (!*r) return std::optional<int32_t>{};
        const Cadmov1 m = typed(**r);
        if (!sameClient(m.codfil, cliente1)) return std::optional<int32_t>{};
        if (isDayBalanceAccount(m.codmov)) continue;
        if (m.dtalanc > data1) return std::optional<int32_t>{m.dtalanc};
        return std::optional<int32_t>{};
    }
}

Result<Decimal> dayBalance(const DaySums& sums, Decimal saldoAnterior) {
    // The difference is taken in double and only then kept to two places. Example: 100.10 - 0.05
    // gives 100.05, and with 50.00 brought forward the result is 150.05; add fails outside
    // DECIMAL(11,2).
    auto movement = Decimal::fromDouble(sums.credit - sums.debit);
    if (!movement) return movement.error();
    return add(*movement, saldoAnterior);
}

Result<DayFigures> readDayFigures(store::Database& cadmov1, const std::string& cliente1,
                                  int32_t data1) {
    DayFigures f;
    auto sums = SomaTotaisDoDia(cadmov1, cliente1, data1);
    if (!sums) return sums.error();
    f.sums = *sums;
    auto before = CalculaSaldoAnterior(cadmov1, cliente1, data1);
    if (!before) return before.error();
    f.saldoAnterior = *before;
    // Added in floating point, kept to two places.
    auto credit = Decimal::fromDouble(f.sums.credit);
    auto debit = Decimal::fromDouble(f.sums.debit);
    auto balance = dayBalance(f.sums, f.saldoAnterior);
    // fits needs all three conversions. Without a balance, saldo falls back to the balance brought
    // forward, so it always holds a valid value.
    f.fits = credit && debit && balance;
    if (credit) f.credito = *credit;
    if (debit) f.debito = *debit;
    f.saldo = balance ? *balance : f.saldoAnterior;
    return f;
}

Result<std::optional<store::Record>> findDayBalance(store::Database& cadmov1,
                                                    const std::string& cliente1, int32_t data1) {
    const auto key = dayBalanceKey(cliente1, data1);
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov1());
    c.setFirstBatch(1);
    c.seekAtOrAfter(key);
    auto r = c.next();
    if (!r) return r.error();
    // All four key values must match, the account included; the first record at or after them may
    // belong to another client or date.
    if (*r && store::compareKeyPrefix(Cadmov1::table(), keyCadmov1(), **r, key) == 0) return *r;
    return std::optional<store::Record>{};
}

Status storeDayBalance(store::Database& db, const std::string& cliente1, int32_t data1,
                       const DayFigures& figures, bool writeAllowed, DayBalanceWrite& attempted) {
    attempted = DayBalanceWrite::None;
    const bool keepsOne = !figures.sums.empty();
    // A day with amounts writes nothing unless the write is allowed and the figures fit, and
    // attempted stays None. A day without amounts goes on to removal whatever writeAllowed says.
    if (keepsOne && (!writeAllowed || !figures.fits)) return {};
    auto found = findDayBalance(db, cliente1, data1);
    if (!found) return found.error();
    if (!keepsOne) {
        if (!*found) return {};
        attempted = DayBalanceWrite::Removed;
        return db.remove(**found);
    }
    if (!*found) {
        attempted = DayBalanceWrite::Added;
        Cadmov1 balance;
        // Clipped, then cut at 15 bytes. Example: a 20-byte code keeps its first 15 bytes.
        balance.codfil = fixed::fit(fixed::clip(cliente1), 15); // as typed
        balance.dtalanc = data1;
        balance.codmov = files::kDayBalanceAccount;
        balance.saldoatual = figures.saldo;
        balance.flagsaldo = files::kDayBalanceFlag;
        auto record = toRecord(balance);
        if (!record) return record.error();
        return db.add(*record);
    }
    Cadmov1 m = typed(**found);
    // A record that already holds the balance is left alone: no write, no wait for the disk.
    if (m.saldoatual == figures.saldo && m.vlrcr.isZero() && m.vlrdb.isZero()) return {};
    attempted = DayBalanceWrite::Updated;
    // The day-balance record carries only the balance; any amounts on it are zeroed.
    m.vlrcr = Decimal{};
    m.vlrdb = Decimal{};
    m.saldoatual = figures.saldo;
    auto record = toRecord(m);
    if (!record) return record.error();
    return db.put(*record);
}

Result<bool> GravaSaldoDoDia(DataFile& cadmov1, const std::string& cliente1, int32_t data1,
                             bool balanceWriteAllowed, DayFigures& figures) {
    store::Database& db = cadmov1.db();
    for (;;) {
        DayBalanceWrite attempted = DayBalanceWrite::None;
        bool begun = false;
        std::optional<Error> unreadable;
        // Each early return ends the transaction's scope before commit; begun tells a transaction
        // that never started from one that failed later.
        Status written = [&]() -> Status {
            store::Transaction t(db);
            if (!t.status()) return t.status();
            begun = true;
            auto read = readDayFigures(db, cliente1, data1);
            if (!read) {
                unreadable = read.error();
                return read.error();
            }
            figures = *read;
            if (Status s = storeDayBalance(db, cliente1, data1, figures, balanceWriteAllowed,
                                           attempted);
                !s)
                return s;
            return t.commit();
        }();
        if (written) return true;
        // A read failure inside the transaction ends the call at once, without warnings.
        if (unreadable) return *unreadable;

        if (!begun) {
            // The transaction did not start (another station holds the file): the write it was
            // for, judged from what can be read meanwhile.
            auto read = readDayFigures(db, cliente1, data1);
            if (!read) return read.error();
            auto found = findDayBalance(db, cliente1, data1);
            if (!found) return found.error();
            figures = *read;
            if (read->sums.empty())
                attempted = *found ? DayBalanceWrite::Removed : DayBalanceWrite::None;
            else if (balanceWriteAllowed && read->fits)
                attempted = *found ? DayBalanceWrite::Updated : DayBalanceWrite::Added;
            // The figures read outside the transaction call for no write, so there is nothing to
            // warn about.
            if (attempted == DayBalanceWrite::None) return true; // nothing to write after all
        }
        const Error& e = written.error();
        // Without a transaction the warning is the transaction warning. Otherwise it is the
        // operation's own, and only the update warning names its operation.
        auto operationWarning = [&](int w, const char* operation) {
            if (!begun) FileWarning(warning::Transaction, cadmov1.name(), operation, &e);
            else FileWarning(w, cadmov1.name(), w == warning::UpdateOperationError ? operation : "", &e);
        };
        switch (attempted) {
        case DayBalanceWrite::Removed:
            operationWarning(warning::DeleteOperationError, "Delete");
            // Any answer but Yes gives up, and false closes the posting browse; Yes loops to read
            // and try again.
            if (FileWarning(warning::DeleteRetry) != button::Yes) return false;
            break;
        case DayBalanceWrite::Added:
            // A failed addition is reported once and not retried.
            messages().show(Message{e.text + " - Saldo não foi incluído", "", Icon::None, "", 0});
            return true;
        default:
            // Updated lands here, and so does None when the commit itself failed. Only No stops;
            // any other answer loops back to retry.
            operationWarning(warning::UpdateOperationError, "Update");
            if (FileWarning(warning::UpdateRetry) == button::No) return true;
            break;
        }
    }
}

Message dayTooLargeMessage() {
    return Message{"O total ou o saldo do dia ultrapassaria o limite de 999.999.999,99.|O "
                   "lançamento não foi gravado.",
                   "Aviso", Icon::None, "", 0};
}

Message dayBalanceTooLargeMessage() {
    return Message{"O saldo do dia ultrapassa o limite de 999.999.999,99 e não foi gravado.",
                   "Aviso", Icon::None, "", 0};
}

Message laterPostingMessage(int32_t laterDate) {
    auto shown = picture::format("@d06", int64_t{laterDate});
    // When the date cannot be formatted, the parentheses stay empty.
    return Message{"Já existe lançamento posterior (" + cp1252::toUtf8(shown ? fixed::clip(*shown) : "") +
                       ") a data selecionada.|Faça o lançamento desejado com a data acima ou "
                       "posterior",
                   "Aviso", Icon::None, "", 0};
}

} // namespace saldora::ledger
