/*
 * Turns each statement line into one band of printed items, and builds the page header that stands
 * above them. The page header is the shared report header with five column titles added.
 * statementBand chooses the band's height and items from the line's kind. Figures are formatted
 * through two pictures and right-aligned to the same edges as their column titles, so each figure
 * ends under its title.
 */
#include "reports/statement_layout.h"

#include "data/text.h"
#include "reports/band_items.h"

namespace saldora::report {
namespace {

// money uses the second picture only when blankWhenZero is set.
const char* const kMoney = "@n-14.`2";
const char* const kMoneyOrBlank = "@n-14.`2b";

// Right edges of the three figure columns: those of their titles in the page header.
constexpr int kCreditRight = 4146 + 573, kDebitRight = 5094 + 573, kBalanceRight = 6177 + 573;

// Only the detail band's credit and debit pass true, and its balance passes true when
// balanceShownWhenZero is false. Every other figure prints a zero.
std::string money(Decimal value, bool blankWhenZero = false) {
    // These static references are bound on the first call of money, so each picture is looked up
    // once.
    static const picture::Picture& plain = parsedPicture(kMoney);
    static const picture::Picture& orBlank = parsedPicture(kMoneyOrBlank);
    return pictured(blankWhenZero ? orBlank : plain, value);
}

} // namespace

Band statementPageHeader(const RunInfo& run, int pageNumber) {
    Band b = reportPageHeader(run, pageNumber);
    // The literals are split because a hex escape keeps consuming hex digits, so the following 'd'
    // would otherwise become part of the escape.
    b.items.push_back(text(83, 1125,
                           "C\xF3"
                           "digo"));
    b.items.push_back(text(854, 1125, "Descri\xE7\xE3o"));
    b.items.push_back(rightAligned(4146, kCreditRight, 1125,
                                   "Cr\xE9"
                                   "dito"));
    b.items.push_back(rightAligned(5094, kDebitRight, 1125,
                                   "D\xE9"
                                   "bito"));
    b.items.push_back(rightAligned(6177, kBalanceRight, 1125, "Saldo"));
    return b;
}

// Each listed kind sets its own height and items. Any other kind value falls through the switch
// and returns an empty band.
Band statementBand(const StatementLine& line) {
    Band b;
    b.items.reserve(6); // the most a line has: grown item by item, the band would move them thrice
    switch (line.kind) {
    case StatementLine::Kind::ClientHeader:
        b.height = 531;
        b.items.push_back(
            text(42, 385, fixed::fit(line.clientName, 30), arial(9, true), kDarkBlue));
        {
            // The code is given an explicit width of 1104 before it is added, unlike the name to
            // its left.
            Text code = text(2667, 385, fixed::fit(line.clientCode, 15), arial(9, true));
            code.width = 1104;
            b.items.push_back(code);
        }
        b.items.push_back(rightAligned(5073, 5953, 365, "Saldo Anterior:"));
        // The previous balance uses the plain picture, so a zero still prints. balanceColour
        // chooses its colour from the value.
        b.items.push_back(rightAligned(5969, kBalanceRight, 365, money(line.saldoAnterior), arial(),
                                       balanceColour(line.saldoAnterior)));
        break;
    case StatementLine::Kind::DayHeader:
        b.height = 177;
        b.items.push_back(text(146, 0, "Data:"));
        b.items.push_back(text(521, 0, pictured(parsedPicture("@d06"), int64_t{line.date})));
        break;
    case StatementLine::Kind::Detail: {
        b.height = 146;
        // All six detail items share this offset, so they sit 10 units above the band's top.
        constexpr int y = -10;
        b.items.push_back(text(135, y, fixed::fit(line.account, 3)));
        Text description = text(458, y, fixed::fit(line.description, 25));
        description.width = 1896;
        b.items.push_back(description);
        b.items.push_back(text(2333, y, fixed::fit(line.complement, 20)));
        b.items.push_back(rightAligned(3875, kCreditRight, y, money(line.credit, true)));
        b.items.push_back(rightAligned(4833, kDebitRight, y, money(line.debit, true)));
        // A zero balance with balanceShownWhenZero false gets the blanking picture; with the flag
        // true, the zero prints.
        b.items.push_back(rightAligned(5958, kBalanceRight, y,
                                       money(line.balance, !line.balanceShownWhenZero), arial(),
                                       balanceColour(line.balance)));
        break;
    }
    case StatementLine::Kind::AccountTotal:
        b.height = 354;
        // The rule runs from x 3552 to 5854 (3552 + 2302), above both sums.
        b.items.push_back(rule(3552, 42, 3552 + 2302));
        b.items.push_back(rightAligned(3885, kCreditRight, 42, money(line.creditSum)));
        b.items.push_back(rightAligned(4844, kDebitRight, 42, money(line.debitSum)));
        break;
    case StatementLine::Kind::DayTotal:
        b.height = 177;
        // This is the same rule and sums as the account total, in a shorter band, with the rule at
        // 21 and the sums at 31.
        b.items.push_back(rule(3552, 21, 3552 + 2302));
        b.items.push_back(rightAligned(3885, kCreditRight, 31, money(line.creditSum)));
        b.items.push_back(rightAligned(4844, kDebitRight, 31, money(line.debitSum)));
        break;
    }
    return b;
}

} // namespace saldora::report
