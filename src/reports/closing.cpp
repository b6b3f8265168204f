/*
 * Totals one day's movements and prints them as a closing report. Closing reads CADMOV1 through
 * its date-first key, starting at the given day, and always holds the next record in current_ so
 * each step can stop exactly where that day ends. Day-balance records go into the previous sums
 * and all other records into the day's sums, added in whole cents. ClosingReport prints the common
 * page header plus the date, and finish prints the totals band only when at least one record was
 * read.
 */
#include "reports/closing.h"

#include "data/files.h"
#include "data/text.h"

namespace saldora::report {

using files::Cadmov1;

Closing::Closing(store::Database& cadmov1, int32_t data1)
    : cadmov1_(cadmov1), data1_(data1), count_(cadmov1, Cadmov1::table()) {}

Closing::~Closing() = default;

Result<bool> Closing::open() {
    const store::Table& t = Cadmov1::table();
    view_ = std::make_unique<store::Cursor>(cadmov1_, t, *t.key("MOV1:KEY_CADMOV_2"));
    // The seek lands on the first record of the day or a later one. readNext checks the date and
    // holds the first matching record for step.
    view_->seekAtOrAfter({int64_t{data1_}});
    return readNext();
}

Result<bool> Closing::readNext() {
    auto r = view_->next();
    if (!r) {
        // After a read error nothing is held, so further steps add nothing.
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
    // The figures are rebuilt from the cent sums after every step. diferenca is total credit minus
    // total debit: credits of 100,00 and 50,00 against a debit of 30,00 give 120,00.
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

namespace saldora::report {

OutputOptions ClosingReport::outputOptions() { return OutputOptions::forJob(kJobTitle); }

ClosingReport::ClosingReport(store::Database& cadmov1, int32_t data1, RunInfo run, PageStore& pages,
                             PageSize sheet)
    : closing_(cadmov1, data1), data1_(data1), run_(std::move(run)),
      writer_(pages, sheet, Margins{}, [this](int page) {
          Band b = reportPageHeader(run_, page);
          b.items.push_back(text(2800, 650, "FECHAMENTO, DE:", arial(10, true)));
          b.items.push_back(text(4400, 650, pictured("@d06", int64_t{data1_}), arial(10, true)));
          return b;
      }) {}

void ClosingReport::finish() {
    // A day without movements prints only the page header.
    if (closing_.recordsRead() > 0) writer_.print(closingTotals(closing_.figures()));
    writer_.endReport();
}

Band closingTotals(const ClosingFigures& f) {
    const char* const money = "@n-14.`2";
    constexpr int leftLabel = 300, leftValue = 1900, leftRight = 3300;
    constexpr int rightLabel = 3900, rightValue = 5500, rightRight = 6900;
    const Font label = arial(9, true);
    Band b;
    b.height = 1300;
    // Each row puts a label and a right-aligned value on the left, and optionally a second pair on
    // the right. Only the left value takes the given colour.
    auto row = [&](int y, const char* l, Decimal lv, const char* r, std::optional<Decimal> rv,
                   Colour lc = kBlack) {
        b.items.push_back(text(leftLabel, y, l, label));
        b.items.push_back(rightAligned(leftValue, leftRight, y, pictured(money, lv), arial(), lc));
        if (!rv) return;
        b.items.push_back(text(rightLabel, y, r, label));
        b.items.push_back(rightAligned(rightValue, rightRight, y, pictured(money, *rv)));
    };
    row(200,
        "CR\xC9"
        "DITO ANTERIOR:",
        f.creditoAnterior,
        "D\xC9"
        "BITO ANTERIOR:",
        f.debitoAnterior);
    row(450, "+", f.credito, "+", f.debito);
    // The rules fall under the second row's values, above the totals.
    b.items.push_back(rule(leftValue, 660, leftRight));
    b.items.push_back(rule(rightValue, 660, rightRight));
    row(700, "=", f.totalCredito, "=", f.totalDebito);
    // The difference row has no right-hand pair, and its value is red when negative.
    row(1050,
        "DIFEREN\xC7"
        "A:",
        f.diferenca, "", std::nullopt, balanceColour(f.diferenca));
    return b;
}

} // namespace saldora::report
