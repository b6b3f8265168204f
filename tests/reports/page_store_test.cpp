/*
 * Checks that a page store gives back every page it was given, field for field. This holds whether
 * it keeps the pages in memory or spills them to a temporary file once a memory limit is passed.
 * It also checks that a folder unusable for that file fails the store, and that clearing the store
 * starts it over. samplePage builds a page from its number alone, so a page read back at any
 * position can be compared by expectSamePage with a freshly built one.
 */
#include "reports/page_store.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

using namespace saldora::report;

namespace {

// Page `n`: one item of every kind with every field set, values depending on n.
Page samplePage(int n) {
    Page p;
    // The fields depend on n and include negative coordinates, font sizes and flags, colour and
    // alignment. A page read back from the wrong position, or with one field lost, therefore fails
    // the comparison.
    Text t{n,
           -10 - n,
           573,
           146,
           "A\xE7\xE3o " + std::to_string(n),
           {"Times New Roman", 7 + n % 5, n % 2 == 0, n % 3 == 0, true},
           Colour{static_cast<uint8_t>(n), 0, 128},
           static_cast<Align>(n % 3)};
    p.items.push_back(t);
    p.items.push_back(Line{-n, 2, 3000000 + n, -4, 15, Colour::fromWindows(255)});
    p.items.push_back(
        Box{5, 6, 7, 8, 0, Colour{1, 2, 3}, true, Colour{4, 5, static_cast<uint8_t>(n)}});
    p.items.push_back(Box{5, 6, 7, 8, 20, kBlack, false});
    p.items.push_back(Image{9, 10, 11, 12, "LOGO" + std::to_string(n) + ".BMP"});
    p.items.push_back(Text{}); // every default, empty text
    return p;
}

void expectSamePage(const Page& a, const Page& b) {
    ASSERT_EQ(a.items.size(), b.items.size());
    for (size_t i = 0; i < a.items.size(); ++i) {
        SCOPED_TRACE(i);
        // The variant index is compared first, so each branch below may take the same alternative
        // from b without a check.
        ASSERT_EQ(a.items[i].index(), b.items[i].index());
        if (auto* t = std::get_if<Text>(&a.items[i])) {
            const Text& u = std::get<Text>(b.items[i]);
            EXPECT_EQ((std::tuple(t->x, t->y, t->width, t->height, t->text, t->font, t->colour,
                                  t->align)),
                      (std::tuple(u.x, u.y, u.width, u.height, u.text, u.font, u.colour, u.align)));
        } else if (auto* l = std::get_if<Line>(&a.items[i])) {
            const Line& m = std::get<Line>(b.items[i]);
            EXPECT_EQ((std::tuple(l->x1, l->y1, l->x2, l->y2, l->thickness, l->colour)),
                      (std::tuple(m.x1, m.y1, m.x2, m.y2, m.thickness, m.colour)));
        } else if (auto* x = std::get_if<Box>(&a.items[i])) {
            const Box& y = std::get<Box>(b.items[i]);
            EXPECT_EQ(
                (std::tuple(x->x, x->y, x->width, x->height, x->thickness, x->colour, x->filled)),
                (std::tuple(y.x, y.y, y.width, y.height, y.thickness, y.colour, y.filled)));
            // The fill colour is compared only for filled boxes. The unfilled box is built without
            // one, so its fill is not part of what must come back.
            if (x->filled) {
                EXPECT_EQ(x->fill, y.fill);
            }
        } else {
            const Image& p = std::get<Image>(a.items[i]);
            const Image& q = std::get<Image>(b.items[i]);
            EXPECT_EQ((std::tuple(p.x, p.y, p.width, p.height, p.file)),
                      (std::tuple(q.x, q.y, q.width, q.height, q.file)));
        }
    }
}

} // namespace

// The same pages come back from memory, from the temporary file and from the pages still on
// their way to it, in any order.
TEST(PageStore, GivesEveryPageBackInAnyOrderFromMemoryOrFromItsFile) {
    saldora::testing::TempFolder folder;
    struct Case {
        const char* what;
        size_t limit;
        bool spills;
    } cases[] = {{"kept in memory", PageStore::kDefaultMemoryLimit, false},
                 {"spilled to a file", 2000, true}};
    // A limit of 2000 bytes is passed by these pages, so the store spills; the default limit keeps
    // all 3000 pages in memory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageStore store(c.limit, folder.path());
        const int pages = 3000; // past the file's write buffer, so some pages are read from disk
        for (int n = 0; n < pages; ++n)
            store.append(samplePage(n));
        EXPECT_TRUE(store.status().ok());
        EXPECT_EQ(store.count(), pages);
        EXPECT_EQ(store.spilled(), c.spills);
        // A fixed seed makes the 200 random reads the same on every run, reaching pages both in
        // memory and on disk.
        std::mt19937 random(7);
        for (int k = 0; k < 200; ++k) {
            int n = static_cast<int>(random() % pages);
            auto page = store.page(n);
            ASSERT_TRUE(page.ok()) << page.error().text;
            expectSamePage(*page, samplePage(n));
        }
        expectSamePage(*store.page(pages - 1), samplePage(pages - 1));
        EXPECT_GT(store.pageBytes(0), 0u);
        // Both one past the last page and a negative position are refused rather than read.
        EXPECT_FALSE(store.page(pages).ok());
        EXPECT_FALSE(store.page(-1).ok());
    }
    // The temporary file has no name in the folder, so nothing is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(PageStore, AFolderThatCannotTakeTheFileFailsTheStoreInsteadOfLosingPagesSilently) {
    // A limit of 100 bytes makes these two pages need the file, which cannot be made in a missing
    // folder. The failure must show in status, with a text about the temporary file.
    PageStore store(100, "/nonexistent-folder-of-saldora");
    store.append(samplePage(1));
    store.append(samplePage(2));
    EXPECT_FALSE(store.status().ok());
    EXPECT_NE(store.status().error().text.find("arquivo tempor"), std::string::npos);
}

TEST(PageStore, ClearDropsThePagesAndStartsAgain) {
    PageStore store(2000);
    for (int n = 0; n < 50; ++n)
        store.append(samplePage(n));
    // Fifty sample pages pass 2000 bytes, so the store has spilled before clear. Clearing it must
    // also drop that state, and the store must then take new pages from position 0.
    ASSERT_TRUE(store.spilled());
    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_FALSE(store.spilled());
    store.append(samplePage(9));
    expectSamePage(*store.page(0), samplePage(9));
}
