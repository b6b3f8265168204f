/*
 * Shows and edits popup help cards. showCard finds an item in a HelpBook and shows one of three
 * things: a no-help card, a card from the cache, or a card laid out from the item's text, which is
 * then written to the cache while it is tinted and a notice window is up. HelpCard is a popup
 * frame with a scroll area around a Sheet, and the Sheet paints the items in card units scaled to
 * pixels. HelpEditor opens the book once it is shown, finds or adds the item, and writes through
 * write(), which keeps storedText_ current so that closing can put back the text held at opening.
 * PopupHelp and the HelpKeys filter send F12 to a card and Ctrl+F12 to the editor.
 */
#include "ui/popup_help.h"

#include "data/file_routines.h"
#include "data/message_service.h"
#include "messages/on_desktop.h"
#include "messages/qt_text.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace saldora::ui {
namespace help {
namespace {

constexpr int32_t CardColor = 13434879;    // light yellow
constexpr int32_t CachingColor = 13421823; // light red while the cache is written
constexpr int ScrollLines = 11;
// Checked on the stored text after each LF has become CR LF, so every line break counts twice
// against the limit.
constexpr size_t MaxTextLength = 5000;

// Colours keep red in the low byte and blue in the third byte; for example 0x123456 gives red
// 0x56, green 0x34 and blue 0x12. Bits above the 24th are dropped.
QColor fromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The match ignores case, so "wingdings" counts as well.
bool isSymbolFont(const std::string& font) {
    return QString::fromStdString(font).compare("Wingdings", Qt::CaseInsensitive) == 0;
}

// Symbol-font text is turned into UTF-32 code points by symbolText and built with fromUcs4, which
// keeps characters above U+FFFF. All other text goes through shown().
QString itemText(const TextStyle& style, const std::string& text) {
    if (isSymbolFont(style.font)) {
        const std::u32string symbols = symbolText(text);
        return QString::fromUcs4(symbols.data(), static_cast<qsizetype>(symbols.size()));
    }
    return shown(text);
}

// The sheet the card's items are drawn on, in card units scaled to pixels.
class Sheet : public QWidget {
  public:
    // Only a reference to the vector is kept, so the vector must outlive the sheet. The card
    // passes its own items_ and is an ancestor of the sheet, so both are destroyed together.
    Sheet(const std::vector<CardItem>& items, QWidget* parent) : QWidget(parent), items_(items) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (const CardItem& item : items_) {
            // Converts card units to pixels; for example, an item at x 10, y 10 lands at 15 px,
            // 16.25 px.
            const QRectF r(item.x * PixelsPerUnitX, item.y * PixelsPerUnitY,
                           item.width * PixelsPerUnitX, item.height * PixelsPerUnitY);
            // Boxes are filled and then outlined, and DefaultColor means no fill or no outline.
            // The rectangle shrinks by one pixel so the pen's line stays inside r.
            if (item.kind == ItemKind::Box) {
                if (item.fill != DefaultColor) p.fillRect(r, fromBgr(item.fill));
                if (item.color != DefaultColor) {
                    p.setPen(fromBgr(item.color));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                }
                continue;
            }
            // On a text item, color is the background fill and font.color is the pen, which is
            // black when left at DefaultColor.
            if (item.color != DefaultColor) p.fillRect(r, fromBgr(item.color));
            p.setFont(cardFont(item.font));
            p.setPen(item.font.color == DefaultColor ? QColor(Qt::black)
                                                     : fromBgr(item.font.color));
            const int align = (item.center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
            // Drawn on a single line with no wrapping, because the layout has already split the
            // text into one item per line.
            p.drawText(r, align | Qt::TextSingleLine, itemText(item.font, item.text));
        }
    }

