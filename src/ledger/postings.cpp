/*
 * Keeps the rules of a single posting that the posting form and the import both apply: the new
 * record for a client and date, refusals by reserved code, account kind or missing amounts, and
 * lookups of accounts and clients by code. Both lookups use findByKey, which seeks a key prefix
 * and accepts the first record at or after it only when that record's key starts with the prefix.
 */
#include "ledger/postings.h"

#include "data/key_values.h"
#include "data/text.h"

namespace saldora::ledger {
namespace {

// The code is fitted to the key field's capacity as a stored code would be, so a longer code
// matches on its first characters. For example, with a 3-character field, "1234" is looked up as
// "123".
template <class R>
Result<std::optional<R>> findByKey(store::Database& db, const char* keyName, const std::string& code) {
    const store::Table& t = R::table();
    const store::Key& key = *t.key(keyName);
    // As the code is copied into the key field: its first characters, as many as the field holds.
    const store::Field& field = t.fields[t.keyFields(key).front()];
    const std::vector<store::Value> prefix{fixed::fit(code, field.textCapacity())};
    store::Cursor c(db, t, key);
    // The cursor lands on the first key not below the prefix. End of table, or a key with another
    // prefix, means not on file; a read failure is returned as the error.
    c.seekAtOrAfter(prefix);
    auto r = c.next();
    if (!r) return r.error();
    if (!*r || store::compareKeyPrefix(t, key, **r, prefix) != 0) return std::optional<R>{};
    return std::optional<R>{fromRecord<R>(**r)};
}

} // namespace

files::Cadmov1 newPosting(const std::string& cliente1, int32_t data1) {
    files::Cadmov1 m;
    // The code is fitted to 15 characters and then upper-cased, the same form postRow uses for
    // findClient.
    m.codfil = cp1252::upper(fixed::fit(cliente1, 15));
    m.dtalanc = data1;
    return m;
}

bool hasAmount(const files::Cadmov1& posting) {
    return !posting.vlrcr.isZero() || !posting.vlrdb.isZero();
}

Message noAmountMessage() {
    return Message{"Informe valor a débito ou a crédito, senão cancele.", "Aviso", Icon::None, "", 0};
}

bool isReservedAccount(const std::string& code) {
    // The comparison uses the clipped code, so the reserved code matches however the field is
    // filled after it.
    return fixed::clip(code) == files::kDayBalanceAccount;
}

Message reservedAccountMessage() {
    return Message{"O código 999 é reservado para os saldos do dia.", "Aviso", Icon::None, "", 0};
}

std::optional<Message> postingRefusal(const files::Tabmov1& account, const files::Cadmov1& posting) {
    // Either code is enough to refuse. This check comes before the kind and amount checks, so a
    // posting on the reserved code gets this message even with no amounts.
    if (isReservedAccount(account.codmov) || isReservedAccount(posting.codmov))
        return reservedAccountMessage();
    const std::string code = cp1252::toUtf8(fixed::clip(account.codmov));
    const std::string kind(fixed::clip(account.crdb));
    auto refuse = [](std::string text) {
        return std::optional<Message>{Message{std::move(text), "Aviso", Icon::None, "", 0}};
    };
    // A kind other than "+" or "-" takes both amounts. The kind checks come before the amount
    // check, so a credit account given only a debit gets the kind message rather than the
    // no-amount one.
    if (kind == "+" && !posting.vlrdb.isZero())
        return refuse("A conta " + code + " é de crédito: o débito não pode ser informado.");
    if (kind == "-" && !posting.vlrcr.isZero())
        return refuse("A conta " + code + " é de débito: o crédito não pode ser informado.");
    if (!hasAmount(posting)) return noAmountMessage();
    return std::nullopt;
}

Result<std::optional<files::Tabmov1>> findAccount(store::Database& tabmov1, const std::string& code) {
    return findByKey<files::Tabmov1>(tabmov1, "TAB1:KEY_TABMOV", code);
}

Result<std::optional<files::Cadfil1>> findClient(store::Database& cadfil1, const std::string& code) {
    return findByKey<files::Cadfil1>(cadfil1, "FIL1:KEY_CADFIL", code);
}


} // namespace saldora::ledger
