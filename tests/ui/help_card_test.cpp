// The popup-help card as plain code: the markup laid out into items, and the help file's items
// with their cached cards.
#include "support/temp_folder.h"
#include "ui/help_book.h"
#include "ui/help_card_layout.h"

#include <gtest/gtest.h>

namespace saldora::ui::help {
namespace {

// Every character as wide as half the font size, every line the size plus two: positions in the
// tests can be worked out by hand.
const CardMeasure fixedMeasure{
    [](const TextStyle& s, std::string_view t) { return static_cast<int>(t.size()) * s.size / 2; },
    [](const TextStyle& s) { return s.size + 2; }};

// On a MarkupError the message is recorded as a test failure and an empty CardLayout comes back,
// so the caller's checks fail instead of throwing bad_variant_access.
CardLayout layOut(std::string_view text, int width = 100) {
    auto laid = layOutCard(text, fixedMeasure, width);
    EXPECT_TRUE(std::holds_alternative<CardLayout>(laid)) << std::get<MarkupError>(laid).message();
    return std::holds_alternative<CardLayout>(laid) ? std::get<CardLayout>(laid) : CardLayout{};
}

std::vector<std::string> texts(const CardLayout& card) {
    std::vector<std::string> out;
    for (const CardItem& item : card.items)
        out.push_back(item.text);
    return out;
}

TEST(HelpCard, WordsOfOneLineWithTheSameLookJoinWhileTheyFit) {
    // Arial 8: 4 units a character; the card is 120 wide, text may reach 115.
    CardLayout card = layOut("um dois tres <cr>quatro cinco\r\nseis", 120);
    ASSERT_EQ(texts(card), (std::vector<std::string>{"um dois tres", "quatro cinco", "seis"}));
    EXPECT_EQ(card.items[0].x, 5);
    EXPECT_EQ(card.items[0].y, 5);
    EXPECT_EQ(card.items[0].width, 48);
    EXPECT_EQ(card.items[1].x, 5 + 48 + 4); // after the run and a blank
    EXPECT_EQ(card.items[1].font.color, 255);
    EXPECT_EQ(card.items[2].y, 5 + 10 + 3);     // line height plus 3
    EXPECT_EQ(card.items[2].font, TextStyle{}); // the line break put the colour back
    // The last line starts at y 18, and a size 8 line is 8 + 2 = 10 high, so the content is 28
    // high.
    EXPECT_EQ(card.contentHeight, 18 + 10);

    // In a card 100 wide: a word that would pass the right margin starts a new line; one too
    // long for any line stays alone on its line.
    card = layOut("aaaaaaaaaa bbbbbbbbbb cccccccccccccccccccccccccc dd");
    // The first two words end at 5 + 21 × 4 = 89, and one more word would pass the right margin.
    // The 26-character word is 104 wide, too wide even for an empty line, so it sits alone.
    ASSERT_EQ(texts(card), (std::vector<std::string>{"aaaaaaaaaa bbbbbbbbbb",
                                                     "cccccccccccccccccccccccccc", "dd"}));
    // 5 + 10 + 3 = 18; the next line is 18 + 10 + 3 = 31.
    EXPECT_EQ(card.items[1].y, 18);
    EXPECT_EQ(card.items[2].y, 31);
}

TEST(HelpCard, TagsSetTheLookOfTheRestOfTheLine) {
    struct Case {
        const char* text;
        TextStyle last; // of the last word
    };
    // Each case names the style the last word ends up with.
    const Case cases[] = {
        {"<fb><fi>a b", {"Arial", 8, -1, Bold + Italic}},
        {"<fb>a <fu>b", {"Arial", 8, -1, Underline}},   // a word's own tags replace the style
        {"<FB><CG><F2>a", {"Courier", 8, 32768, Bold}}, // capitals, several in a row
        {"<cr><f4><fb>a <-->b", {"Arial", 8, -1, Regular}},
        {"<f5>a", {"Wingdings", 8, -1, Regular}},
        {"<cn>a\r\nb", {"Arial", 8, -1, Regular}},
    };
    for (const Case& c : cases) {
        CardLayout card = layOut(c.text);
        ASSERT_FALSE(card.items.empty()) << c.text;
        EXPECT_EQ(card.items.back().font, c.last) << c.text;
    }
    // Not a tag: text, shown as it stands.
    EXPECT_EQ(texts(layOut("<a> x<cr> <abcd")), (std::vector<std::string>{"<a> x<cr> <abcd"}));
}

TEST(HelpCard, UnknownTagNamesItselfInCapitalsAndItsLine) {
    auto laid = layOutCard("primeira linha\r\nsegunda <cr><zq>palavra", fixedMeasure);
    ASSERT_TRUE(std::holds_alternative<MarkupError>(laid));
    // Lines are counted from 1, split at \r\n, and the tag is shown in capitals.
    EXPECT_EQ(std::get<MarkupError>(laid).message(),
              "Não é possível reconhecer o código <ZQ>| na linha 2.");
}

TEST(HelpCard, BulletsRulesAndHeadings) {
    CardLayout card = layOut("<b0>item\r\n<b3><cb>tres\r\n<ln>\r\n<hd>Titulo <fb>forte\r\nfim");
    ASSERT_EQ(card.items.size(), 8u);
    const CardItem& bullet = card.items[0];
    EXPECT_EQ(bullet.font, (TextStyle{"Wingdings", 10, -1, Regular}));
    EXPECT_EQ(symbolText(bullet.text), U"\u25CF");
    // The bullet is one character at size 10, so its glyph is 10 / 2 = 5 wide.
    EXPECT_EQ(card.items[1].x, 5 + 5 + 2); // the glyph, then 2 units

    const CardItem& numbered = card.items[2];
    // A size 14 line is 14 + 2 = 16 high, which gives the 16 in the rule's position below.
    EXPECT_EQ(numbered.font.size, 14);
    EXPECT_EQ(symbolText(numbered.text), U"\u2462");
    EXPECT_EQ(card.items[3].font.color, 16711680);

    const CardItem& rule = card.items[4];
    EXPECT_EQ(rule.kind, ItemKind::Box);
    EXPECT_EQ(rule.x, 5);
    // The rule spans the card's 100 units less 5 on each side.
    EXPECT_EQ(rule.width, 90);
    EXPECT_EQ(rule.height, 2);
    EXPECT_EQ(rule.y, numbered.y + 16 + 3 + 5); // 5 above

    const CardItem& frame = card.items[5];
    const CardItem& title = card.items[6];
    EXPECT_EQ(frame.kind, ItemKind::Box);
    EXPECT_EQ(frame.y, rule.y + 2 + 5); // 5 below, no empty line after the rule
    EXPECT_EQ(frame.color, Black);
    EXPECT_EQ(title.text, "Titulo forte");
    EXPECT_TRUE(title.center);
    EXPECT_EQ(title.color, Yellow);
    EXPECT_EQ(title.font.size, 16);
    // The frame sits one unit outside the heading on each side.
    EXPECT_EQ(frame.x, title.x - 1);
    EXPECT_EQ(frame.width, title.width + 2);
    EXPECT_EQ(frame.height, title.height + 2);
    EXPECT_EQ(card.items[7].y, frame.y + frame.height + 3);

    // With no help text the card shows two items, and the second one is the "Sem Ajuda" line.
    CardLayout none = layOut(noHelpText(), CardWidth);
    ASSERT_EQ(none.items.size(), 2u);
    EXPECT_EQ(none.items[1].text, "Sem Ajuda para este item");
}

// After 4000 newlines the positions would overflow. Layout stops before "fim", so no item has a
// negative y and the content height stays within 32000. items[1] is the heading, because items[0]
// is its frame.
TEST(HelpCard, TextBeyondWhatPositionsHoldIsLeftOut) {
    std::string many(4000, '\n');
    many += "fim";
    CardLayout card = layOut("<hd>" + std::string(300, 'x') + "\n" + many);
    ASSERT_FALSE(card.items.empty());
    EXPECT_EQ(card.items[1].text.size(), 200u); // a heading as long as the cache keeps
    for (const CardItem& item : card.items)
        EXPECT_GE(item.y, 0);
    EXPECT_LE(card.contentHeight, 32000);
    EXPECT_NE(card.items.back().text, "fim");
}

TEST(HelpCard, CardHeightFollowsTheContentUpToTheMaximum) {
    struct Case {
        int content;
        CardSize size;
    };
    // The height is the content plus 9, so 20 gives 29 and 110 gives 119. At 111 the card stops at
    // 110 high, scrolls, and grows 15 wider.
    for (const Case& c : {Case{20, {CardWidth, 29, false}}, Case{110, {CardWidth, 119, false}},
                          Case{111, {CardWidth + 15, 110, true}}}) {
        CardSize s = cardSize(c.content);
        EXPECT_EQ(s.width, c.size.width) << c.content;
        EXPECT_EQ(s.height, c.size.height) << c.content;
        EXPECT_EQ(s.scrolls, c.size.scrolls) << c.content;
    }
}

// The test adds two items numbered from 1 and finds them by key regardless of case. It caches
// cards, where a second cache for an item replaces the first. It removes one item: that clears
// only that item's cache, and the next number after removal is the highest left plus one.
TEST(HelpBookFile, ItemsAreNumberedFoundWithoutRegardToCaseAndCachedInDrawingOrder) {
    testing::TempFolder dir;
    auto book = HelpBook::open(dir.file("kvelt.lhl"));
    ASSERT_TRUE(book) << book.error().text;

    auto first = (*book)->add({"SplashLogin", "LOG:USUARIO"});
    auto second = (*book)->add({"SplashLogin", "LOG:SENHA"});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->idnumber, 1);
    EXPECT_EQ(second->idnumber, 2);