  private:
    const std::vector<CardItem>& items_;
};

// Rounds up so measured text is never given less room than it needs: 100 px / 1.5 = 66.67, which
// gives 67 units.
int toUnits(double pixels, double perUnit) {
    return static_cast<int>(std::ceil(pixels / perUnit));
}

// The small window that says what happens to the cache meanwhile.
class CacheNotice {
  public:
    // The label has no parent, so it is a top-level tool window that the destructor deletes
    // itself. It is centred on the visible desktop under the cursor, and repaint() draws it at
    // once, before the caller's work continues.
    explicit CacheNotice(const char* text) : label_(new QLabel(QString::fromUtf8(text))) {
        label_->setObjectName("QuickHelpNotice");
        label_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        label_->setFrameStyle(QFrame::Box | QFrame::Plain);
        label_->setMargin(12);
        label_->adjustSize();
        const QRect desktop = desktop::visibleDesktopFor(QRect(QCursor::pos(), QSize(1, 1)));
        label_->move(desktop.center() - label_->rect().center());
        label_->show();
        label_->repaint();
    }
    ~CacheNotice() { delete label_; }
    // Repaints at once so the new text shows while the caller's work goes on.
    void say(const char* text) {
        label_->setText(QString::fromUtf8(text));
        label_->repaint();
    }

  private:
    QLabel* label_;
};

// Reports a help file that HelpBook::open refused, with the error's text.
void cannotOpen(const Error& error) {
    messages().show(Message::withButtons("Não foi possível abrir o arquivo de ajuda " +
                                             std::string(FileName) + ":|" + error.text,
                                         "Ajuda", Icon::Exclamation, button::Ok));
}

// Writes the item's card into the cache, saying so and tinting the card meanwhile.
void cacheShownCard(HelpBook& book, files::HelpFile& item, HelpCard* card) {
    // Tracks the card so that it is tinted back only if it still exists once caching is done.
    QPointer<HelpCard> shownCard(card);
    card->tint(CachingColor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The notice is destroyed at the end of this block, before the tint and the cursor are
        // restored. The callback switches it to its second text partway through cacheCard.
        CacheNotice notice("Excluindo Quick Help");
        // A cache that cannot be written is laid out again at the next showing: the card the
        // user sees is whole either way.
        (void)book.cacheCard(item, card->items(), [&] { notice.say("Criando Quick Help"); });
    }
    if (shownCard) shownCard->tint(CardColor);
    QApplication::restoreOverrideCursor();
}

// Shows the card of `key` from an open help file.
void showCard(HelpBook& book, const HelpKey& key, QWidget* near) {
    // A failed lookup gets a file warning. A successful one may still hold no item, which is
    // handled as empty below.
    auto found = book.find(key);
    if (!found) {
        FileWarning(warning::RecordAccess, std::string(FileName), {}, &found.error());
        return;
    }
    // A missing item, or a text made only of spaces, CR and LF, shows the no-help card instead.
    const bool empty =
        !*found || (*found)->helptext.find_first_not_of(" \r\n") == std::string::npos;
    if (empty) {
        auto laid = layOutCard(noHelpText(), screenMeasure());
        // std::get requires the no-help text to lay out without a markup error.
        auto* card = new HelpCard(std::get<CardLayout>(laid).items, near);
        card->show();
        return;
    }
    files::HelpFile item = **found;
    // A Valid cache is used only if it yields items. An unreadable or empty cache falls through to
    // a fresh layout.
    if (item.quickhelp == cache_state::Valid) {
        auto cached = book.cachedCard(item.idnumber);
        if (cached && !cached->empty()) {
            (new HelpCard(std::move(*cached), near))->show();
            return;
        }
    }
    auto laid = layOutCard(item.helptext, screenMeasure());
    // Markup errors are shown to the user and no card appears.
    if (auto* error = std::get_if<MarkupError>(&laid)) {
        messages().show(
            Message::withButtons(error->message(), "Erro na Ajuda", Icon::Asterisk, button::Ok));
        return;
    }
    auto* card = new HelpCard(std::move(std::get<CardLayout>(laid).items), near);
    card->show();
    if (item.quickhelp == cache_state::ShowOnce) {
        // The editor's test shows a text that may still change: the next showing lays it out
        // again, so no card of a text never kept can be drawn from the cache.
        item.quickhelp = cache_state::Stale;
        (void)book.store(item);
        return;
    }
    // Only a card laid out here reaches the cache, and only after it is on screen.
    cacheShownCard(book, item, card);
}

} // namespace

// The symbol font is drawn with DejaVu Sans and Courier is mapped to Courier New. Sizes below 1,
// including 0 and negatives, become 1 point.
QFont cardFont(const TextStyle& style) {
    QString family = QString::fromStdString(style.font);
    if (isSymbolFont(style.font))
        family = "DejaVu Sans";
    else if (family.compare("Courier", Qt::CaseInsensitive) == 0)
        family = "Courier New";
    QFont font(family);
    font.setPointSize(std::max<int>(1, style.size));
    font.setBold(isBold(style.style));
    font.setItalic(isItalic(style.style));
    font.setUnderline(isUnderlined(style.style));
    return font;
}

// Built once and shared by every layout, so text is measured with the same fonts the Sheet draws
// in. Both widths and heights are rounded up to card units: 20 px high / 1.625 = 12.3, which gives
// 13 units.
const CardMeasure& screenMeasure() {
    static const CardMeasure measure{
        [](const TextStyle& style, std::string_view text) {
            const QFontMetrics metrics(cardFont(style));
            return toUnits(metrics.horizontalAdvance(itemText(style, std::string(text))),
                           PixelsPerUnitX);
        },
        [](const TextStyle& style) {
            return toUnits(QFontMetrics(cardFont(style)).height(), PixelsPerUnitY);
        }};
    return measure;
}

HelpCard::HelpCard(std::vector<CardItem> items, QWidget* near)
    : QFrame(nullptr, Qt::Popup), items_(std::move(items)) {
    setObjectName("HelpCard");
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::StrongFocus);

