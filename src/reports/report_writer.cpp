/*
 * Lays bands on pages. print ends the page when a band would overflow, and startPage opens a new
 * one headed by the page header band. place moves each band's items by the left margin and the
 * current y onto the open page. endReport hands over the last page.
 */
#include "reports/report_writer.h"

#include <utility>

namespace saldora::report {

namespace {

// `item` moved by (dx, dy).
void shift(Item& item, int dx, int dy) {
    std::visit(
        [&](auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, Line>) {
                // A line moves both of its ends; every other item moves its one corner.
                i.x1 += dx, i.x2 += dx, i.y1 += dy, i.y2 += dy;
            } else {
                i.x += dx, i.y += dy;
            }
        },
        item);
}

} // namespace

ReportWriter::ReportWriter(PageStore& pages, PageSize sheet, Margins margins,
                           std::function<Band(int pageNumber)> pageHeader)
    : pages_(pages), sheet_(sheet), margins_(margins), pageHeader_(std::move(pageHeader)) {}

void ReportWriter::print(Band band) {
    // bodyOnPage_ keeps a band that overflows a fresh page from breaking again. With a height of
    // 11000 and a bottom margin of 250, y_ at 10500 and a band of 400 reach 10900 > 10750, so the
    // page ends first.
    if (pageOpen_ && bodyOnPage_ && y_ + band.height > sheet_.height - margins_.bottom) {
        pages_.append(current_);
        ++pagesDone_;
        pageOpen_ = false;
    }
    if (!pageOpen_) startPage();
    place(std::move(band));
    bodyOnPage_ = true;
}

void ReportWriter::endReport() {
    if (!pageOpen_) return;
    pages_.append(current_);
    ++pagesDone_;
    pageOpen_ = false;
}

int ReportWriter::pagesDone() const {
    return pagesDone_;
}

void ReportWriter::startPage() {
    current_.items.clear();
    pageOpen_ = true;
    bodyOnPage_ = false;
    y_ = margins_.top;
    if (pageHeader_) place(pageHeader_(pagesDone_ + 1));
}

void ReportWriter::place(Band&& band) {
    // No reserve for the band's size here: it would reallocate the page's items at every band.
    for (Item& item : band.items) {
        shift(item, margins_.left, y_);
        current_.items.push_back(std::move(item));
    }
    y_ += band.height;
}

} // namespace saldora::report