    auto found = (*book)->find({"splashlogin", "log:senha"});
    ASSERT_TRUE(found && *found);
    EXPECT_EQ((*found)->idnumber, 2);
    auto missing = (*book)->find({"SplashLogin", "LOG:OUTRO"});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);

    files::HelpFile item = **found;
    item.helptext = "<hd>Senha\r\nA senha do <fb>usuário.\r\n<b0>item";
    ASSERT_TRUE((*book)->store(item));
    CardLayout card = layOut(item.helptext, CardWidth);
    ASSERT_TRUE((*book)->cacheCard(*first, layOut("outro", CardWidth).items));
    ASSERT_TRUE((*book)->cacheCard(item, layOut("antigo", CardWidth).items));
    ASSERT_TRUE((*book)->cacheCard(item, card.items)); // replaces the earlier cache
    // cacheCard updated the item passed to it, marking its cache Valid.
    EXPECT_EQ(item.quickhelp, cache_state::Valid);

    auto cached = (*book)->cachedCard(item.idnumber);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, card.items);
    auto reread = (*book)->find({"SplashLogin", "LOG:SENHA"});
    EXPECT_EQ((*reread)->quickhelp, cache_state::Valid);
    EXPECT_EQ((*reread)->helptext, item.helptext);

    ASSERT_TRUE((*book)->remove(**reread));
    EXPECT_FALSE(*(*book)->find({"SplashLogin", "LOG:SENHA"}));
    // A removed item's cache reads back as an empty list, not as an error.
    EXPECT_TRUE((*book)->cachedCard(item.idnumber)->empty());
    EXPECT_EQ((*book)->cachedCard(first->idnumber)->size(), 1u); // another item's cache stays
    auto third = (*book)->add({"Temas", "TEMA1"});
    // Item 2 was removed and item 1 remains, so the new item is 1 + 1 = 2.
    EXPECT_EQ(third->idnumber, 2); // the highest number left plus one
}

} // namespace
} // namespace saldora::ui::help

