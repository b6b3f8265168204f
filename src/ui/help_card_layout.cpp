/*
 * Turns a help text written in four-character tags into the card's items. layOutCard splits the
 * text into lines, and a Layout object walks each line's words: it peels tags off the front of
 * each word and either changes the current style, emits bullets, rules and headings, or places the
 * word. Words of one style gather into a pending run. The run becomes a text item when the style
 * changes, the line ends or it no longer fits. The cursor x_, y_ and the tallest item on the
 * current line decide where each item goes and where the next line starts. The first unknown tag
 * stops layout with its line number; otherwise the items come back with the lowest item's bottom.
 */
#include "ui/help_card_layout.h"

#include <algorithm>
#include <optional>

namespace saldora::ui::help {
namespace {

// In card units. The cursor starts Margin from the top left and text must end Margin before the
// right edge, so a 220-wide card leaves x 5 to 215 for text.
constexpr int Margin = 5;
constexpr int LineGap = 3;
constexpr int BulletGap = 2;
constexpr int RuleHeight = 2;
// splitWords cuts longer words into pieces of this many characters.
constexpr size_t WordLength = 50;
constexpr int32_t ButtonFace = 12632256; // the light grey of buttons
// Items that would reach lower than this are dropped; see add.
constexpr int MaxPosition = 32000;
constexpr size_t MaxItemText = 200; // what the cache keeps of one item's text

struct ColourTag {
    std::string_view tag;
    int32_t color;
};
// A colour tag sets the text colour for the rest of the line; the values are used as given.
constexpr ColourTag colourTags[] = {
    {"<cr>", 255},     {"<cg>", 32768},    {"<cb>", 16711680}, {"<cm>", 128},      {"<co>", 32896},
    {"<cn>", 8388608}, {"<cp>", 8388736},  {"<ct>", 8421376},  {"<cs>", 12632256}, {"<cl>", 65280},
    {"<cy>", 65535},   {"<cf>", 16711935}, {"<ca>", 16776960}, {"<cw>", 16777215}};

struct FontTag {
    std::string_view tag, font;
};
// A font tag sets the family for the rest of the line; the size stays as the style has it.
constexpr FontTag fontTags[] = {{"<f1>", "Arial"},
                                {"<f2>", "Courier"},
                                {"<f3>", "Ms Sans Serif"},
                                {"<f4>", "Times New Roman"},
                                {"<f5>", "Wingdings"}};

// Folds ASCII only; bytes outside A to Z, Windows-1252 letters included, stay as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Each CR LF pair counts as one break and a lone CR or LF as one each, so "a\r\n\r\nb" gives "a",
// "" and "b". Text after the last break becomes a line, but a text ending in a break gets no empty
// line after it.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Only runs of spaces separate words, not tabs, and empty words never appear. A 120-character word
// comes back as pieces of 50, 50 and 20, which are laid out as separate words.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        for (size_t piece = start; piece < i; piece += WordLength)
            words.push_back(line.substr(piece, std::min(WordLength, i - piece)));
    }
    return words;
}

bool startsWithTag(std::string_view word) {
    // Only the shape is checked: '<', any two characters, then '>'. So "<zz>x" is taken as a tag
    // and fails as unknown, while "<b>" is an ordinary word.
    return word.size() >= 4 && word[0] == '<' && word[3] == '>';
}

// Keeps the running cursor for one card. line() must be called once per source line, in order, and
// result() once at the end, because it moves the items out.
class Layout {
  public:
    Layout(const CardMeasure& measure, int cardWidth) : m_(measure), cardWidth_(cardWidth) {}

