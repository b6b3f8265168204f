/*
 * Converts field values to and from plain text, choosing a branch by the field's type. Texts go
 * through cp1252, DECIMAL values through cents, and REAL values through their shortest
 * round-tripping form. Other whole numbers are written in decimal and, when read, are checked
 * against the field's range and against date or time limits.
 */
#include "data/field_text.h"

#include "data/date_time.h"
#include "data/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace saldora::store {

std::string plainText(const Field& f, const Value& v) {
    if (f.isText()) return cp1252::toUtf8(std::get<std::string>(v));
    if (f.type == FieldType::Real) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(v));
        return std::string(buf, end);
    }
    int64_t i = std::get<int64_t>(v);
    if (f.type == FieldType::Decimal) return Decimal::fromCents(i).toString();
    return std::to_string(i);
}

Result<Value> fromPlainText(const Field& f, std::string_view text) {
    // Every refusal is prefixed with the field's name, as in "MOV1:VLRCR: ...".
    auto refuse = [&](const std::string& why) {
        return Error{1, f.name + ": " + why};
    };
    if (f.isText()) {
        auto converted = cp1252::fromUtf8(text);
        if (!converted) return refuse(converted.error().text);
        // Control characters cannot be typed in a window; line breaks and tabs belong only to
        // the texts that may span lines.
        const bool multiLine = f.type != FieldType::String;
        // The check runs on the converted cp1252 bytes, and the length check below counts them
        // too, so "ção" weighs 3 rather than its 5 UTF-8 bytes.
        for (unsigned char c : *converted)
            if ((c < 0x20 || c == 0x7F) && !(multiLine && (c == '\t' || c == '\r' || c == '\n')))
                return refuse("caractere de controle (código " + std::to_string(c) + ") no texto.");
        std::string s = f.type == FieldType::String ? std::string(fixed::clip(*converted))
                                                     : *converted;
        if (static_cast<int>(s.size()) > f.textCapacity())
            return refuse("texto de " + std::to_string(s.size()) + " caracteres; o campo aceita " +
                          std::to_string(f.textCapacity()) + ".");
        return Value(std::move(s));
    }
    if (f.type == FieldType::Decimal) {
        auto d = Decimal::parse(text, f.size);
        if (!d) return refuse(d.error().text);
        return Value(d->cents());
    }
    if (f.type == FieldType::Real) {
        // strtod needs a terminated string, which a string_view does not promise, hence the copy;
        // infinities and NaN are refused below.
        std::string s(text);
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0' || !std::isfinite(d))
            return refuse("número inválido: \"" + s + "\".");
        return Value(d);
    }
    int64_t i = 0;
    // from_chars accepts no leading '+' or blanks, and the whole text must be consumed, so "12 "
    // is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return refuse("número inteiro inválido: \"" + std::string(text) + "\".");
    auto fitted = fitValue(f, Value(i));
    if (!fitted) return refuse("valor fora do limite do campo.");
    // Zero means no date and passes; day 3 (31 December 1800) falls before day 4 and is refused.
    if (i != 0 && f.meaning == Meaning::Date && !date::toYmd(static_cast<int32_t>(i)))
        return refuse("data fora do intervalo de 01/01/1801 a 31/12/9999: " + std::to_string(i) +
                      ".");
    if (i != 0 && f.meaning == Meaning::Time && !clock_time::toHms(static_cast<int32_t>(i)))
        return refuse("hora fora do intervalo de 00:00 a 23:59: " + std::to_string(i) + ".");
    return fitted;
}

picture::Value toPictureValue(const Field& f, const Value& v) {
    // Strings and doubles pass unchanged; among whole numbers, only DECIMAL ones change form, from
    // cents to Decimal.
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto d = std::get_if<double>(&v)) return *d;
    int64_t i = std::get<int64_t>(v);
    if (f.type == FieldType::Decimal) return Decimal::fromCents(i);
    return i;
}

} // namespace saldora::store
