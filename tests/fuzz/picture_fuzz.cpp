// The display pictures: a picture text and a value or typed text, split from one input at the
// first newline, through the parser, the formatter and the reader.
#include "data/decimal.h"
#include "data/picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace saldora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nl = input.find('\n');
    const std::string_view pictureText = input.substr(0, nl);
    const std::string_view rest = nl == std::string_view::npos ? std::string_view{} : input.substr(nl + 1);

    (void)picture::width(pictureText);
    auto p = picture::parse(pictureText);
    if (!p) return 0;
    // Whatever was typed, read back and shown again.
    if (auto typed = picture::readPlain(pictureText, rest)) (void)picture::formatPlain(pictureText, *typed);
    (void)picture::formatPlain(pictureText, rest);
    (void)picture::read<Decimal>(*p, rest);
    (void)picture::read<int64_t>(*p, rest);
    (void)picture::read<std::string>(*p, rest);
    // Numbers at the edges of what the record files hold.
    for (int64_t n : {int64_t{0}, int64_t{-1}, int64_t{2147483647}, int64_t{-2147483647},
                      static_cast<int64_t>(size) * 7919})
        (void)picture::format(*p, picture::Value(n));
    for (int64_t cents : {int64_t{0}, int64_t{-99999999999}, int64_t{99999999999}, int64_t{12345}})
        (void)picture::format(*p, picture::Value(Decimal::fromCents(cents)));
    (void)picture::format(*p, picture::Value(std::string(rest)));
    return 0;
}
