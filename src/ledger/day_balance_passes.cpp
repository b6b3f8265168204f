#include "ledger/day_balance_passes.h"

#include "data/date_time.h"
#include "data/files.h"
#include "data/text.h"
#include "ledger/day_balance.h"

namespace saldora::ledger {
namespace {

using files::Cadfil1;
using files::Cadmov1;

const store::Key& keyCadmov() {
    return *Cadmov1::table().key("MOV1:KEY_CADMOV");
}
const store::Key& keyCadfil() {
    return *Cadfil1::table().key("FIL1:KEY_CADFIL");
}

bool isDayBalanceAccount(const std::string& code) {
    return fixed::clip(code) == files::kDayBalanceAccount;
}

int monthOf(int32_t day) {
    auto ymd = date::toYmd(day);
    return ymd ? ymd->month : 0;
}

// Where the search step starts: (client, Data1, blank account).
std::vector<store::Value> searchStart(const std::string& codfil, int32_t data1) {
    return {std::string(fixed::clip(codfil)), int64_t{data1}, std::string()};
}

// The search step from its start: whether ordinary postings were read before it stopped, and the
// record it stopped at (none at the end of the file).
struct Search {
    bool postings = false;
    std::optional<store::Record> stoppedAt;
};

Result<Search> search(store::Database& cadmov1, const std::string& codfil,
                      const Criteria& criteria) {
    const bool rangeMode = criteria.data2 != criteria.data1;
    const int month = monthOf(criteria.data1);
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov());
    c.setFirstBatch(4); // a client's postings of one day are few; most searches stop at once
    c.seekAtOrAfter(searchStart(codfil, criteria.data1));
    Search s;
    for (;;) {
        auto r = c.next();
        if (!r) return r.error();
        if (!*r) return s;
        const Cadmov1 m = fromRecord<Cadmov1>(**r);
        const bool stop = !sameClient(m.codfil, codfil) || isDayBalanceAccount(m.codmov) ||
                          (rangeMode ? monthOf(m.dtalanc) != month : m.dtalanc != criteria.data1);
        if (stop) {
            s.stoppedAt = std::move(**r);
            return s;
        }
        s.postings = true;
    }
}

} // namespace

const char* passText(DayBalancePass pass) {
    return pass == DayBalancePass::ExcluiSaldosSemLancamentos ? "Excluindo Saldos sem Lançamentos"
                                                              : "Transfere Saldos sem Lançamento";
}

Result<bool> hasPostingsInPeriod(store::Database& cadmov1, const std::string& codfil,
                                 const Criteria& criteria) {
    auto s = search(cadmov1, codfil, criteria);
    if (!s) return s.error();
    return s->postings;
}

Status excluiSaldosSemLancamentos(store::Database& cadmov1, const std::string& codfil,
                                  const Criteria& criteria) {
    auto s = search(cadmov1, codfil, criteria);
    if (!s) return s.error();
    if (s->postings || !s->stoppedAt) return {};
    // From the record the search stopped at: the client's day balances other than zero go.
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov());
    c.setFirstBatch(4);
    c.seekTo(*s->stoppedAt);
    std::optional<store::Record> r = std::move(s->stoppedAt);
    while (r) {
        const Cadmov1 m = fromRecord<Cadmov1>(*r);
        if (!sameClient(m.codfil, codfil) || !isDayBalanceAccount(m.codmov) ||
            m.saldoatual.isZero())
            break;
        if (Status removed = cadmov1.remove(*r); !removed) return removed;
        auto next = c.next();
        if (!next) return next.error();
        r = std::move(*next);
    }
    return {};
}

Status transfereSaldosSemLancamento(store::Database& cadmov1, const std::string& codfil,
                                    const Criteria& criteria) {
    auto has = hasPostingsInPeriod(cadmov1, codfil, criteria);
    if (!has) return has.error();
    if (*has) return {};
    // A balance needs a date to be carried to.
    if (criteria.data2 == date::kNone) return {};
    store::Cursor c(cadmov1, Cadmov1::table(), keyCadmov());
    c.setFirstBatch(1);
    c.seekAtOrAfter(searchStart(codfil, criteria.data1));
    auto before = c.previous();
    if (!before) return before.error();
    if (!*before) return {};
    const Cadmov1 last = fromRecord<Cadmov1>(**before);
    if (!sameClient(last.codfil, codfil) || !isDayBalanceAccount(last.codmov) ||
        last.saldoatual.isZero())
        return {};
    // A client keeps one day-balance record per date: one already dated Data2 (written from that
    // day's postings) is not doubled.
    auto existing = findDayBalance(cadmov1, std::string(fixed::clip(codfil)), criteria.data2);
    if (!existing) return existing.error();
    if (*existing) return {};
    Cadmov1 carried;
    carried.codfil = fixed::clip(codfil);
    carried.dtalanc = criteria.data2;
    carried.codmov = files::kDayBalanceAccount;
    carried.complemento = last.complemento;
    carried.saldoatual = last.saldoatual;
    carried.flagsaldo = files::kDayBalanceFlag;
    auto record = toRecord(carried);
    if (!record) return record.error();
    return cadmov1.add(*record);
}

DayBalancePassRun::DayBalancePassRun(DayBalancePass pass, store::Database& cadfil1,
                                     store::Database& cadmov1, Criteria criteria)
    : pass_(pass), cadfil1_(cadfil1), cadmov1_(cadmov1), criteria_(std::move(criteria)) {}

Result<int64_t> DayBalancePassRun::total() {
    return cadfil1_.count(Cadfil1::table());
}

Result<bool> DayBalancePassRun::step(int clients) {
    if (ended_) return false;
    store::Cursor c(cadfil1_, Cadfil1::table(), keyCadfil());
    if (last_)
        c.seekTo(*last_);
    else
        c.seekFirst();
    started_ = true;
    // The writes of one step's clients go in one transaction: a few fsyncs per step instead of
    // one per record. What a failed client's work leaves undone is undone; the clients before it
    // in the step stay done, as they would one write at a time.
    store::Transaction tx(cadmov1_);
    if (!tx.status()) {
        ended_ = true;
        return tx.status().error();
    }
    auto end = [&](std::optional<Error> error, bool readFailed = false) -> Result<bool> {
        ended_ = true;
        clientsReadFailed_ = readFailed;
        Status committed = tx.commit();
        if (error) return *error;
        if (!committed) return committed.error();
        return false;
    };
    for (int i = 0; i < clients; ++i) {
        auto r = c.next();
        if (!r) return end(r.error(), true);
        if (!*r) return end(std::nullopt);
        last_ = std::move(**r);
        ++read_;
        const std::string codfil = fromRecord<Cadfil1>(*last_).codfil;
        Status done = pass_ == DayBalancePass::ExcluiSaldosSemLancamentos
                          ? excluiSaldosSemLancamentos(cadmov1_, codfil, criteria_)
                          : transfereSaldosSemLancamento(cadmov1_, codfil, criteria_);
        if (!done) return end(done.error());
    }
    if (Status committed = tx.commit(); !committed) {
        ended_ = true;
        return committed.error();
    }
    return true;
}

} // namespace saldora::ledger
