#include "reports/statement_layout.h"

#include "data/picture.h"
#include "data/text.h"

namespace saldora::report {
namespace {

constexpr Colour kRed = Colour::fromWindows(255);
constexpr Colour kBlue = Colour::fromWindows(16711680);
constexpr Colour kDarkBlue{0, 0, 128};

const char* const kMoney = "@n-14.`2";
const char* const kMoneyOrBlank = "@n-14.`2b";

// Right edges of the three figure columns: those of their titles in the page header.
constexpr int kCreditRight = 4146 + 573, kDebitRight = 5094 + 573, kBalanceRight = 6177 + 573;

Font arial(int points = 9, bool bold = false) {
    Font f;
    f.family = "Arial";
    f.points = points;
    f.bold = bold;
    return f;
}

std::string pictured(const char* pictureText, const picture::Value& value) {
    auto text = picture::format(pictureText, value);
    if (!text) return {};
    std::string_view s = fixed::clip(*text);
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    return std::string(s);
}

std::string money(Decimal value, bool blankWhenZero = false) {
    return pictured(blankWhenZero ? kMoneyOrBlank : kMoney, value);
}

Text text(int x, int y, std::string s, Font font = arial(), Colour colour = kBlack) {
    Text t;
    t.x = x;
    t.y = y;
    t.text = std::move(s);
    t.font = std::move(font);
    t.colour = colour;
    return t;
}

// Right-aligned so that its right edge falls on `right`.
Text rightAligned(int x, int right, int y, std::string s, Font font = arial(),
                  Colour colour = kBlack) {
    Text t = text(x, y, std::move(s), std::move(font), colour);
    t.width = right - x;
    t.align = Align::Right;
    return t;
}

Line rule(int x1, int y, int x2) {
    Line l;
    l.x1 = x1;
    l.x2 = x2;
    l.y1 = l.y2 = y;
    return l;
}

Colour balanceColour(Decimal value) {
    return value.cents() < 0 ? kRed : kBlue;
}

} // namespace

Band statementPageHeader(const StatementRunInfo& run, int pageNumber) {
    Band b;
    b.height = 1542;
    Image logo;
    logo.x = 104;
    logo.y = 21;
    logo.width = logo.height = 938;
    logo.file = "LOGO.BMP";
    b.items.push_back(logo);
    b.items.push_back(text(1135, 10, "SALDORA", arial(12, true)));
    b.items.push_back(
        rightAligned(4604, 4604 + 2969, 500, std::string(fixed::clip(run.user)), arial(7)));
    b.items.push_back(text(6646, 31, "P\xE1gina:"));
    b.items.push_back(rightAligned(7292, 7292 + 250, 31, pictured("@n03", int64_t{pageNumber})));
    b.items.push_back(text(6385, 292, pictured("@d06", int64_t{run.date})));
    b.items.push_back(rightAligned(7177, 7177 + 365, 292, pictured("@t01", int64_t{run.time})));
    b.items.push_back(rule(10, 1115, 7573));
    b.items.push_back(rule(10, 1344, 7573));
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

Band statementBand(const StatementLine& line) {
    Band b;
    switch (line.kind) {
    case StatementLine::Kind::ClientHeader:
        b.height = 531;
        b.items.push_back(
            text(42, 385, fixed::fit(line.clientName, 30), arial(9, true), kDarkBlue));
        {
            Text code = text(2667, 385, fixed::fit(line.clientCode, 15), arial(9, true));
            code.width = 1104;
            b.items.push_back(code);
        }
        b.items.push_back(rightAligned(5073, 5953, 365, "Saldo Anterior:"));
        b.items.push_back(rightAligned(5969, kBalanceRight, 365, money(line.saldoAnterior), arial(),
                                       balanceColour(line.saldoAnterior)));
        break;
    case StatementLine::Kind::DayHeader:
        b.height = 177;
        b.items.push_back(text(146, 0, "Data:"));
        b.items.push_back(text(521, 0, pictured("@d06", int64_t{line.date})));
        break;
    case StatementLine::Kind::Detail: {
        b.height = 146;
        constexpr int y = -10;
        b.items.push_back(text(135, y, fixed::fit(line.account, 3)));
        Text description = text(458, y, fixed::fit(line.description, 25));
        description.width = 1896;
        b.items.push_back(description);
        b.items.push_back(text(2333, y, fixed::fit(line.complement, 20)));
        b.items.push_back(rightAligned(3875, kCreditRight, y, money(line.credit, true)));
        b.items.push_back(rightAligned(4833, kDebitRight, y, money(line.debit, true)));
        b.items.push_back(rightAligned(5958, kBalanceRight, y,
                                       money(line.balance, !line.balanceShownWhenZero), arial(),
                                       balanceColour(line.balance)));
        break;
    }
    case StatementLine::Kind::AccountTotal:
        b.height = 354;
        b.items.push_back(rule(3552, 42, 3552 + 2302));
        b.items.push_back(rightAligned(3885, kCreditRight, 42, money(line.creditSum)));
        b.items.push_back(rightAligned(4844, kDebitRight, 42, money(line.debitSum)));
        break;
    case StatementLine::Kind::DayTotal:
        b.height = 177;
        b.items.push_back(rule(3552, 21, 3552 + 2302));
        b.items.push_back(rightAligned(3885, kCreditRight, 31, money(line.creditSum)));
        b.items.push_back(rightAligned(4844, kDebitRight, 31, money(line.debitSum)));
        break;
    }
    return b;
}

} // namespace saldora::report
