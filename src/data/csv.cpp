/*
 * Writes CSV fields and lines, quoting only when needed, and reads records one at a time with a
 * small state machine over the stream that tracks quoting, the character after a closing quote,
 * and line numbers for error reports.
 */
#include "data/csv.h"

namespace saldora::csv {

std::string field(std::string_view v) {
    // Blanks at either end also force quotes, so " a" is written as `" a"`, while an empty value
    // stays an empty field.
    bool quote = v.find_first_of(",\"\r\n") != std::string_view::npos ||
                 (!v.empty() && (v.front() == ' ' || v.back() == ' '));
    if (!quote) return std::string(v);
    std::string out = "\"";
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string line(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += field(fields[i]);
    }
    return out;
}

Result<bool> Reader::next(std::vector<std::string>& fields) {
    fields.clear();
    // line_ takes the record's first line before reading; breaks inside quotes advance nextLine_
    // so the following record starts on the right line.
    line_ = nextLine_;
    std::string current;
    if (!started_) {
        // Editors on Windows start UTF-8 files with a byte-order mark: it is no part of the text.
        // Bytes that only begin like one are text of the first field.
        started_ = true;
        for (char mark : {'\xEF', '\xBB', '\xBF'}) {
            if (in_.peek() != static_cast<unsigned char>(mark)) break;
            current += static_cast<char>(in_.get());
        }
        if (current == "\xEF\xBB\xBF") current.clear();
    }
    bool quoted = false, any = !current.empty(), afterQuote = false;
    int c;
    while ((c = in_.get()) != EOF) {
        any = true;
        if (quoted) {
            if (c == '"') {
                if (in_.peek() == '"') {
                    current += static_cast<char>(in_.get());
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == '\n') ++nextLine_;
                current += static_cast<char>(c);
            }
            continue;
        }
        if (c == ',') {
            fields.push_back(std::move(current));
            current.clear();
            afterQuote = false;
        } else if (c == '\r' && in_.peek() == '\n') {
            continue;
        } else if (c == '\n') {
            ++nextLine_;
            fields.push_back(std::move(current));
            return true;
        } else if (c == '"' && current.empty() && !afterQuote) {
            quoted = true;
        } else if (afterQuote) {
            return Error{1, "texto após aspas de fechamento."};
        } else {
            current += static_cast<char>(c);
        }
    }
    if (quoted) return Error{1, "aspas sem fechamento."};
    // Nothing read means end of input; a last line without a line break is still returned as a
    // record.
    if (!any) return false;
    fields.push_back(std::move(current));
    return true;
}

} // namespace saldora::csv
