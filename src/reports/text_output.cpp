// The text output: every page laid on a grid of 15 characters and 6 lines to the inch, readable
// in a terminal. Texts keep their alignment (a right-aligned figure ends in the column of its
// field's right edge); horizontal lines and the top and bottom of boxes become rows of "-";
// pictures, vertical and slanted lines are left out. Choice items, if a report ever prints them,
// are drawn as "[_]" and "[X]" (check boxes) and "(_)" and "(*)" (radio buttons).
#include "data/text.h"
#include "reports/font_metrics.h"
#include "reports/output_file.h"
#include "reports/report_output.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace saldora::report {

namespace {

constexpr int kColumnsPerInch = 15;
constexpr int kLinePitch = 1000 / 6;
// Texts whose baselines lie closer than this share a row (a title beside a smaller label).
constexpr int kSameRow = 70;

int column(long x) {
    return static_cast<int>(std::lround(x * kColumnsPerInch / 1000.0));
}

struct Piece {
    int y;            // baseline of a text, height of a rule
    int start, end;   // columns; a text's end is computed from its length
    std::string text; // empty for a rule
    int row = 0;
};

std::vector<std::string> layPage(const Page& page) {
    std::vector<Piece> pieces;
    auto rule = [&](int y, int x1, int x2) {
        if (x1 > x2) std::swap(x1, x2);
        pieces.push_back({y, std::max(0, column(x1)), column(x2), {}});
    };
    for (const Item& item : page.items) {
        if (auto* t = std::get_if<Text>(&item)) {
            if (fixed::isBlank(t->text)) continue;
            int length = static_cast<int>(t->text.size());
            int start = column(t->x);
            if (t->width > 0 && t->align == Align::Right) start = column(t->x + t->width) - length;
            if (t->width > 0 && t->align == Align::Center)
                start = column(t->x + t->width / 2.0) - length / 2;
            pieces.push_back({t->y + textAscent(t->font), std::max(0, start), 0, t->text});
        } else if (auto* l = std::get_if<Line>(&item)) {
            if (l->y1 == l->y2) rule(l->y1, l->x1, l->x2);
        } else if (auto* b = std::get_if<Box>(&item)) {
            rule(b->y, b->x, b->x + b->width);
            rule(b->y + b->height, b->x, b->x + b->width);
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.y < b.y; });
    int row = -1, rowY = 0;
    for (Piece& p : pieces) {
        if (row < 0)
            row = std::max(0, p.y / kLinePitch - 1);
        else if (p.y - rowY >= kSameRow)
            row += std::max(1, static_cast<int>(std::lround(double(p.y - rowY) / kLinePitch)));
        else {
            p.row = row;
            continue;
        }
        rowY = p.y;
        p.row = row;
    }
    std::vector<std::string> rows(row + 1);
    // Texts first, left to right, each pushed past the one before it when they would overlap;
    // then the rules, in the cells the texts left blank.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.row != b.row ? a.row < b.row : a.start < b.start;
    });
    for (const Piece& p : pieces) {
        if (p.text.empty()) continue;
        std::string& r = rows[p.row];
        size_t used =
            r.find_last_not_of(' ') == std::string::npos ? 0 : r.find_last_not_of(' ') + 1;
        size_t at = std::max<size_t>(p.start, used ? used + 1 : 0);
        if (r.size() < at) r.resize(at, ' ');
        r += p.text;
    }
    for (const Piece& p : pieces) {
        if (!p.text.empty()) continue;
        std::string& r = rows[p.row];
        if (static_cast<int>(r.size()) < p.end) r.resize(p.end, ' ');
        for (int c = p.start; c < p.end; ++c)
            if (r[c] == ' ') r[c] = '-';
    }
    for (std::string& r : rows)
        r.erase(r.find_last_not_of(' ') + 1);
    return rows;
}

} // namespace

Status writeText(const PageStore& pages, PageSize, const std::string& path, const OutputOptions&) {
    OutputFile file;
    if (Status s = file.open(path); !s) return s;
    for (int i = 0; pages.waitForPage(i); ++i) {
        auto page = pages.page(i);
        if (!page) return page.error();
        if (i > 0) file.write("\f");
        for (const std::string& row : layPage(*page))
            file.write(cp1252::toUtf8(row) + "\n");
    }
    return file.finish();
}

} // namespace saldora::report