    const int content = contentHeight(items_);
    // cardSize takes the content height and returns the card's width, its height and whether it
    // must scroll.
    const CardSize size = cardSize(content);
    sheet_ = new Sheet(items_, this);
    // The sheet is always CardWidth wide and 9 units taller than the content, so the last line has
    // room below it.
    sheet_->setFixedSize(static_cast<int>(std::ceil(CardWidth * PixelsPerUnitX)),
                         static_cast<int>(std::ceil((content + 9) * PixelsPerUnitY)));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameStyle(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(sheet_);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(size.scrolls ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    // The scroll area sets its bar's steps itself: the keys move by lines of the card's text.
    lineStep_ =
        static_cast<int>(std::lround((screenMeasure().height(TextStyle{}) + 3) * PixelsPerUnitY));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(scroll_);
    tint(CardColor);
    // The extra 2 px cover the one-pixel layout margin on each side.
    resize(static_cast<int>(std::ceil(size.width * PixelsPerUnitX)) + 2,
           static_cast<int>(std::ceil(size.height * PixelsPerUnitY)) + 2);

    // Near the control, below it when there is room, always inside the visible desktop.
    QPoint at = near ? near->mapToGlobal(QPoint(0, near->height() + 2)) : QCursor::pos();
    move(at);
    desktop::keepInside(this, desktop::visibleDesktopFor(QRect(at, this->size())), false);
}

// The same palette goes to the frame, the scroll area, its viewport and the sheet. Auto-fill makes
// each of them paint that colour, and repaint() shows the new tint at once.
void HelpCard::tint(int32_t bgr) {
    QPalette palette = scroll_->palette();
    palette.setColor(QPalette::Window, fromBgr(bgr));
    palette.setColor(QPalette::Base, fromBgr(bgr));
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(scroll_),
                       scroll_->viewport(), sheet_}) {
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
    repaint();
}

// setValue clamps to the bar's range, so repeated keys stop at either end. Home and End without
// Ctrl do nothing but are still accepted.
void HelpCard::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        bar->setValue(bar->value() - ScrollLines * lineStep_);
        break;
    case Qt::Key_PageDown:
        bar->setValue(bar->value() + ScrollLines * lineStep_);
        break;
    case Qt::Key_Up:
        bar->setValue(bar->value() - lineStep_);
        break;
    case Qt::Key_Down:
        bar->setValue(bar->value() + lineStep_);
        break;
    case Qt::Key_Home:
        if (ctrl) bar->setValue(bar->minimum());
        break;
    case Qt::Key_End:
        if (ctrl) bar->setValue(bar->maximum());
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A left click anywhere closes the card, which also deletes it. Other buttons go to QFrame.
void HelpCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        close();
    else
        QFrame::mousePressEvent(event);
}