namespace saldora::ui::help {
namespace {

// Lines starting with # and blank lines before a header are skipped. Each [procedure control]
// header starts an entry. Its lines are joined with \r\n whatever ending the file used, with
// leading spaces kept and trailing blank lines dropped. Lines that break the format are reported
// by line number.
TEST(HelpTexts, WrittenTextsAreReadAndReplaceTheControlsText) {
    auto texts = parseHelpTexts("# notas\n"
                                "\n"
                                "[SplashLogin GLO:Login]\r\n"
                                "<hd>Login\r\n"
                                "O seu nome de usuário.\r\n"
                                "\r\n"
                                "[SelecionaSaldora Cliente1]\n"
                                "  recuo mantido\n"
                                "\n");
    ASSERT_TRUE(texts) << texts.error().text;
    ASSERT_EQ(texts->size(), 2u);
    EXPECT_EQ((*texts)[0].key.procedure, "SplashLogin");
    EXPECT_EQ((*texts)[0].key.control, "GLO:Login");
    EXPECT_EQ((*texts)[0].text, "<hd>Login\r\nO seu nome de usu\xE1rio.");
    EXPECT_EQ((*texts)[1].text, "  recuo mantido");

    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& bad : {Bad{"texto solto", "Linha 1: o texto deve vir"},
                           Bad{"[SoJanela]\n", "Linha 1: informe a janela"},
                           Bad{"[A B]\nok\nseta \u2192 aqui", "Linha 3: "}}) {
        auto parsed = parseHelpTexts(bad.text);
        ASSERT_FALSE(parsed) << bad.text;
        EXPECT_TRUE(parsed.error().text.starts_with(bad.error)) << parsed.error().text;
    }

    testing::TempFolder dir;
    auto book = HelpBook::open(dir.file("kvelt.lhl"));
    ASSERT_TRUE(book);
    // putText creates the item with number 1. Writing new text for the same key later keeps that
    // number and turns the Valid cache Stale.
    ASSERT_TRUE((*book)->putText((*texts)[0]));
    auto item = (*book)->find((*texts)[0].key);
    ASSERT_TRUE((*book)->cacheCard(**item, {CardItem{}}));
    ASSERT_TRUE((*book)->putText({(*texts)[0].key, "novo"}));
    item = (*book)->find((*texts)[0].key);
    EXPECT_EQ((*item)->helptext, "novo");
    EXPECT_EQ((*item)->quickhelp, cache_state::Stale);
    EXPECT_EQ((*item)->idnumber, 1);
}

} // namespace
} // namespace saldora::ui::help
