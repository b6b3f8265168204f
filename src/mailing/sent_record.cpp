/*
 * Keeps a log of sent statements, one tab-separated line per mail giving period, client code,
 * address and local date and time, in EXTRATOS_ENVIADOS.TXT of the program folder. It answers
 * whether a period and client were already sent. reload rebuilds the sent_ set from the file only
 * when the file's size differs from the size last loaded. markSent appends a line, syncs it, and
 * updates the set and the size so the next check need not reread. Lines without four fields or a
 * complete date and time are ignored, so a line cut short is never counted as sent.
 */
#include "mailing/sent_record.h"

#include "data/date_time.h"
#include "data/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace saldora::mailing {
namespace {

constexpr const char* kFileName = "EXTRATOS_ENVIADOS.TXT";

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Splits on every tab and keeps empty fields, so two tabs in a row give an empty field between
// them, and a line without tabs is a single field.
std::vector<std::string> fields(std::string_view line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        out.emplace_back(line.substr(start, tab - start));
    out.emplace_back(line.substr(start));
    return out;
}

// "dd/mm/aaaa hh:mm:ss" to its last digit: the field written last, so a line holding it is whole.
bool wholeDateTime(std::string_view s) {
    // A '9' marks a digit; every other character must match exactly.
    constexpr std::string_view form = "99/99/9999 99:99:99";
    if (s.size() != form.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != form[i])
            return false;
    return true;
}

// Loops because write may take fewer bytes than asked. An interrupted call is retried, while any
// other error or a zero count fails.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

SentRecord::SentRecord(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::string SentRecord::path() const { return file_names::resolveIn(programFolder_, kFileName); }

Status SentRecord::reload() const {
    const std::string file = path();
    struct stat st {};
    // A missing file counts as an empty record, not as an error.
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return Error{1, "Não foi possível ler " + file + ": " + std::strerror(errno)};
        sent_.clear();
        loadedSize_ = 0;
        return {};
    }
    // An unchanged size is taken to mean an unchanged file, which spares a reread on each wasSent.
    // An append by another process changes the size and so forces a reread.
    if (st.st_size == loadedSize_) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{1, "Não foi possível ler " + file + "."};
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return Error{1, "Não foi possível ler " + file + "."};
    // The set is rebuilt from scratch, so lines removed from the file drop out of it.
    sent_.clear();
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // A CR before the LF is dropped, so lines with CR LF endings still parse.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto f = fields(line);
        // Only period and client key the set; the address and time stay in the file.
        if (f.size() == 4 && !f[0].empty() && !f[1].empty() && wholeDateTime(f[3]))
            sent_.emplace(f[0], f[1]);
        start = end + 1;
    }
    // The size of the text actually read is kept rather than st_size, so bytes appended between
    // stat and read are counted as loaded.
    loadedSize_ = static_cast<long long>(text.size());
    return {};
}

Result<bool> SentRecord::wasSent(const std::string& period, const std::string& clientCode) const {
    if (Status ok = reload(); !ok) return ok.error();
    // The key is trimmed the way markSent trims it, so a value with surrounding spaces matches one
    // without.
    return sent_.count({trimmed(period), trimmed(clientCode)}) > 0;
}

Status SentRecord::markSent(const std::string& period, const std::string& clientCode,
                            const std::string& address) {
    const std::string p = trimmed(period), code = trimmed(clientCode), to = trimmed(address);
    // A tab or line break inside a value would split or end the line and change what reload reads
    // back.
    for (const std::string* f : {&p, &code, &to})
        for (char c : *f)
            if (c == '\t' || c == '\n' || c == '\r')
                return Error{1, "Texto com tabulação ou quebra de linha não pode ser registrado: \"" +
                                    *f + "\"."};
    if (p.empty() || code.empty()) return Error{1, "Período e cliente são obrigatórios no registro."};

    const std::string file = path();
    const bool existed = std::filesystem::exists(file);
    // O_APPEND puts each write at the end of the file even when another process appends too.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return Error{1, "Não foi possível gravar " + file + ": " + std::strerror(errno)};
    // A last line cut short by a crash is closed first, so that this one stays whole.
    std::string line;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    // When the last byte is not a line feed, a newline goes first. This leaves a cut line on its
    // own, where reload ignores it, and the new line whole.
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') line = "\n";
    line += p + '\t' + code + '\t' + to + '\t' + clock_time::localNowText("%d/%m/%Y %H:%M:%S") +
            '\n';
    const bool written = writeAll(fd, line) && ::fsync(fd) == 0;
    // errno is saved before close can change it.
    const int error = errno;
    ::close(fd);
    if (!written)
        return Error{1, "Não foi possível gravar " + file + ": " + std::strerror(error)};
    if (!existed) { // the new file's name reaches the disk too
        const int folder = ::open(programFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    // The set gains the key at once, so a wasSent in this process sees it even before any reload.
    sent_.emplace(p, code);
    // Only if the cache matched the file before this append does it count the new line too.
    // Otherwise the size stays different and the next reload rereads the file.
    if (loadedSize_ == size) loadedSize_ = size + static_cast<long long>(line.size()); // still current
    return {};
}

} // namespace saldora::mailing
