// INI files: any bytes as a file's contents, a section and a key named from the input read, then
// a key of another section written and removed. A write keeps everything else as it was, so the
// first section reads the same afterwards, and the key written reads back.
#include "data/ini.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace saldora;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The text between `open` and `close` after the first `open`, or empty.
std::string between(const std::string& text, char open, char close) {
    const auto a = text.find(open);
    if (a == std::string::npos) return {};
    const auto b = text.find(close, a + 1);
    return b == std::string::npos ? std::string{} : text.substr(a + 1, b - a - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/saldora-ini-fuzz-" + std::to_string(getpid()) + ".ini";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    const std::string sectionName = between(text, '[', ']');
    const std::string keyName = between(text, '\n', '=');
    const auto keys = ini::section(path, sectionName);
    (void)ini::read(path, sectionName, keyName, "x");
    (void)ini::readNumber(path, sectionName, keyName, -1);

    if (!ini::write(path, "Saldora Fuzz", "Chave", "valor")) return 0;
    if (ini::read(path, "Saldora Fuzz", "Chave") != "valor") std::abort();
    if (lower(sectionName) != "saldora fuzz" && ini::section(path, sectionName) != keys)
        std::abort();
    if (!ini::remove(path, "Saldora Fuzz", "Chave")) std::abort();
    if (ini::read(path, "Saldora Fuzz", "Chave", "ausente") != "ausente") std::abort();
    return 0;
}
