/*
 * Edits the export field list through three shared pieces of state: the fields, the marked rows
 * and the selected row. Each edit leaves marked ascending and leaves selected either -1 or a valid
 * row, so the window can redraw from them after any call.
 */
#include "reports/export_list.h"

#include "data/text.h"

#include <algorithm>

namespace saldora::report {

void ExportList::include(const std::vector<ExportField>& chosen) {
    const bool wasEmpty = fields.empty();
    for (const ExportField& f : chosen) {
        // Names match without regard to case, so "Nome" and "NOME" count as one field. A name
        // repeated within `chosen` is appended at its first occurrence and marked at the next.
        auto listed = std::find_if(fields.begin(), fields.end(), [&](const ExportField& e) {
            return cp1252::compareNoCase(e.name, f.name) == 0;
        });
        if (listed == fields.end()) {
            fields.push_back(f);
            continue;
        }
        const int row = static_cast<int>(listed - fields.begin());
        if (std::find(marked.begin(), marked.end(), row) == marked.end()) marked.push_back(row);
    }
    std::sort(marked.begin(), marked.end());
    // The selection is set only when an empty list gets filled; an existing selection stays where
    // it was.
    if (wasEmpty && !fields.empty()) selected = 0;
}

void ExportList::removeMarked() {
    std::vector<int> rows = marked;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int keep = selected;
    // Duplicates are dropped first. Rows are then erased from the highest down, so each erase
    // leaves the lower indices still pointing at their entries.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        if (*r < 0 || *r >= static_cast<int>(fields.size())) continue;
        fields.erase(fields.begin() + *r);
        if (*r < keep) --keep; // the selected entry moves up with the list
    }
    marked.clear();
    // Example: five fields, selected 3, marked {1,3}. Erasing 3 leaves keep at 3, and erasing 1
    // brings it to 2, which is the old row 4. The clamp handles a removed last row, whose keep
    // would equal the new size.
    selected = fields.empty() ? -1 : std::clamp(keep, 0, static_cast<int>(fields.size()) - 1);
}

void ExportList::moveUp() {
    // Nothing happens on the top row or without a valid selection. Afterwards only the moved row
    // is marked.
    if (selected <= 0 || selected >= static_cast<int>(fields.size())) return;
    std::swap(fields[selected], fields[selected - 1]);
    --selected;
    marked = {selected};
}

void ExportList::moveDown() {
    if (selected < 0 || selected + 1 >= static_cast<int>(fields.size())) return;
    std::swap(fields[selected], fields[selected + 1]);
    ++selected;
    marked = {selected};
}

void ExportList::setFormat(const std::string& format) {
    if (selected < 0 || selected >= static_cast<int>(fields.size()) || fixed::isBlank(format))
        return;
    fields[selected].format = std::string(fixed::clip(format));
}

} // namespace saldora::report