// ---- The editor ------------------------------------------------------------------------------

namespace {

// Clicking a button inserts its tag at the cursor. swatch stays DefaultColor on every button that
// is not a colour button.
struct TagButton {
    const char* name;
    const char* text;
    const char* tip;
    const char* tag;
    int32_t swatch = DefaultColor; // a colour button's colour
};

const TagButton styleButtons[] = {
    {"NEGRITO", "N", "Negrito", "<fb>"},
    {"SUBLINHADO", "S", "Sublinhado", "<fu>"},
    {"ITALICO", "I", "Itálico", "<fi>"},
    {"LIMPA", "Lim&pa", "Volta à fonte e à cor normais", "<-->"},
    {"VERMELHO", "&Verm.", "Vermelho", "<cr>"},
    {"VERDE", "Ver&de", "Verde", "<cg>"},
    {"AZUL", "A&zul", "Azul", "<cb>"},
};
// Each swatch is a colour in the same byte order as fromBgr and becomes the button's background.
const TagButton colourButtons[] = {
    {"COR_MARROM", "", "Marrom", "<cm>", 128},
    {"COR_OLIVA", "", "Oliva", "<co>", 32896},
    {"COR_MARINHO", "", "Azul-marinho", "<cn>", 8388608},
    {"COR_ROXO", "", "Roxo", "<cp>", 8388736},
    {"COR_PETROLEO", "", "Azul-petróleo", "<ct>", 8421376},
    {"COR_PRATA", "", "Prata", "<cs>", 12632256},
    {"COR_LIMAO", "", "Verde-limão", "<cl>", 65280},
    {"COR_AMARELO", "", "Amarelo", "<cy>", 65535},
    {"COR_FUCSIA", "", "Fúcsia", "<cf>", 16711935},
    {"COR_AGUA", "", "Água", "<ca>", 16776960},
    {"COR_BRANCO", "", "Branco", "<cw>", 16777215},
};
const TagButton fontButtons[] = {
    {"FONTE1", "Arial", "Fonte Arial", "<f1>"},
    {"FONTE2", "Courier", "Fonte Courier", "<f2>"},
    {"FONTE3", "MS Sans Serif", "Fonte MS Sans Serif", "<f3>"},
    {"FONTE4", "Times", "Fonte Times New Roman", "<f4>"},
    {"FONTE5", "Wingdings", "Fonte de símbolos", "<f5>"},
    {"BULLET", "\u25CF", "Marcador", "<b0>"},
    {"LINHA", "&Linha ", "Linha horizontal", "<ln>"},
    {"TITULO", "Tít&ulo", "Título: o resto da linha centrado", "<hd>"},
};

// The text as the editor shows it, and back as the file keeps it (lines ended by CR LF).
QString editorText(const std::string& stored) {
    // shown() converts the stored bytes, and CR LF becomes LF for the edit box. typedText reverses
    // both steps.
    return shown(stored).replace("\r\n", "\n");
}

} // namespace