    // Returns an error for the first unknown tag and keeps the items laid out so far. The style
    // starts fresh for every line, so tags never carry over to the next line.
    std::optional<MarkupError> line(std::string_view text, int number) {
        TextStyle style;
        bool heading = false;
        std::string headingText;
        TextStyle headingStyle;
        for (std::string_view word : splitWords(text)) {
            // Weight and decoration tags on one word add up, e.g. <fb><fi> gives 700 + 4096 =
            // 4796. The sum replaces the style as a whole, so a later word's lone <fu> drops the
            // bold.
            int32_t styleSum = 0;
            bool styled = false;
            while (startsWithTag(word)) {
                // Tags are matched in lower case, so <FB> works. The tag is cut off before the
                // tests, so the loop also sees any tag that follows directly.
                const std::string tag = lower(word.substr(0, 4));
                word.remove_prefix(4);
                if (tag == "<fb>" || tag == "<fu>" || tag == "<fi>") {
                    styleSum += tag == "<fb>" ? Bold : tag == "<fu>" ? Underline : Italic;
                    styled = true;
                } else if (tag == "<-->") {
                    // <--> resets font, colour and weight; the size is not touched.
                    style.font = "Arial";
                    style.color = DefaultColor;
                    style.style = Regular;
                } else if (auto c = std::find_if(std::begin(colourTags), std::end(colourTags),
                                                 [&](auto& t) { return t.tag == tag; });
                           c != std::end(colourTags)) {
                    style.color = c->color;
                } else if (auto f = std::find_if(std::begin(fontTags), std::end(fontTags),
                                                 [&](auto& t) { return t.tag == tag; });
                           f != std::end(fontTags)) {
                    style.font = std::string(f->font);
                } else if (tag[1] == 'b' && tag[2] >= '0' && tag[2] <= '9') {
                    // <b0> to <b9> give a bullet in the current colour. This test comes after the
                    // style, colour and font tags, so <fb> never reaches it.
                    bullet(tag[2] - '0', style.color);
                } else if (tag == "<ln>") {
                    rule();
                } else if (tag == "<hd>") {
                    // Any pending run is written out first; words after <hd> on this line are
                    // collected rather than placed.
                    flush();
                    heading = true;
                } else {
                    // The tag is reported in capitals, e.g. <zz> as <ZZ>, with the line counted
                    // from 1.
                    return MarkupError{upper(tag), number};
                }
            }
            if (styled) style.style = styleSum;
            // A word made only of tags places nothing, but its style changes still hold.
            if (word.empty()) continue;
            if (heading) {
                // The heading takes the style of its first word; later style tags on the line do
                // not change it.
                if (headingText.empty()) headingStyle = style;
                if (!headingText.empty()) headingText += ' ';
                headingText += word;
            } else {
                place(word, style);
            }
        }
        // The heading is laid out only once the whole line has been read, below anything placed
        // before <hd>.
        if (heading) headingLine(headingText, headingStyle);
        endLine();
        return std::nullopt;
    }

    // Must be called on an rvalue, as layOutCard does with std::move. The height is taken before
    // the items are moved out.
    CardLayout result() && {
        CardLayout out;
        out.contentHeight = contentHeight(items_);
        out.items = std::move(items_);
        return out;
    }

  private:
    // The words not yet written out: they share one style and start at x.
    struct Run {
        TextStyle style;
        std::string text;
        int x = 0;
    };

    int width(const TextStyle& s, std::string_view t) const { return m_.width(s, t); }
    // The rightmost x that text may reach.
    int right() const { return cardWidth_ - Margin; }

    void add(CardItem item) {
        // A line is as high as its tallest item, and this counts even an item that is dropped
        // below.
        lineHeight_ = std::max<int>(lineHeight_, item.height);
        // Positions are kept in 16 bits: what a text of thousands of empty lines would put
        // further down is left out rather than drawn at a wrong place.
        if (y_ + item.height + 2 <= MaxPosition) items_.push_back(std::move(item));
        // Set even when the item is dropped, so the line still counts as used for wrapping and
        // spacing.
        lineUsed_ = true;
    }

