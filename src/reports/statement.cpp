/*
 * Turns the selected CADMOV1 records into statement lines. open settles the client range and seeks
 * the first record. step then reads a batch at a time, and for each record breaks emits the totals
 * and headers of the groups that record closes and opens, before its detail line. finish closes
 * whatever is left. The open and close helpers share the current client, date and account, plus
 * two pairs of cent sums, one per day and one per account, which each close emits and resets.
 */
#include "reports/statement.h"

#include "data/files.h"
#include "data/text.h"

namespace saldora::report {
namespace {

using files::Cadfil1;
using files::Cadmov1;
using files::Tabmov1;

const store::Key& keyCadmov() {
    return *Cadmov1::table().key("MOV1:KEY_CADMOV");
}

bool isDayBalance(const Cadmov1& m) {
    return fixed::clip(m.codmov) == files::kDayBalanceAccount;
}

} // namespace

Statement::Statement(store::Database& cadfil1, store::Database& cadmov1, store::Database& tabmov1,
                     Criteria criteria)
    : cadfil1_(cadfil1), cadmov1_(cadmov1), tabmov1_(tabmov1), criteria_(std::move(criteria)) {}

Statement::~Statement() = default;

Result<int64_t> Statement::total() {
    // Counts every record in the file, not only the selection.
    return cadmov1_.count(Cadmov1::table());
}

Result<bool> Statement::open() {
    // With no first client given, the first client in code order is used; an empty CADFIL1 leaves
    // it blank.
    if (fixed::isBlank(criteria_.cliente1)) {
        store::Cursor clients(cadfil1_, Cadfil1::table(), *Cadfil1::table().key("FIL1:KEY_CADFIL"));
        clients.seekFirst();
        auto first = clients.next();
        if (!first) return first.error();
        if (*first) criteria_.cliente1 = fromRecord<Cadfil1>(**first).codfil;
    }
    fromFolded_ = cp1252::upper(fixed::clip(criteria_.cliente1));
    toFolded_ = cp1252::upper(fixed::clip(criteria_.cliente2));
    view_ = std::make_unique<store::Cursor>(cadmov1_, Cadmov1::table(), keyCadmov());
    // The date bound applies to the seek only for the first client; later clients start at their
    // earliest record and are filtered by date in nextInSelection.
    view_->seekAtOrAfter(
        {std::string(fixed::clip(criteria_.cliente1)), int64_t{criteria_.data1}, std::string()});
    auto first = nextInSelection();
    if (!first) return first.error();
    current_ = std::move(*first);
    return current_.has_value();
}

Result<std::optional<Statement::Read>> Statement::nextInSelection() {
    while (!exhausted_) {
        auto r = view_->next();
        if (!r) {
            exhausted_ = true;
            return r.error();
        }
        if (!*r) break;
        Cadmov1 m = fromRecord<Cadmov1>(**r);
        // Past the last client of the range, in the key's order: nothing further can match.
        // (The bounds are folded already, so folding both sides compares as the key orders.)
        if (cp1252::compareNoCase(m.codfil, toFolded_) > 0) break;
        if (cp1252::compareNoCase(m.codfil, fromFolded_) < 0) continue;
        // Both date bounds are inclusive; records outside them are skipped and are not counted in
        // read_.
        if (m.dtalanc < criteria_.data1 || m.dtalanc > criteria_.data2) continue;
        ++read_;
        return std::optional<Read>(Read{std::move(**r), std::move(m)});
    }
    exhausted_ = true;
    return std::optional<Read>();
}

Result<bool> Statement::step(int records, std::vector<StatementLine>& lines) {
    for (int i = 0; i < records && current_; ++i) {
        // breaks runs before the amounts are added, so a closing account or day totals only the
        // records before this one.
        breaks(*current_, lines);
        const Cadmov1& m = current_->m;
        StatementLine detail;
        detail.kind = StatementLine::Kind::Detail;
        detail.date = m.dtalanc;
        detail.complement = fixed::clip(m.complemento);
        detail.credit = m.vlrcr;
        detail.debit = m.vlrdb;
        detail.balance = m.saldoatual;
        if (isDayBalance(m)) {
            detail.description = "Saldo nesta data";
            detail.balanceShownWhenZero = true;
        } else {
            detail.account = fixed::clip(m.codmov);
            detail.description = accountDescription(detail.account);
        }
        // Each amount goes to both the day sums and the account sums. For example, credits of
        // 10,00 on account A and 5,00 on B on one day give an AccountTotal of 10,00 when B opens
        // and a DayTotal of 15,00.
        credito_ += m.vlrcr.cents();
        creditoH_ += m.vlrcr.cents();
        debito_ += m.vlrdb.cents();
        debitoH_ += m.vlrdb.cents();
        lines.push_back(std::move(detail));
        auto next = nextInSelection();
        if (!next) {
            // Dropping the held record makes the next step return false, so a read error ends the
            // reading.
            current_.reset();
            return next.error();
        }
        current_ = std::move(*next);
    }
    return current_.has_value();
}

void Statement::finish(std::vector<StatementLine>& lines) {
    finished_ = true;
    closeClient(lines);
}

void Statement::breaks(const Read& r, std::vector<StatementLine>& lines) {
    const Cadmov1& m = r.m;
    // A new client opens with its first day and account. A new date within the client closes and
    // reopens both the day and the account. Only a new account on the same date closes just the
    // account.
    if (!started_ || cp1252::compare(m.codfil, lastClient_) != 0) {
        closeClient(lines);
        openClient(r, lines);
    } else if (m.dtalanc == lastDate_) {
        if (cp1252::compare(m.codmov, lastAccount_) != 0) {
            closeAccount(lines);
            openAccount(r);
        }
    } else {
        closeDay(lines);
        openDay(r, lines);
    }
}

void Statement::closeClient(std::vector<StatementLine>& lines) {
    // Closing a client only closes its day; no client total is printed.
    if (!started_) return;
    closeDay(lines);
}

void Statement::openClient(const Read& r, std::vector<StatementLine>& lines) {
    if (finished_) return;
    const Cadmov1& m = r.m;
    StatementLine header;
    header.kind = StatementLine::Kind::ClientHeader;
    header.clientCode = fixed::clip(m.codfil);
    store::Cursor clients(cadfil1_, Cadfil1::table(), *Cadfil1::table().key("FIL1:KEY_CADFIL"));
    clients.setFirstBatch(1);
    clients.seekAtOrAfter({header.clientCode});
    if (auto c = clients.next(); c && *c) {
        const Cadfil1 client = fromRecord<Cadfil1>(**c);
        // A client code not found, case aside, leaves the name blank.
        if (cp1252::compareNoCase(client.codfil, header.clientCode) == 0)
            header.clientName = fixed::clip(client.descricao);
    }
    // The balance before the period: the record just before this one, when it is a day balance
    // of the same client.
    store::Cursor before(cadmov1_, Cadmov1::table(), keyCadmov());
    before.setFirstBatch(1);
    // before starts at the current record, so previous() gives the record just before it in key
    // order.
    before.seekTo(r.record);
    if (auto b = before.previous(); b && *b) {
        const Cadmov1 previous = fromRecord<Cadmov1>(**b);
        if (cp1252::compare(previous.codfil, m.codfil) == 0 && isDayBalance(previous))
            header.saldoAnterior = previous.saldoatual;
    }
    lines.push_back(std::move(header));
    lastClient_ = m.codfil;
    openDay(r, lines);
}

void Statement::closeDay(std::vector<StatementLine>& lines) {
    if (!started_) return;
    closeAccount(lines);
    StatementLine total;
    total.kind = StatementLine::Kind::DayTotal;
    total.date = lastDate_;
    total.creditSum = Decimal::fromCents(credito_);
    total.debitSum = Decimal::fromCents(debito_);
    lines.push_back(std::move(total));
    // All four sums start again at zero for the next day.
    credito_ = debito_ = creditoH_ = debitoH_ = 0;
}

void Statement::openDay(const Read& r, std::vector<StatementLine>& lines) {
    if (finished_) return;
    StatementLine header;
    header.kind = StatementLine::Kind::DayHeader;
    header.date = r.m.dtalanc;
    lines.push_back(std::move(header));
    lastDate_ = r.m.dtalanc;
    openAccount(r);
}

void Statement::closeAccount(std::vector<StatementLine>& lines) {
    if (!started_) return;
    // Day-balance records carry no account subtotal, but the account sums are still cleared.
    if (fixed::clip(lastAccount_) != files::kDayBalanceAccount) {
        StatementLine total;
        total.kind = StatementLine::Kind::AccountTotal;
        total.creditSum = Decimal::fromCents(creditoH_);
        total.debitSum = Decimal::fromCents(debitoH_);
        lines.push_back(std::move(total));
    }
    creditoH_ = debitoH_ = 0;
}

void Statement::openAccount(const Read& r) {
    if (finished_) return;
    lastAccount_ = r.m.codmov;
    // started_ is first set here, so every close before the first record does nothing.
    started_ = true;
}

std::string Statement::accountDescription(const std::string& code) {
    // Descriptions are cached by code, blanks included, so each code is looked up in TABMOV1 only
    // once.
    if (auto it = accounts_.find(code); it != accounts_.end()) return it->second;
    std::string description;
    store::Cursor c(tabmov1_, Tabmov1::table(), *Tabmov1::table().key("TAB1:KEY_TABMOV"));
    c.setFirstBatch(1);
    c.seekAtOrAfter({code});
    if (auto a = c.next(); a && *a) {
        const Tabmov1 account = fromRecord<Tabmov1>(**a);
        if (cp1252::compareNoCase(account.codmov, code) == 0)
            description = fixed::clip(account.descricao);
    }
    accounts_.emplace(code, description);
    return description;
}

} // namespace saldora::report