HelpEditor::HelpEditor(std::string helpFile, HelpKey key)
    : Screen("EditaAjuda"), helpFile_(std::move(helpFile)), key_(std::move(key)) {
    setWindowTitle(QString());
    setFont(QFont("MS Sans Serif", 8));

    auto* names = new QGridLayout;
    const std::pair<const char*, const std::string*> shownNames[] = {
        {"Aplicação", &key_.application},
        {"Procedure", &key_.procedure},
        {"Controle", &key_.control}};
    const char* fieldNames[] = {"L_HLP:APPLICATIONNAME", "L_HLP:PROCEDURENAME",
                                "L_HLP:CONTROLNAME"};
    // Three read-only, unfocusable name fields: each label goes in an even column and its field in
    // the next one.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(shownNames[i].first), this);
        auto* field = new QLineEdit(shown(*shownNames[i].second), this);
        field->setObjectName(fieldNames[i]);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        names->addWidget(label, 0, i * 2);
        names->addWidget(field, 0, i * 2 + 1);
    }

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("HELPTEXT");
    text_->setMinimumSize(420, 200);
    text_->setTabChangesFocus(true);

    // Builds one row of tag buttons, ending in a stretch that pushes them to the left.
    auto row = [this](const auto& buttons) {
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        for (const TagButton& b : buttons) {
            auto* button =
                makeButton(this, b.name, QString::fromUtf8(b.text), QString::fromUtf8(b.tip));
            button->setFocusPolicy(Qt::NoFocus);
            if (b.swatch != DefaultColor) {
                button->setFixedSize(18, 18);
                button->setStyleSheet("background-color: " + fromBgr(b.swatch).name() + ";");
            }
            const QString tag = QString::fromLatin1(b.tag);
            // The style buttons show what they do.
            QFont look = button->font();
            // Only the three style tags match here, so every other button keeps a plain font.
            look.setBold(tag == "<fb>");
            look.setUnderline(tag == "<fu>");
            look.setItalic(tag == "<fi>");
            button->setFont(look);
            connect(button, &QPushButton::clicked, this, [this, tag] { insertTag(tag); });
            line->addWidget(button);
        }
        line->addStretch();
        return line;
    };
    auto* fonts = row(fontButtons);
    auto* numbered = makeButton(this, "NUMERADO", QString::fromUtf8("\u2460"),
                                QString::fromUtf8("Marcador numerado"));
    numbered->setFocusPolicy(Qt::NoFocus);
    connect(numbered, &QPushButton::clicked, this, [this] { numberedBullet(); });
    bulletShown_ = new QLabel("1", this);
    bulletShown_->setObjectName("BULLETNUMBER");
    // Inserted at count() - 1, which places them before the row's closing stretch, right after the
    // font buttons.
    fonts->insertWidget(fonts->count() - 1, numbered);
    fonts->insertWidget(fonts->count() - 1, bulletShown_);

    auto* ok = makeButton(this, "OKBUTTON", "&OK", "Grava o texto da ajuda", "ok.ico");
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    auto* cancel = makeButton(this, "CANCEL", "&Cancela", "Cancela Esta Operação", "cancela.ico");
    // Cancel only closes the window; closeEvent decides what happens to the stored text.
    connect(cancel, &QPushButton::clicked, this, [this] { frameWindow()->close(); });
    auto* testa = makeButton(this, "TESTA", "&Testa", "Mostra a ajuda como ficará (F12)");
    connect(testa, &QPushButton::clicked, this, [this] { test(); });
    auto* remove = makeButton(this, "EXCLUI", "&Exclui Item", "Exclui o texto desta ajuda");
    connect(remove, &QPushButton::clicked, this, [this] { removeItem(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(testa);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(row(styleButtons));
    layout->addLayout(row(colourButtons));
    layout->addLayout(fonts);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
}

// The book is opened here rather than in the constructor, so test, accept and removeItem return
// early while book_ is empty.
void HelpEditor::opened() {
    auto book = HelpBook::open(helpFile_);
    if (!book) {
        cannotOpen(book.error());
        failed_ = true;
        finish(result::Cancelled);
        return;
    }
    book_ = std::move(*book);
    auto found = book_->find(key_);
    if (!found) {
        FileWarning(warning::RecordAccess, std::string(FileName), {}, &found.error());
        failed_ = true;
        finish(result::Cancelled);
        return;
    }
    // A missing item is added. The first three failed adds are retried silently (attempts 0, 1 and
    // 2). After that, each failure shows a warning and the loop goes on only while the answer is
    // Retry.
    if (*found) {
        item_ = **found;
    } else {
        // Another station may take the same number at the same moment: try again twice, then
        // ask.
        for (int attempt = 0;; ++attempt) {
            auto added = book_->add(key_);
            if (added) {
                item_ = *added;
                break;
            }
            if (attempt >= 2 && FileWarning(warning::AutoIncrement, std::string(FileName), {},
                                            &added.error()) != button::Retry) {
                failed_ = true;
                finish(result::Cancelled);
                return;
            }
        }
    }
    // Both texts start equal. openingState_ keeps the cache state so that a close can restore it
    // along with the text.
    openingText_ = storedText_ = item_.helptext;
    openingState_ = item_.quickhelp;
    text_->setPlainText(editorText(openingText_));
    text_->setFocus();
}

// Ctrl+F12 (edit true) does nothing inside the editor.
void HelpEditor::helpKey(bool edit, QWidget*) {
    if (!edit) test(); // F12 here tests the text; there is no help on help
}

void HelpEditor::insertTag(const QString& tag) {
    text_->insertPlainText(tag);
    text_->setFocus();
}

// Inserts <b1> through <b9>; once the number reaches 9 it stays there.
void HelpEditor::numberedBullet() {
    insertTag(QString("<b%1>").arg(bulletNumber_));
    bulletNumber_ = std::min(bulletNumber_ + 1, 9);
    bulletShown_->setText(QString::number(bulletNumber_));
}

// Line breaks are converted to CR LF before typed(). An empty result from text that is not blank
// is taken as characters the file cannot hold. On any problem the user is told, focus returns to
// the text, and nothing is returned.
std::optional<std::string> HelpEditor::typedText() {
    QString text = text_->toPlainText();
    const std::string stored = typed(QString(text).replace("\n", "\r\n"));
    std::string problem;
    if (stored.empty() && !text.trimmed().isEmpty())
        problem = "O texto da ajuda tem caracteres que o arquivo de ajuda não guarda.";
    else if (stored.size() > MaxTextLength)
        problem = "O texto da ajuda passa de " + std::to_string(MaxTextLength) +
                  " caracteres: encurte-o antes de gravar.";
    if (problem.empty()) return stored;
    messages().show(Message::withButtons(problem, "Ajuda", Icon::Exclamation, button::Ok));
    text_->setFocus();
    return std::nullopt;
}

// Writes a copy of the item, so item_ and storedText_ change only when the store succeeds.
bool HelpEditor::write(const std::string& text, int16_t quickhelp) {
    files::HelpFile changed = item_;
    changed.helptext = text;
    changed.quickhelp = quickhelp;
    Status s = book_->store(changed);
    // Retries only once, and only when the record's text still equals what this editor last
    // stored. It takes the record's current position and version so the second store is accepted.
    if (!s && s.error().code == store::errc::ChangedByAnotherStation) {
        // Another station that showed the card cached it, which changes the record but not its
        // text: the editor goes on from the record as it stands now.
        auto now = book_->find(key_);
        if (now && *now && (*now)->helptext == storedText_) {
            changed.position = (*now)->position;
            changed.version = (*now)->version;
            s = book_->store(changed);
        }
    }
    if (!s) {
        FileWarning(warning::UpdateOperationError, std::string(FileName), "Update", &s.error());
        return false;
    }
    item_ = changed;
    storedText_ = text;
    return true;
}

// The text is stored as ShowOnce, so showCard lays it out and marks it Stale instead of caching
// it.
void HelpEditor::test() {
    if (!book_) return;
    auto text = typedText();
    if (!text || !write(*text, cache_state::ShowOnce)) return;
    showCard(*book_, key_, text_);
    // The showing marks the item again; the editor goes on from what is stored now.
    if (auto again = book_->find(key_); again && *again) item_ = **again;
}

void HelpEditor::accept() {
    if (!book_) return;
    auto text = typedText();
    if (!text) return;
    // A changed text makes the cache Stale; an unchanged one keeps the item's current state.
    const int16_t state = *text != openingText_ ? cache_state::Stale : item_.quickhelp;
    if (!write(*text, state)) return;
    decided_ = true;
    finish(result::Completed);
}

void HelpEditor::removeItem() {
    if (!book_) return;
    // No is the default button, so pressing Enter does not delete.
    if (messages().show(Message::withButtons("Deseja excluir este item", "Exclui Item",
                                             Icon::Question, button::Yes | button::No,
                                             button::No)) != button::Yes)
        return;
    Status removed;
    {
        CacheNotice notice("Excluindo Quick Help");
        removed = book_->remove(item_);
    }
    if (!removed) {
        FileWarning(warning::DeleteOperationError, std::string(FileName), "Delete",
                    &removed.error());
        return;
    }
    decided_ = true;
    finish(result::Completed);
}

// Runs only when no decision has been made yet. Yes stores the typed text as Stale and keeps the
// window open if that fails. No puts back the opening text and state. Cancel keeps the window
// open.
void HelpEditor::closeEvent(QCloseEvent* event) {
    if (!decided_ && book_ && !isFinished()) {
        const QString now = text_->toPlainText();
        const bool changed = now != editorText(openingText_);
        if (changed) {
            const int answer = messages().show(Message::withButtons(
                "Você alterou o texto da ajuda. Deseja gravar o novo texto.", "Texto Alterado",
                Icon::Question, button::Yes | button::No | button::Cancel));
            if (answer == button::Yes) {
                auto text = typedText();
                if (!text || !write(*text, cache_state::Stale)) {
                    event->ignore();
                    return;
                }
            } else if (answer == button::No) {
                (void)write(openingText_, openingState_);
            } else {
                event->ignore();
                return;
            }
        } else if (storedText_ != openingText_) {
            // A test stored another text meanwhile: the file goes back to what it held.
            (void)write(openingText_, openingState_);
        }
        decided_ = true;
    }
    Screen::closeEvent(event);
}

} // namespace help

// The editor opens as a child of screen when that screen has no child open; otherwise it opens on
// its own.
void PopupHelp(bool edit, const std::string& helpFile, const help::HelpKey& key, QWidget* near,
               Screen* screen) {
    if (edit) {
        auto* editor = new help::HelpEditor(helpFile, key);
        if (screen && !screen->openChildScreen())
            screen->openChild(editor);
        else
            editor->open();
        return;
    }
    // The book is opened for this one showing; the card keeps its own copy of the items.
    auto book = help::HelpBook::open(helpFile);
    if (!book) {
        help::cannotOpen(book.error());
        return;
    }
    help::showCard(**book, key, near);
}

namespace {

// F12 and Ctrl+F12 in the windows that are no screens (the security windows): their object name
// names them.
class HelpKeys : public QObject {
  public:
    // The application is the filter's parent, so the filter lives as long as the application.
    explicit HelpKeys(std::string helpFile) : QObject(qApp), helpFile_(std::move(helpFile)) {}

  protected:
    // Acts only on F12 pressed in the focus widget, and only outside any Screen. The window must
    // have an object name and must not be a help card. Returning true consumes the key.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_F12) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget != QApplication::focusWidget()) return false;
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (qobject_cast<Screen*>(w)) return false; // the screen's own keys
        QWidget* window = widget->window();
        if (!window || window->objectName().isEmpty() || qobject_cast<help::HelpCard*>(window))
            return false;
        PopupHelp(key->modifiers() & Qt::ControlModifier, helpFile_,
                  {window->objectName().toStdString(), helpControlName(widget, window)}, widget);
        return true;
    }

  private:
    std::string helpFile_;
};

} // namespace

// The handler captures helpFile by value. The static pointer removes and deletes the filter from
// an earlier call, so only one filter is ever installed.
void installPopupHelp(std::string helpFile) {
    if (helpFile.empty()) helpFile = help::HelpBook::defaultPath();
    setPopupHelpHandler([helpFile](const PopupHelpRequest& request) {
        PopupHelp(request.edit, helpFile, {request.procedure, request.control}, request.focus,
                  request.screen);
    });
    static QPointer<HelpKeys> keys;
    if (keys) qApp->removeEventFilter(keys);
    delete keys;
    keys = new HelpKeys(helpFile);
    qApp->installEventFilter(keys);
}

} // namespace saldora::ui