    // Words of one line with the same attributes become one text while they fit.
    void place(std::string_view word, const TextStyle& style) {
        // Only words of the same style can be joined. E.g. a run "Hello" at x 5 takes "world" as
        // long as 5 plus the width of "Hello world" stays at or under right().
        if (run_ && run_->style == style) {
            std::string joined = run_->text + ' ' + std::string(word);
            if (run_->x + width(style, joined) <= right()) {
                run_->text = std::move(joined);
                return;
            }
        }
        flush();
        // Wraps only when something already stands on the line. A word wider than the card at the
        // start of a line is placed anyway and runs past the edge.
        if (x_ > Margin && x_ + width(style, word) > right()) wrap();
        run_ = Run{style, std::string(word), x_};
    }

    void flush() {
        if (!run_) return;
        CardItem item;
        item.font = run_->style;
        item.x = static_cast<int16_t>(run_->x);
        item.y = static_cast<int16_t>(y_);
        item.width = static_cast<int16_t>(width(run_->style, run_->text));
        item.height = static_cast<int16_t>(m_.height(run_->style));
        item.text = std::move(run_->text);
        // The cursor moves past the run plus one space of its style, which separates it from the
        // next item.
        x_ = item.x + item.width + width(run_->style, " ");
        run_.reset();
        add(std::move(item));
    }

    void wrap() {
        // The next line starts below the tallest item plus LineGap.
        y_ += lineHeight_ + LineGap;
        x_ = Margin;
        lineHeight_ = 0;
    }

    void bullet(int number, int32_t color) {
        flush();
        CardItem item;
        // The plain bullet <b0> is drawn at size 10 and the numbered ones at 14, in the symbol
        // font.
        item.font =
            TextStyle{"Wingdings", static_cast<int16_t>(number == 0 ? 10 : 14), color, Regular};
        item.text = bulletCode(number);
        item.width = static_cast<int16_t>(width(item.font, item.text));
        item.height = static_cast<int16_t>(m_.height(item.font));
        if (x_ > Margin && x_ + item.width > right()) wrap();
        item.x = static_cast<int16_t>(x_);
        item.y = static_cast<int16_t>(y_);
        // A fixed gap, not a space width, separates the bullet from the text after it.
        x_ += item.width + BulletGap;
        add(std::move(item));
    }

    // A line across the card with room above and below; what follows starts a new line.
    void rule() {
        flush();
        // A used line is closed first. x_ is then Margin, so on a 220-wide card the rule spans x 5
        // to 215.
        if (lineUsed_) wrap();
        y_ += Margin;
        CardItem box;
        box.kind = ItemKind::Box;
        box.x = static_cast<int16_t>(x_);
        box.y = static_cast<int16_t>(y_);
        box.width = static_cast<int16_t>(cardWidth_ - 2 * x_);
        box.height = RuleHeight;
        box.fill = ButtonFace;
        // Unlike add, the rule never raises the line height or marks the line used.
        if (y_ + RuleHeight <= MaxPosition) items_.push_back(box);
        // E.g. from y 5 the rule is drawn at 10 and the next line starts at 17.
        y_ += RuleHeight + Margin;
        x_ = Margin;
        lineHeight_ = 0;
        lineUsed_ = false;
        // Tells endLine not to add an empty line's height after a line holding a rule.
        ruled_ = true;
    }

    // The rest of the line centred, larger, on yellow, in a black frame just outside it.
    void headingLine(const std::string& text, TextStyle style) {
        if (lineUsed_) wrap();
        // Always size 16, whatever the tags set.
        style.size = 16;
        const int h = m_.height(style);
        CardItem frame;
        frame.kind = ItemKind::Box;
        // The frame lies one unit outside the title on every side: on a 220-wide card it is at x
        // 4, 212 wide and h + 2 high.
        frame.x = static_cast<int16_t>(Margin - 1);
        frame.y = static_cast<int16_t>(y_);
        frame.width = static_cast<int16_t>(cardWidth_ - 2 * Margin + 2);
        frame.height = static_cast<int16_t>(h + 2);
        frame.color = Black;
        CardItem title;
        title.font = style;
        title.x = Margin;
        title.y = static_cast<int16_t>(y_ + 1);
        title.width = static_cast<int16_t>(cardWidth_ - 2 * Margin);
        title.height = static_cast<int16_t>(h);
        // For a text, color is the background, so the title sits on yellow inside the black frame.
        title.color = Yellow;
        title.center = true;
        title.text = text.substr(0, MaxItemText); // as the cache keeps it
        // Both go through add, so the line height becomes h + 2 and endLine moves below the frame.
        add(frame);
        add(title);
    }

