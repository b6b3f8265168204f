/*
 * Turns picture texts such as "@n-12.`2" or "@d06" into a Picture, lays values out in a picture
 * for display and reads what a user typed back into plain text, the neutral form ("-1234.5", a day
 * number, bare digits) the rest of the program stores and compares. parse walks the text with a
 * Cursor and one reader per kind. show and format go from plain text or a Value to the picture's
 * width, and typedPlain and read go the other way. Each kind keeps its two directions in step: a
 * value format shows, read accepts again. Messages are Portuguese, and cp1252 text is quoted in
 * UTF-8.
 */
#include "data/picture.h"

#include "data/text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace saldora::picture {
namespace {

constexpr auto npos = std::string_view::npos;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isDigit);
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trim(std::string_view s) {
    size_t first = s.find_first_not_of(' ');
    if (first == npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

int toInt(std::string_view digits) { // at most a few digits, already checked
    int v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

// Only the last two decimal digits of v are kept, so twoDigits(year / 100) followed by
// twoDigits(year) gives a four-digit year.
std::string twoDigits(int v) {
    return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// Messages are UTF-8 while pictures and typed text are cp1252, so every quoted value is converted
// here.
std::string quoted(std::string_view cp1252Text) {
    return "\"" + cp1252::toUtf8(cp1252Text) + "\"";
}

Error badPicture(std::string_view what, std::string_view pictureText) {
    return Error{kBadPicture, std::string(what) + ": " + quoted(pictureText) + "."};
}

Error refused(std::string text) {
    return Error{kRefused, std::move(text)};
}

// Hashes fill the picture's width when a value cannot be shown in it. Blanks are what a "b"
// picture shows for zero or none.
std::string hashes(const Picture& p) {
    return std::string(p.width, '#');
}
std::string blanks(const Picture& p) {
    return std::string(p.width, ' ');
}

// An optional minus and digits; blank text is 0.
std::optional<int64_t> plainInteger(std::string_view plain) {
    std::string_view s = trim(plain);
    if (s.empty()) return 0;
    int64_t v = 0;
    // from_chars reports overflow as an error, so a number outside int64_t is refused here, not
    // wrapped.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s[0] == '+') return std::nullopt;
    return v;
}

// ---------------------------------------------------------------------------------------------
// Reading the picture text

struct Cursor {
    // Reads the picture text from i onward. parse starts it after "@" and the kind letter.
    std::string_view s;
    size_t i = 0;

    bool done() const { return i >= s.size(); }
    // Past the end peek gives '\0', which no test below matches, so readers may look ahead without
    // checking done().
    char peek(size_t ahead = 0) const { return i + ahead < s.size() ? s[i + ahead] : '\0'; }
    bool takeIf(bool matches) {
        if (matches) ++i;
        return matches;
    }
    bool take(char c) { return takeIf(!done() && peek() == c); }
    bool takeLetter(char c) { return takeIf(!done() && lower(peek()) == c); }
    // A leading "0" that is followed by more digits: a zero fill or a zero-filled element.
    bool takeLeadingZero() { return takeIf(peek() == '0' && isDigit(peek(1))); }
    // Digits as a number, -1 when there are none; a number above kMaxWidth reads kMaxWidth + 1.
    int number() {
        if (!isDigit(peek())) return -1;
        int v = 0;
        for (; isDigit(peek()); ++i)
            v = std::min(v * 10 + (peek() - '0'), kMaxWidth + 1);
        return v;
    }
};

Status checkWidth(int width, std::string_view pictureText) {
    // Cursor::number returns -1 when no digit follows, so a missing width gets its own message,
    // separate from a width of 0 or one out of range.
    if (width < 0) return badPicture("Formato sem largura", pictureText);
    if (width < 1 || width > kMaxWidth)
        return badPicture("Largura do formato deve ser de 1 a " + std::to_string(kMaxWidth),
                          pictureText);
    return {};
}

Status readText(Cursor& c, Picture& p) {
    p.width = c.number();
    return checkWidth(p.width, c.s);
}

Status readNumber(Cursor& c, Picture& p) {
    // Numeric shape: [-] [0 | * | _] width [_ | .] [. | `] places [b]. A leading "0" fills with
    // zeros only when more digits follow, so "@n0" reads as width 0 and fails, not as a fill.
    p.minus = c.take('-');
    bool filled = true;
    if (c.takeLeadingZero())
        p.fill = '0';
    else if (c.take('*'))
        p.fill = '*';
    else if (!c.take('_'))
        filled = false;
    p.width = c.number();
    if (Status s = checkWidth(p.width, c.s); !s) return s;

    // Grouping by ',' is the default for an unfilled number, and any fill drops it. An explicit
    // "_" or "." replaces it, but not with a fill.
    p.grouping = filled ? 0 : ',';
    // "." right after the width groups thousands unless a digit follows: then it is the point.
    char grouping = 0;
    // For "@n12.`2": width 12, '.' with '`' after it (no digit) groups by '.', then '`' sets ','
    // as the point with 2 places. In "@n12.2" the '.' is followed by a digit, so it is the point
    // and grouping stays ','.
    if (c.take('_'))
        grouping = ' ';
    else if (c.takeIf(c.peek() == '.' && !isDigit(c.peek(1))))
        grouping = '.';
    if (grouping) {
        if (filled)
            return badPicture("Formato numérico com preenchimento não aceita separador de milhar",
                              c.s);
        p.grouping = grouping;
    }
    if (c.peek() == '.' || c.peek() == '`') {
        // '`' stands for a comma as the decimal point. Grouping and point may end up the same
        // letter ("@n12`2" groups and points by ','), which typedNumber handles.
        p.decimal = c.peek() == '.' ? '.' : ',';
        ++c.i;
        p.places = c.number();
        if (p.places < 0) return badPicture("Formato numérico sem o número de casas decimais", c.s);
        // Two more than the places is the room for the point and at least one whole digit: "@n3.2"
        // is refused, "@n4.2" holds "0.00".
        if (p.places > 0 && p.places + 2 > p.width)
            return badPicture("Formato numérico sem espaço para as casas decimais", c.s);
    }
    p.blankZero = c.takeLetter('b');
    return {};
}

// Dates and times share one shape: [0] style [separator] [b].
Status readDateOrTime(Cursor& c, Picture& p) {
    bool isDate = p.kind == Kind::Date;
    // A leading "0" only counts when a digit follows, so "@d06" is zero-filled style 6 and "@d6"
    // is style 6 with the day's leading zero shown as a blank.
    p.zeroFilled = c.takeLeadingZero();
    p.style = c.number();
    if (isDate && p.style != 5 && p.style != 6)
        return badPicture("Formato de data não suportado (use @d06 ou @d05)", c.s);
    if (!isDate && p.style != 1)
        return badPicture("Formato de hora não suportado (use @t01 ou @t1)", c.s);
    // The width is fixed by the style, not read from the text: dd/mm/yyyy is 10, dd/mm/yy is 8,
    // hh:mm is 5.
    p.width = isDate ? (p.style == 6 ? 10 : 8) : 5;
    p.separator = isDate ? '/' : ':';
    // Another separator: "." periods, "`" commas, "-" hyphens, "_" blanks.
    constexpr std::string_view letters = ".`-_", separators = ".,- ";
    if (size_t k = letters.find(c.peek()); k != npos) {
        p.separator = separators[k];
        ++c.i;
    }
    p.blankZero = c.takeLetter('b');
    return {};
}

bool isPosition(char c) {
    return c == '#' || c == '<';
}

int digitPositions(std::string_view pattern) {
    return static_cast<int>(std::count_if(pattern.begin(), pattern.end(), isPosition));
}

Status readPattern(Cursor& c, Picture& p) {
    // Everything up to the first "P" or "p" is the pattern, so a pattern cannot hold that letter
    // as a literal. The closing letter is consumed but not kept.
    size_t close = c.s.find_first_of("Pp", c.i);
    if (close == npos) return badPicture("Formato de máscara sem o P final", c.s);
    p.pattern = std::string(c.s.substr(c.i, close - c.i));
    c.i = close + 1;
    if (digitPositions(p.pattern) == 0)
        return badPicture("Formato de máscara sem posições de dígito (# ou <)", c.s);
    // A pattern's width is the length of its text, since every literal and position takes one
    // column.
    p.width = static_cast<int>(p.pattern.size());
    if (Status s = checkWidth(p.width, c.s); !s) return s;
    p.blankZero = c.takeLetter('b');
    return {};
}

// ---------------------------------------------------------------------------------------------
// Numbers: a sign and decimal digits, so that any width and any value are exact.

struct Number {
    // Kept as digit strings so a value wider than int64_t or a double still rounds and lays out
    // exactly.
    bool negative = false;
    std::string whole; // without leading zeros, empty for zero
    std::string frac;  // exactly the picture's places

    bool isZero() const { return whole.empty() && frac.find_first_not_of('0') == npos; }
};

// whole.frac rounded half away from zero to `places`.
Number rounded(bool negative, std::string_view whole, std::string_view frac, int places) {
    // The kept digits of whole and frac are rounded as one string, so a carry runs into the whole
    // part. Example: 9.995 to 2 places gives "999", the trailing 9s become 0 and a 1 is put in
    // front, "1000", so whole "10" and frac "00". A too-short frac is padded with zeros.
    const size_t n = static_cast<size_t>(places);
    std::string digits(whole);
    digits += frac.substr(0, n);
    digits.append(n - std::min(frac.size(), n), '0');
    if (frac.size() > n && frac[n] >= '5') {
        size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0)
            digits.insert(0, "1");
        else
            ++digits[k - 1];
    }
    Number r;
    r.frac = digits.substr(digits.size() - n);
    std::string_view w = std::string_view(digits).substr(0, digits.size() - n);
    size_t first = w.find_first_not_of('0');
    if (first != npos) r.whole = std::string(w.substr(first));
    // A value that rounds to zero ("-0.001" to 2 places) loses its sign, so a lone "-" is never
    // shown before zeros.
    r.negative = negative && !r.isZero();
    return r;
}

// Plain number text: optional minus, digits, optional "." and digits ("-1234.5"); blank is 0.
std::optional<Number> plainNumber(std::string_view plain, int places) {
    std::string_view s = trim(plain);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    size_t point = s.find('.');
    std::string_view whole = s.substr(0, point);
    std::string_view frac = point == npos ? std::string_view() : s.substr(point + 1);
    // A bare "-" is refused, while "-.5" and blank text (zero) are accepted.
    if (!allDigits(whole) || !allDigits(frac) || (negative && whole.empty() && frac.empty()))
        return std::nullopt;
    return rounded(negative, whole, frac, places);
}

std::string plainText(const Number& n) {
    std::string s = (n.negative ? "-" : "") + (n.whole.empty() ? "0" : n.whole);
    if (!n.frac.empty()) s += "." + n.frac;
    return s;
}

// The number in the picture's width, or nothing when it does not fit.
std::optional<std::string> layoutNumber(const Picture& p, const Number& n) {
    // Grouping is inserted from the right every three digits: "1234567" becomes "1.234.567". The
    // sign goes before blank padding and after zero or '*' padding, so width 8 with zero fill
    // shows -12 as "-0000012".
    if (n.isZero() && p.blankZero) return blanks(p);
    std::string body = n.whole.empty() ? "0" : n.whole;
    if (p.grouping)
        for (size_t k = body.size(); k > 3; k -= 3)
            body.insert(k - 3, 1, p.grouping);
    if (p.places > 0) body += p.decimal + n.frac;
    std::string sign = n.negative ? "-" : "";
    size_t used = sign.size() + body.size();
    // nullopt, not a clipped text: show turns it into hashes and typedNumber into a "too large"
    // refusal, and largestShown uses it to find the limit.
    if (used > static_cast<size_t>(p.width)) return std::nullopt;
    std::string pad(p.width - used, p.fill);
    return p.fill == ' ' ? pad + sign + body : sign + pad + body;
}

// A whole number and its decimals laid out in the picture's width, as layoutNumber lays out the
// same digits, without the text in between: reports show a million amounts.
std::string layoutDigits(const Picture& p, bool negative, uint64_t whole, uint64_t frac) {
    const bool zero = whole == 0 && frac == 0;
    if (zero && p.blankZero) return blanks(p);
    // The text is built backwards from the end of the buffer: the places from frac's low digits,
    // the point, then whole's digits with a group letter before every third. The result matches
    // layoutNumber for the same digits.
    char body[48]; // 20 digits, 6 group letters, a point, the places (at most 2 here)
    char* start = body + sizeof body;
    for (int k = 0; k < p.places; ++k, frac /= 10)
        *--start = static_cast<char>('0' + frac % 10);
    if (p.places > 0) *--start = p.decimal;
    int digits = 0;
    do {
        if (p.grouping && digits > 0 && digits % 3 == 0) *--start = p.grouping;
        *--start = static_cast<char>('0' + whole % 10);
        whole /= 10, ++digits;
    } while (whole != 0);
    const size_t bodySize = static_cast<size_t>(body + sizeof body - start);
    const bool sign = negative && !zero;
    const size_t used = bodySize + (sign ? 1 : 0);
    if (used > static_cast<size_t>(p.width)) return hashes(p);
    std::string out(static_cast<size_t>(p.width), p.fill);
    char* end = out.data() + out.size();
    std::copy(start, start + bodySize, end - bodySize);
    // With blank fill the minus sits right before the first digit; with '0' or '*' fill it takes
    // the first column, as layoutNumber does.
    if (sign) (p.fill == ' ' ? *(end - used) : out[0]) = '-';
    return out;
}

// Digits grouped by `g` ("1.234.567") or not grouped at all.
std::optional<std::string> ungrouped(std::string_view whole, char g) {
    // Text with no group letter must be all digits. Otherwise the first group has 1 to 3 digits
    // and each later group exactly 3, so "12.345.678" gives "12345678" and "1234.567" or "1.23"
    // are refused.
    if (!g || whole.find(g) == npos)
        return allDigits(whole) ? std::optional<std::string>(whole) : std::nullopt;
    std::string digits;
    for (size_t start = 0, group = 0;; ++group) {
        size_t end = whole.find(g, start);
        std::string_view part = whole.substr(start, end == npos ? npos : end - start);
        bool sized = group == 0 ? !part.empty() && part.size() <= 3 : part.size() == 3;
        if (!sized || !allDigits(part)) return std::nullopt;
        digits += part;
        if (end == npos) return digits;
        start = end + 1;
    }
}

// The largest value the picture can show, as it shows it ("99.999.999.999,99").
std::string largestShown(const Picture& p) {
    Number n;
    n.frac = std::string(static_cast<size_t>(p.places), '9');
    std::string shown;
    // Tries 9, 99, 999 and so on until layoutNumber no longer fits. The last fit is the largest
    // value and the message shows it grouped, as the picture would. When not even one 9 fits, the
    // zero layout is shown.
    for (int digits = 1; digits <= kMaxWidth; ++digits) {
        n.whole = std::string(static_cast<size_t>(digits), '9');
        auto laid = layoutNumber(p, n);
        if (!laid) break;
        shown = *laid;
    }
    if (shown.empty()) {
        n.whole.clear();
        shown = layoutNumber(p, n).value_or("0");
    }
    return std::string(trim(shown));
}

Result<Number> typedNumber(const Picture& p, std::string_view typed) {
    const Error invalid = refused("Valor numérico inválido: " + quoted(typed) + ".");
    std::string_view s = trim(typed);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) {
        if (!p.minus)
            return refused("Este campo não aceita valores negativos: " + quoted(typed) + ".");
        s.remove_prefix(1);
        if (s.empty()) return invalid;
    }
    // A '*'-filled field may be typed as it is shown, so its leading stars are dropped before the
    // digits are read.
    if (p.fill == '*') s.remove_prefix(std::min(s.find_first_not_of('*'), s.size()));

    size_t point = npos;
    if (p.places > 0) {
        // When grouping and point are the same letter, the last one is the point only if at most
        // `places` digits follow. With 2 places "1,23" is 1.23, while "1,234" has three digits
        // after it and reads as grouped 1234.
        if (p.grouping == p.decimal) {
            size_t last = s.rfind(p.decimal);
            if (last != npos && s.size() - last - 1 <= static_cast<size_t>(p.places)) point = last;
        } else {
            point = s.find(p.decimal);
        }
    }
    std::string_view frac = point == npos ? std::string_view() : s.substr(point + 1);
    auto whole = ungrouped(s.substr(0, point), p.grouping);
    if (!whole || !allDigits(frac) || (point != npos && whole->empty() && frac.empty()))
        return invalid;
    // Extra decimals are accepted only when they are zeros: with 2 places "1.500" passes and
    // "1.505" is refused, not rounded.
    if (frac.size() > static_cast<size_t>(p.places) &&
        frac.find_first_not_of('0', p.places) != npos)
        return refused(p.places == 0
                           ? "Este campo não aceita casas decimais: " + quoted(typed) + "."
                           : "Este campo aceita " + std::to_string(p.places) +
                                 (p.places == 1 ? " casa decimal: " : " casas decimais: ") +
                                 quoted(typed) + ".");
    Number n = rounded(negative, *whole, frac, p.places);
    // The check is layoutNumber, so grouping letters and sign count toward the width just as they
    // will when the value is shown.
    if (!layoutNumber(p, n))
        return refused("Valor grande demais: " + quoted(typed) + ". O maior valor aceito é " +
                       largestShown(p) + ".");
    return n;
}

// ---------------------------------------------------------------------------------------------
// Dates and times

std::optional<std::string> showDate(const Picture& p, std::string_view plain) {
    auto n = plainInteger(plain);
    if (!n) return std::nullopt;
    // Blanks when the plain value equals date::kNone, hashes for numbers below 1, beyond int32_t
    // or ones toYmd cannot convert, and nullopt only for text that is not an integer.
    if (*n == date::kNone) return blanks(p);
    auto ymd = *n > 0 && *n <= INT32_MAX ? date::toYmd(static_cast<int32_t>(*n)) : std::nullopt;
    if (!ymd) return hashes(p);
    std::string day = twoDigits(ymd->day);
    // A day's leading zero turns into a blank unless the picture is zero-filled. The month always
    // keeps two digits.
    if (!p.zeroFilled && day[0] == '0') day[0] = ' ';
    std::string year =
        p.style == 6 ? twoDigits(ymd->year / 100) + twoDigits(ymd->year) : twoDigits(ymd->year);
    return day + p.separator + twoDigits(ymd->month) + p.separator + year;
}

// A two-digit year within the 80 years before and the 19 years after today's year.
int fullYear(int yy, int32_t today) {
    // With today in year 2000 the window is 1920 to 2019: "25" gives 1925 and "10" gives 2010. The
    // double modulo keeps the offset positive when yy is below the window's last two digits. An
    // unconvertible `today` falls back to the clock's date.
    auto t = date::toYmd(today != date::kNone ? today : date::today());
    if (!t) t = date::toYmd(date::today());
    int first = t->year - 80;
    return first + ((yy - first) % 100 + 100) % 100;
}

Result<int32_t> typedDate(const Picture& p, std::string_view typed, int32_t today) {
    std::string_view s = trim(typed);
    if (s.empty()) return date::kNone;
    std::string form = p.style == 6 ? "dd/mm/aaaa" : "dd/mm/aa";
    std::replace(form.begin(), form.end(), '/', p.separator);
    const Error invalid = refused("Data inválida: " + quoted(typed) + " (use " + form + ").");

    std::string_view day, month, year;
    // Digits alone must be ddmmyy or ddmmyyyy: "311224" gives day 31, month 12, year 24. Typed
    // with the picture's separator, day and month may have one digit and the year two or four,
    // whatever the picture's style.
    if (allDigits(s)) {
        if (s.size() != 6 && s.size() != 8) return invalid;
        day = s.substr(0, 2), month = s.substr(2, 2), year = s.substr(4);
    } else {
        size_t a = s.find(p.separator), b = a == npos ? npos : s.find(p.separator, a + 1);
        if (b == npos) return invalid;
        day = s.substr(0, a), month = s.substr(a + 1, b - a - 1), year = s.substr(b + 1);
        if (day.empty() || day.size() > 2 || month.empty() || month.size() > 2 ||
            (year.size() != 2 && year.size() != 4) || !allDigits(day) || !allDigits(month) ||
            !allDigits(year))
            return invalid;
    }
    int y = year.size() == 2 ? fullYear(toInt(year), today) : toInt(year);
    if (y < date::kFirstYear)
        return refused("Data anterior a 1801 não é aceita: " + quoted(typed) + ".");
    // fromYmd decides whether the day exists in that month and year, so "31/02/24" is told apart
    // from text that is not a date at all.
    auto n = date::fromYmd(y, toInt(month), toInt(day));
    if (!n) return refused("Data inexistente: " + quoted(typed) + ".");
    return *n;
}

std::optional<std::string> showTime(const Picture& p, std::string_view plain) {
    auto n = plainInteger(plain);
    if (!n) return std::nullopt;
    if (*n == clock_time::kNone) return blanks(p);
    // Only hours and minutes are shown. Values from 1 to kPerDay go through toHms and anything
    // else shows hashes.
    auto hms = *n > 0 && *n <= clock_time::kPerDay ? clock_time::toHms(static_cast<int32_t>(*n))
                                                   : std::nullopt;
    if (!hms) return hashes(p);
    std::string hours = twoDigits(hms->hour);
    if (!p.zeroFilled && hours[0] == '0') hours[0] = ' ';
    return hours + p.separator + twoDigits(hms->minute);
}

Result<int32_t> typedTime(const Picture& p, std::string_view typed) {
    std::string_view s = trim(typed);
    if (s.empty()) return clock_time::kNone;
    const Error invalid = refused("Hora inválida: " + quoted(typed) + " (use hh" +
                                  std::string(1, p.separator) + "mm).");
    std::string_view hours, minutes;
    if (allDigits(s)) {
        // Bare digits take the last two as minutes: "930" is 9:30 and "0930" the same. Otherwise
        // one separator, one or two hour digits and exactly two minute digits are needed.
        if (s.size() != 3 && s.size() != 4) return invalid;
        hours = s.substr(0, s.size() - 2), minutes = s.substr(s.size() - 2);
    } else {
        size_t sep = s.find(p.separator);
        if (sep == npos) return invalid;
        hours = s.substr(0, sep), minutes = s.substr(sep + 1);
        if (hours.empty() || hours.size() > 2 || minutes.size() != 2 || !allDigits(hours) ||
            !allDigits(minutes))
            return invalid;
    }
    auto t = clock_time::fromHms(toInt(hours), toInt(minutes));
    if (!t) return refused("Hora inexistente: " + quoted(typed) + ".");
    return *t;
}

// ---------------------------------------------------------------------------------------------
// Patterns

std::optional<std::string> showPattern(const Picture& p, std::string_view plain) {
    std::string_view s = trim(plain);
    // Blank plain text shows blanks only with "b". Without it the literals are kept and each
    // position is blank.
    if (s.empty() && p.blankZero) return blanks(p);
    if (!allDigits(s)) return std::nullopt;
    const size_t positions = static_cast<size_t>(digitPositions(p.pattern));
    std::string digits;
    if (!s.empty()) { // a number: leading zeros added or dropped to fit the positions
        if (s.size() > positions) {
            // A number longer than the positions still fits when the extra leading digits are
            // zeros, and they are dropped. A shorter one is padded with zeros. For "#####-###" the
            // value 1234567 shows "01234-567".
            if (s.find_first_not_of('0') < s.size() - positions) return hashes(p);
            s.remove_prefix(s.size() - positions);
        }
        digits = std::string(positions - s.size(), '0') + std::string(s);
    }
    std::string out;
    size_t k = 0;
    bool leading = true;
    for (char c : p.pattern) {
        if (c != '#' && c != '<') {
            out += c;
        } else if (digits.empty()) {
            out += ' ';
        } else {
            char d = digits[k++];
            // A "<" position shows a blank while every digit so far is a zero, so "<<<#" shows 7
            // as "   7". A "#" shows the zero but still counts as part of the leading run.
            leading = leading && d == '0';
            out += c == '<' && leading ? ' ' : d;
        }
    }
    return out;
}

// Typed as the pattern shows it: its literals in their places, a digit or a blank in each
// position. Only then can literal digits of the pattern be told from the value's digits.
bool asShown(std::string_view pattern, std::string_view typed) {
    if (typed.size() != pattern.size()) return false;
    for (size_t i = 0; i < typed.size(); ++i) {
        bool fits =
            isPosition(pattern[i]) ? isDigit(typed[i]) || typed[i] == ' ' : typed[i] == pattern[i];
        if (!fits) return false;
    }
    return true;
}

// The pattern as a user reads it: a 9 in each digit position ("99999-999").
std::string asTyped(std::string_view pattern) {
    std::string out(pattern);
    for (char& c : out)
        if (isPosition(c)) c = '9';
    return out;
}

// The digits typed, either as the pattern shows them or bare with any of the pattern's literals
// among them; the leading zeros of "<" positions may be left out.
Result<std::string> typedPattern(const Picture& p, std::string_view typed) {
    std::string digits;
    const bool shown = asShown(p.pattern, typed);
    for (size_t i = 0; i < typed.size(); ++i) {
        char c = typed[i];
        // Typed as shown, only the digits in positions count and literal digits of the pattern are
        // skipped. Typed bare, every digit counts and any literal letter of the pattern is
        // skipped, but "#", "<" or a letter not in the pattern is refused. Blanks are skipped
        // either way.
        if (isDigit(c) && (!shown || isPosition(p.pattern[i])))
            digits += c;
        else if (!shown && c != ' ' && (isPosition(c) || p.pattern.find(c) == npos))
            return refused("Este campo aceita só dígitos, no formato " + asTyped(p.pattern) + ": " +
                           quoted(typed) + ".");
    }
    // No digits at all gives an empty plain value, which showPattern shows blank.
    if (digits.empty()) return digits;
    const size_t positions = static_cast<size_t>(digitPositions(p.pattern));
    const size_t blankable =
        static_cast<size_t>(std::count(p.pattern.begin(), p.pattern.end(), '<'));
    // Only the "<" positions may go untyped, since the zeros they hide are restored. For "<<###"
    // two to five digits are accepted, and "12" becomes "00012".
    if (digits.size() > positions || digits.size() + blankable < positions)
        return refused("Este campo pede " + std::to_string(positions) + " dígitos, no formato " +
                       asTyped(p.pattern) + ": " + quoted(typed) + ".");
    return std::string(positions - digits.size(), '0') + digits;
}

// ---------------------------------------------------------------------------------------------

std::string plainOf(const Value& v) {
    struct {
        std::string operator()(int64_t n) const { return std::to_string(n); }
        // toString of Decimal is taken to give the plain form that plainNumber reads.
        std::string operator()(const Decimal& d) const { return d.toString(); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(double d) const {
            char buf[400]; // the longest fixed form of a double is about 330 characters
            // Fixed format never uses an exponent, which plainNumber would refuse. A failed
            // conversion gives "nan", which every kind but Text refuses.
            auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
            return r.ec == std::errc{} ? std::string(buf, r.ptr) : "nan";
        }
    } visitor;
    return std::visit(visitor, v);
}

// The plain value in the picture; nothing when it is no value of the picture's kind.
std::optional<std::string> show(const Picture& p, std::string_view plain) {
    switch (p.kind) {
    case Kind::Text:
        // Text is padded to the picture's width by fixed::pad; every other kind parses the plain
        // text and can refuse it.
        return fixed::pad(plain, p.width);
    case Kind::Number: {
        auto n = plainNumber(plain, p.places);
        if (!n) return std::nullopt;
        // A number that does not fit shows hashes, as layoutDigits does on the fast path of
        // format.
        return layoutNumber(p, *n).value_or(hashes(p));
    }
    case Kind::Date:
        return showDate(p, plain);
    case Kind::Time:
        return showTime(p, plain);
    case Kind::Pattern:
        return showPattern(p, plain);
    }
    return std::nullopt;
}

Result<std::string> typedPlain(const Picture& p, std::string_view typed, int32_t today) {
    switch (p.kind) {
    case Kind::Text: {
        // The check after fixed::clip counts bytes of cp1252 text, one per character.
        std::string_view s = fixed::clip(typed);
        if (s.size() > static_cast<size_t>(p.width))
            return refused("Texto com mais de " + std::to_string(p.width) + " caracteres.");
        return std::string(s);
    }
    case Kind::Number: {
        auto n = typedNumber(p, typed);
        if (!n) return n.error();
        // The plain text keeps exactly the picture's places, so "12" in "@n10.2" becomes "12.00".
        return plainText(*n);
    }
    case Kind::Date: {
        auto d = typedDate(p, typed, today);
        if (!d) return d.error();
        return std::to_string(*d);
    }
    case Kind::Time: {
        auto t = typedTime(p, typed);
        if (!t) return t.error();
        return std::to_string(*t);
    }
    case Kind::Pattern:
        return typedPattern(p, typed);
    }
    // Reached only for a kind outside the five cases.
    return refused("Formato inválido.");
}

Error notNumeric(std::string_view plain) {
    return refused("Valor numérico inválido: " + quoted(plain) + ".");
}

// Plain number text as a whole number: decimals, if any, must be zeros.
Result<int64_t> wholeOf(std::string_view plain) {
    std::string_view s = trim(plain);
    size_t point = s.find('.');
    std::string_view frac = point == npos ? std::string_view() : s.substr(point + 1);
    // The whole part goes through plainNumber for its sign and digits. The decimals only need to
    // be zeros, so "12.00" gives 12 and "12.5" is refused.
    auto n = plainNumber(s.substr(0, point), 0);
    if (!n || !allDigits(frac)) return notNumeric(plain);
    if (frac.find_first_not_of('0') != npos)
        return refused("Valor deve ser inteiro: " + quoted(plain) + ".");
    // Converting back through plainText lets plainInteger catch digits beyond int64_t as out of
    // range.
    auto v = plainInteger(plainText(*n));
    if (!v) return refused("Valor fora do limite: " + quoted(plain) + ".");
    return *v;
}

} // namespace

Result<Picture> parse(std::string_view pictureText) {
    std::string_view t = trim(pictureText);
    // A blank picture has its own message; the others quote the trimmed text.
    if (t.empty()) return Error{kBadPicture, "Formato vazio."};
    if (t[0] != '@') return badPicture("Formato deve começar com \"@\"", t);
    if (t.size() == 1) return badPicture("Formato incompleto", t);
    Picture p;
    p.text = std::string(t);
    // The first two characters, "@" and the kind letter, are already read. The kind letter is
    // matched without regard to case.
    Cursor c{t, 2};
    Status status;
    switch (lower(t[1])) {
    case 's':
        p.kind = Kind::Text;
        status = readText(c, p);
        break;
    case 'n':
        p.kind = Kind::Number;
        status = readNumber(c, p);
        break;
    case 'd':
        p.kind = Kind::Date;
        status = readDateOrTime(c, p);
        break;
    case 't':
        p.kind = Kind::Time;
        status = readDateOrTime(c, p);
        break;
    case 'p':
        p.kind = Kind::Pattern;
        status = readPattern(c, p);
        break;
    default:
        return badPicture("Formato desconhecido", t);
    }
    if (!status) return status.error();
    // Anything the reader left unconsumed makes the picture invalid, so "@s10x" or "@d06bx" is
    // refused.
    if (!c.done()) return badPicture("Formato inválido", t);
    return p;
}

Result<int> width(std::string_view pictureText) {
    auto p = parse(pictureText);
    if (!p) return p.error();
    return p->width;
}

std::string format(const Picture& p, const Value& value) {
    // Money and whole numbers straight into the layout (reports show a million of them), the
    // rest through their plain text.
    if (p.kind == Kind::Number) {
        // Money and whole numbers skip the plain text. This path is taken only when the Decimal's
        // places equal the picture's, and cents() splits into whole and two decimal digits; other
        // places go through plain text and rounding.
        if (auto d = std::get_if<Decimal>(&value); d && p.places == Decimal::kPlaces) {
            const int64_t c = d->cents();
            const uint64_t magnitude =
                c < 0 ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
            return layoutDigits(p, c < 0, magnitude / 100, magnitude % 100);
        }
        if (auto i = std::get_if<int64_t>(&value); i && p.places == 0) {
            const uint64_t magnitude =
                *i < 0 ? 0 - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i);
            return layoutDigits(p, *i < 0, magnitude, 0);
        }
    }
    // A value the picture's kind cannot take (text in a number picture) shows hashes, so format
    // always returns a text of the picture's width.
    return show(p, plainOf(value)).value_or(hashes(p));
}

Result<std::string> format(std::string_view pictureText, const Value& value) {
    auto p = parse(pictureText);
    if (!p) return p.error();
    return format(*p, value);
}

Result<std::string> formatPlain(std::string_view pictureText, std::string_view plain) {
    auto p = parse(pictureText);
    if (!p) return p.error();
    auto shown = show(*p, plain);
    // Unlike format, a value that does not suit the picture is an error here, not hashes. A number
    // too wide still shows hashes.
    if (!shown)
        return refused("Valor " + quoted(plain) + " não serve para o formato " + quoted(p->text) +
                       ".");
    return *shown;
}

// Every type first goes through typedPlain, so the picture's checks and messages are the same for
// all. Then the plain text is converted to T.
template <class T> Result<T> read(const Picture& p, std::string_view typed, int32_t today) {
    auto plain = typedPlain(p, typed, today);
    if (!plain) return plain.error();
    if constexpr (std::is_same_v<T, std::string>) {
        return plain;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return wholeOf(*plain);
    } else if constexpr (std::is_same_v<T, double>) {
        // Blank plain text, as typedPlain gives for blank Text or Pattern input, reads as 0.0.
        std::string_view s = trim(*plain);
        if (s.empty()) return 0.0;
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc{} || end != s.data() + s.size()) return notNumeric(*plain);
        return v;
    } else {
        static_assert(std::is_same_v<T, Decimal>);
        std::string s(trim(*plain));
        // Trailing zeros of the decimals are cut before Decimal::parse: "20.50" becomes "20.5",
        // "12.500" becomes "12.5" and "3.00" becomes "3". Blank text gives a default Decimal.
        if (s.find('.') != npos) { // "20.50" and "12.500" are hundredths; Decimal wants at most 2
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
        }
        if (s.empty()) return Decimal();
        return Decimal::parse(s);
    }
}

// Only these four types are instantiated, so read of any other type does not link.
template Result<std::string> read<std::string>(const Picture&, std::string_view, int32_t);
template Result<int64_t> read<int64_t>(const Picture&, std::string_view, int32_t);
template Result<double> read<double>(const Picture&, std::string_view, int32_t);
template Result<Decimal> read<Decimal>(const Picture&, std::string_view, int32_t);

Result<std::string> readPlain(std::string_view pictureText, std::string_view typed, int32_t today) {
    auto p = parse(pictureText);
    if (!p) return p.error();
    return read<std::string>(*p, typed, today);
}

} // namespace saldora::picture
