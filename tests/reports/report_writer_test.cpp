/*
 * Checks how the report writer lays bands down a page. Each band goes below the one before, and
 * the header band is built from the page number at the top of every page. A band that would pass
 * the bottom margin starts a new page, and full pages are handed to the store at once. Every kind
 * of item moves by its band's position. Each band is marked by one text at its corner, so layout
 * can read a page back as a list of "name@y".
 */
#include "reports/report_writer.h"

#include "sample_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace saldora::report;

namespace {

// A band of `height` marked by one text: its name, at the band's top-left corner.
Band band(const std::string& name, int height) {
    return Band{height, {saldora::testing::label(0, 0, name)}};
}

// Each page as "name@y" of its texts, in order.
std::vector<std::vector<std::string>> layout(const PageStore& store) {
    std::vector<std::vector<std::string>> pages;
    for (int i = 0; i < store.count(); ++i) {
        auto page = store.page(i);
        EXPECT_TRUE(page.ok());
        pages.emplace_back();
        for (const Item& item : page->items) {
            const Text& t = std::get<Text>(item);
            // Every band's text sits at its band's left edge, so it must land on the left margin
            // of 100.
            EXPECT_EQ(t.x, 100);
            pages.back().push_back(t.text + "@" + std::to_string(t.y));
        }
    }
    return pages;
}

struct BreakCase {
    const char* what;
    int headerHeight; // 0: no header
    std::vector<int> bands;
    std::vector<std::vector<std::string>> expected;
};

} // namespace

// A small sheet: 1000 high, margins 100 at the top and bottom, so 800 of room per page.
TEST(ReportWriter, LaysBandsAndBreaksPagesBelowTheHeader) {
    // With a 200 header at the top margin 100, bands start at 300 and may end at 900. So 300+300
    // fits exactly, while a band of 301 would end at 901 and goes under a new header. A band of
    // 900 never fits, so it gets a page of its own.
    const BreakCase cases[] = {
        {"nothing printed, no page", 200, {}, {}},
        {"bands follow each other below the header",
         200,
         {100, 300},
         {{"H1@100", "b0@300", "b1@400"}}},
        {"a band that ends exactly at the bottom margin fits",
         200,
         {300, 300},
         {{"H1@100", "b0@300", "b1@600"}}},
        {"one unit more goes to the next page, under its own header",
         200,
         {300, 301},
         {{"H1@100", "b0@300"}, {"H2@100", "b1@300"}}},
        {"a band taller than the room stands alone, past the margin",
         200,
         {50, 900, 50},
         {{"H1@100", "b0@300"}, {"H2@100", "b1@300"}, {"H3@100", "b2@300"}}},
        {"without a header the bands start at the top margin",
         0,
         {500, 300, 1},
         {{"b0@100", "b1@600"}, {"b2@100"}}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        PageStore store;
        std::function<Band(int)> header;
        // A header height of 0 leaves the function empty, and the writer is then built without a
        // header.
        if (c.headerHeight)
            header = [&](int n) { return band("H" + std::to_string(n), c.headerHeight); };
        ReportWriter writer(store, PageSize{2000, 1000}, Margins{100, 100, 100}, header);
        for (size_t i = 0; i < c.bands.size(); ++i)
            writer.print(band("b" + std::to_string(i), c.bands[i]));
        writer.endReport();
        // pagesDone must count exactly the pages that reached the store, with none kept back or
        // added.
        EXPECT_EQ(writer.pagesDone(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(layout(store), c.expected);
    }
}

TEST(ReportWriter, PagesAreHandedToTheStoreAsTheyFill) {
    PageStore store;
    ReportWriter writer(store, PageSize{2000, 1000}, Margins{100, 100, 100},
                        [](int n) { return band("H" + std::to_string(n), 200); });
    for (int i = 0; i < 5; ++i)
        writer.print(band("b", 300)); // two to a page
    EXPECT_EQ(writer.pagesDone(), 2);
    EXPECT_EQ(store.count(), 2);
    writer.endReport();
    writer.endReport(); // a second end adds nothing
    // Only the first endReport hands over the page holding the fifth band.
    EXPECT_EQ(store.count(), 3);
}

TEST(ReportWriter, EveryKindOfItemMovesWithItsBand) {
    PageStore store;
    ReportWriter writer(store, PageSize{}, Margins{198, 250, 250}, {});
    Band b{100, {Line{1, 2, 3, 4}, Box{5, 6, 7, 8}, Image{9, 10, 11, 12, "LOGO.BMP"}}};
    writer.print(Band{40, {}});
    writer.print(b);
    writer.endReport();
    auto page = store.page(0);
    ASSERT_TRUE(page.ok());
    ASSERT_EQ(page->items.size(), 3u);
    const Line& l = std::get<Line>(page->items[0]);
    // The left margin 198 is added to every x. The top margin 250, plus the 40-high empty band
    // printed before, is added to every y. So (1,2) becomes (199,292), and widths and heights stay
    // as they were.
    EXPECT_EQ((std::vector<int>{l.x1, l.y1, l.x2, l.y2}), (std::vector<int>{199, 292, 201, 294}));
    const Box& box = std::get<Box>(page->items[1]);
    EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}),
              (std::vector<int>{203, 296, 7, 8}));
    const Image& i = std::get<Image>(page->items[2]);
    EXPECT_EQ((std::vector<int>{i.x, i.y, i.width, i.height}),
              (std::vector<int>{207, 300, 11, 12}));
}
