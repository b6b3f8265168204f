/*
 * Converts the preview's page list text into one flag per page and back into its shortest range
 * form, and searches the kept pages for a text. parsePageList reads numbers, optional ranges and
 * separators left to right with one cursor into a copy of the list stripped of blanks.
 * formatPageList writes each run of chosen pages as one number or one range. pagesWithText decodes
 * each page from the store in turn and compares upper-cased texts.
 */
#include "reports/page_selection.h"

#include "data/text.h"

#include <charconv>

namespace saldora::report {

// A count of zero or less gives an empty vector, so any number then fails the range check. An
// empty list is valid and chooses nothing.
std::optional<std::vector<bool>> parsePageList(std::string_view list, int count) {
    std::vector<bool> chosen(count > 0 ? count : 0, false);
    std::string compact;
    for (char c : list)
        if (c != ' ') compact += c;
    size_t at = 0;
    auto number = [&](int& out) {
        const char* first = compact.data() + at;
        auto [end, ec] = std::from_chars(first, compact.data() + compact.size(), out);
        if (ec != std::errc() || end == first) return false;
        at += end - first;
        // A number that overflows int, or one outside 1..count such as 0 or "-3" (from_chars takes
        // the sign), makes the list invalid.
        return out >= 1 && out <= count;
    };
    while (at < compact.size()) {
        int from = 0, to = 0;
        if (!number(from)) return std::nullopt;
        to = from;
        if (at < compact.size() && compact[at] == '-') {
            ++at;
            if (!number(to) || to < from) return std::nullopt;
        }
        for (int p = from; p <= to; ++p)
            chosen[p - 1] = true;
        // A trailing separator ("1,") is accepted because the loop then ends, but ",," fails
        // because the next number finds no digit.
        if (at < compact.size()) {
            if (compact[at] != ',' && compact[at] != ';') return std::nullopt;
            ++at;
        }
    }
    return chosen;
}

std::string formatPageList(const std::vector<bool>& chosen) {
    std::string out;
    const int n = static_cast<int>(chosen.size());
    // For flags {T,T,F,T} the run 0..1 gives "1-2" and index 3 gives ",4", so the result is
    // "1-2,4".
    for (int i = 0; i < n;) {
        if (!chosen[i]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && chosen[j + 1])
            ++j;
        if (!out.empty()) out += ',';
        out += std::to_string(i + 1);
        if (j > i) out += '-' + std::to_string(j + 1);
        i = j + 1;
    }
    return out;
}

std::vector<int> pagesWithText(const PageStore& pages, std::string_view text) {
    std::vector<int> found;
    const std::string wanted = cp1252::upper(text);
    // An empty search text finds nothing, rather than matching every page.
    if (wanted.empty()) return found;
    for (int i = 0; i < pages.count(); ++i) {
        auto page = pages.page(i);
        if (!page) continue;
        for (const Item& item : page->items) {
            const auto* t = std::get_if<Text>(&item);
            if (t && cp1252::upper(t->text).find(wanted) != std::string::npos) {
                found.push_back(i);
                break;
            }
        }
    }
    return found;
}

} // namespace saldora::report
