#include "reports/closing.h"

#include "data/files.h"
#include "data/text.h"

namespace saldora::report {

using files::Cadmov1;

Closing::Closing(store::Database& cadmov1, int32_t data1) : cadmov1_(cadmov1), data1_(data1) {}

Closing::~Closing() = default;

Result<int64_t> Closing::total() {
    return cadmov1_.count(Cadmov1::table());
}

Result<bool> Closing::open() {
    const store::Table& t = Cadmov1::table();
    view_ = std::make_unique<store::Cursor>(cadmov1_, t, *t.key("MOV1:KEY_CADMOV_2"));
    view_->seekAtOrAfter({int64_t{data1_}});
    return readNext();
}

Result<bool> Closing::readNext() {
    auto r = view_->next();
    if (!r) {
        current_.reset();
        return r.error();
    }
    // The key is ordered by date first: the first record of another date ends the reading.
    if (*r && fromRecord<Cadmov1>(**r).dtalanc == data1_) {
        ++read_;
        current_ = std::move(**r);
    } else {
        current_.reset();
    }
    return current_.has_value();
}

Result<bool> Closing::step(int records) {
    for (int i = 0; i < records && current_; ++i) {
        const Cadmov1 m = fromRecord<Cadmov1>(*current_);
        if (fixed::clip(m.codmov) == files::kDayBalanceAccount) {
            creditoAnterior_ += m.vlrcr.cents();
            debitoAnterior_ += m.vlrdb.cents();
        } else {
            credito_ += m.vlrcr.cents();
            debito_ += m.vlrdb.cents();
        }
        auto more = readNext();
        if (!more) return more.error();
    }
    figures_.creditoAnterior = Decimal::fromCents(creditoAnterior_);
    figures_.debitoAnterior = Decimal::fromCents(debitoAnterior_);
    figures_.credito = Decimal::fromCents(credito_);
    figures_.debito = Decimal::fromCents(debito_);
    figures_.totalCredito = Decimal::fromCents(creditoAnterior_ + credito_);
    figures_.totalDebito = Decimal::fromCents(debitoAnterior_ + debito_);
    figures_.diferenca =
        Decimal::fromCents(creditoAnterior_ + credito_ - debitoAnterior_ - debito_);
    return current_.has_value();
}

} // namespace saldora::report