    void endLine() {
        flush();
        // An empty line still takes the default style's height plus LineGap, except a line holding
        // only a rule.
        if (lineUsed_)
            y_ += lineHeight_ + LineGap;
        else if (!ruled_)
            y_ += m_.height(TextStyle{}) + LineGap; // an empty line
        x_ = Margin;
        lineHeight_ = 0;
        lineUsed_ = false;
        ruled_ = false;
    }

    const CardMeasure& m_;
    const int cardWidth_;
    std::vector<CardItem> items_;
    std::optional<Run> run_;
    int x_ = Margin, y_ = Margin, lineHeight_ = 0;
    bool lineUsed_ = false, ruled_ = false;
};

} // namespace

bool isBold(int32_t style) {
    // The weight sits in the low 12 bits, below Italic and Underline. E.g. 4796 & 0xFFF = 700, so
    // bold italic counts as bold.
    return (style & 0xFFF) >= Bold;
}
bool isItalic(int32_t style) {
    return style & Italic;
}
bool isUnderlined(int32_t style) {
    return style & Underline;
}

std::string MarkupError::message() const {
    return "Não é possível reconhecer o código " + tag + "| na linha " + std::to_string(line) + ".";
}

std::string noHelpText() {
    // Written in the markup itself, so it lays out as a heading.
    return "<hd>Sem Ajuda para este item \r\n";
}

std::variant<CardLayout, MarkupError> layOutCard(std::string_view text, const CardMeasure& measure,
                                                 int cardWidth) {
    std::string whole(text);
    // The appended space and CR LF make sure the last line ends. A text that already ends in a
    // break gets one more line holding only a space, which lays out as an empty line.
    whole += " \r\n";
    Layout layout(measure, cardWidth);
    int number = 0;
    // Lines are numbered from 1 for the error.
    for (std::string_view line : splitLines(whole))
        if (auto error = layout.line(line, ++number)) return *error;
    return std::move(layout).result();
}

CardSize cardSize(int contentHeight, int cardWidth) {
    // E.g. content 80 high gives a card 220 by 89; content 150 high gives 235 by 110 with a scroll
    // bar.
    if (contentHeight <= CardMaxHeight) return {cardWidth, contentHeight + 9, false};
    return {cardWidth + ScrollBarWidth, CardMaxHeight, true};
}

int contentHeight(const std::vector<CardItem>& items) {
    // An empty list gives 0.
    int bottom = 0;
    for (const CardItem& item : items)
        bottom = std::max(bottom, item.y + item.height);
    return bottom;
}

std::string bulletCode(int number) {
    // Zero and below give the plain bullet. Numbers above 9 use the code for 9, so numbered codes
    // run from 140 to 148.
    if (number <= 0) return "l";
    return std::string(1, static_cast<char>(139 + std::min(number, 9)));
}

std::u32string symbolText(std::string_view codes) {
    std::u32string out;
    for (char c : codes) {
        const auto code = static_cast<unsigned char>(c);
        // Codes 140 to 148 map in order onto U+2460 to U+2468; any other byte becomes the code
        // point of the same number.
        if (code == 'l')
            out += U'\u25CF';
        else if (code >= 140 && code <= 148)
            out += static_cast<char32_t>(U'\u2460' + code - 140);
        else
            out += static_cast<char32_t>(code);
    }
    return out;
}

} // namespace saldora::ui::help
