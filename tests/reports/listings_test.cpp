// The two listings of the registers over real data files, read back from their kept pages.
#include "data/file_routines.h"
#include "data/files.h"
#include "data/text.h"
#include "reports/listings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace saldora;
using report::Listing;
using saldora::testing::TempFolder;

namespace {

struct Registers {
    TempFolder dir;
    DataFile cadfil1{files::layouts::cadfil1()}, tabmov1{files::layouts::tabmov1()};
    Registers() {
        for (DataFile* f : {&cadfil1, &tabmov1}) {
            f->setLocation(dir.path());
            OpenDataFile(*f);
        }
    }
    ~Registers() {
        for (DataFile* f : {&cadfil1, &tabmov1})
            CloseDataFile(*f);
    }
    // Runs a listing to the end, a few records at a time.
    void run(Listing::Kind kind, report::PageStore& pages) {
        Listing l(kind, kind == Listing::Kind::Filiais ? cadfil1.db() : tabmov1.db(),
                  {"Operador", 82000, 1}, pages);
        if (*l.open())
            while (*l.step(2)) {
            }
        l.finish();
    }
};

// The texts of a page's items below the header, with their colour as "text#rrggbb".
std::vector<std::string> body(const report::PageStore& pages, int page) {
    std::vector<std::string> out;
    auto p = pages.page(page);
    EXPECT_TRUE(p.ok());
    for (const auto& item : p->items)
        if (auto* t = std::get_if<report::Text>(&item);
            t && t->y > 250 + 1344) { // below the header's second rule
            char colour[8];
            std::snprintf(colour, sizeof colour, "%02x%02x%02x", t->colour.r, t->colour.g,
                          t->colour.b);
            out.push_back(cp1252::toUtf8(t->text) + "#" + colour);
        }
    return out;
}

} // namespace

TEST(Listings, AccountsInNameOrderWithTheirKindAndABlankKindKeepingThePreviousOne) {
    Registers r;
    for (auto [code, name, kind] : {std::tuple{"003", "Juros", ""},
                                    {"001", "Vendas", "+"},
                                    {"002", "Compras", "-"},
                                    {"010", "Ajustes", ""}}) {
        files::Tabmov1 t;
        t.codmov = code;
        t.descricao = name;
        t.crdb = kind;
        auto rec = *toRecord(t);
        ASSERT_TRUE(r.tabmov1.db().add(rec).ok());
    }
    report::PageStore pages;
    r.run(Listing::Kind::Contas, pages);
    ASSERT_EQ(pages.count(), 1);
    // Ajustes (blank kind, first line: blank), Compras DB red, Juros (blank: DB red again),
    // Vendas CR blue.
    EXPECT_EQ(body(pages, 0),
              (std::vector<std::string>{"010#000000", "Ajustes#000000", "#000000", "002#000000",
                                        "Compras#000000", "DB#ff0000", "003#000000", "Juros#000000",
                                        "DB#ff0000", "001#000000", "Vendas#000000", "CR#0000ff"}));
}

TEST(Listings, ClientsInNameOrderEachInAFullBlock) {
    Registers r;
    for (int i = 0; i < 12; ++i) {
        files::Cadfil1 c;
        c.codfil = "C" + std::to_string(100 - i);
        c.descricao = "Cliente " + std::string(1, static_cast<char>('A' + i));
        if (i == 0) {
            c.endereco = *cp1252::fromUtf8("Rua São João");
            c.email = "a@b.com";
        }
        auto rec = *toRecord(c);
        ASSERT_TRUE(r.cadfil1.db().add(rec).ok());
    }
    report::PageStore pages;
    r.run(Listing::Kind::Filiais, pages);
    // Blocks of 990 below a header of 1542 on an A4 page: nine to a page.
    ASSERT_EQ(pages.count(), 2);
    auto first = body(pages, 0);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0], "C100#000000");
    EXPECT_EQ(first[1], "Cliente A#000000");
    EXPECT_EQ(first[2], "Endereço#0000ff");
    EXPECT_EQ(first[3], "Rua São João#000000");
    auto second = body(pages, 1);
    EXPECT_EQ(second[1], "Cliente J#000000"); // the tenth client in name order
}
