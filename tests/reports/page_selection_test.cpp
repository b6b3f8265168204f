/*
 * Checks the page-list parser against a page count and the search for pages holding a text over
 * the shared sample report, whose 150 lines fill three pages with the header on each.
 */
#include "reports/page_selection.h"
#include "reports/sample_report.h"

#include <gtest/gtest.h>

#include <optional>

using namespace saldora;

TEST(PageSelection, ListsOfPagesReadAndWritten) {
    struct Case {
        const char* list;
        int count;
        std::optional<std::string> written; // nothing: refused
    } cases[] = {{"1-3", 3, "1-3"},   {" 1, 3 ", 3, "1,3"},
                 {"2-2,1", 3, "1-2"}, {"", 3, ""},
                 {"0", 3, {}},        {"4", 3, {}},
                 {"3-1", 3, {}},      {"1;x", 3, {}},
                 {"1-", 3, {}},       {"1,2,5-9", 9, "1-2,5-9"}};
    // Each list is parsed against its page count. A refused list gives no value. An accepted list
    // is written back sorted, merged and without spaces, so "2-2,1" over three pages comes back as
    // "1-2".
    for (const Case& c : cases) {
        auto chosen = report::parsePageList(c.list, c.count);
        ASSERT_EQ(chosen.has_value(), c.written.has_value()) << c.list;
        if (chosen) {
            EXPECT_EQ(report::formatPageList(*chosen), *c.written) << c.list;
        }
    }
}

TEST(PageSelection, PagesWithATextWhateverItsCase) {
    report::PageStore pages;
    saldora::testing::writeSample(pages, 150); // lines 0-65 on the first page, 66-131 on the second
    EXPECT_EQ(report::pagesWithText(pages, saldora::testing::cp("AÇÃO Nº 70")),
              std::vector<int>{1});
    // The header's "SALDORA" on every page matches a lowercase search. An empty search finds no
    // page rather than every page.
    EXPECT_EQ(report::pagesWithText(pages, "saldora"), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(report::pagesWithText(pages, "nada disso").empty());
    EXPECT_TRUE(report::pagesWithText(pages, "").empty());
}
