/*
 * Builds the message box window from a Content: a plain-text label, a hidden check box, an
 * optional icon and one push button per button of the row. The font's measurements are turned into
 * BoxMetrics in dialog units, layoutMessage places every control, and DialogUnits maps the
 * rectangles back to pixels. Every way of closing ends in done(): a button answers answerOf its
 * index, while the timer and reject answer 0 with answeredByButton_ false. Key handling is shared
 * by eventFilter on each button and keyPressEvent on the dialog, so Esc and the arrow keys act the
 * same whichever has focus.
 */
#include "messages/neat_message.h"

#include "messages/message_icons.h"
#include "messages/screen_font.h"
#include "messages/window_theme.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace saldora::message_box {
namespace {

// What the window manager takes from the desktop's width for the box's frame, and from its
// title bar for the icon and the buttons beside the caption.
constexpr int kFrameAllowance = 16;
constexpr int kTitleBarAllowance = 110;

// Rounds up for positive `b`: ceilDiv(17, 4) is 5. Measurements converted this way are never given
// fewer units than they need.
int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

Qt::Alignment alignment(Align a) {
    switch (a) {
    case Align::Center:
        return Qt::AlignTop | Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignTop | Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignTop | Qt::AlignLeft;
}

// Lines are joined with LF for the label; FormattedText::text keeps its CR LF.
QString displayed(const FormattedText& text) {
    QStringList lines;
    for (const auto& l : text.lines)
        lines << QString::fromStdString(l);
    return lines.join('\n');
}

} // namespace

DialogUnits DialogUnits::of(const QFont& font) {
    QFontMetrics fm(font);
    DialogUnits u;
    // The advance of all 52 letters over 26 is twice the average width, and (v + 1) / 2 rounds
    // half of it: an advance of 364 gives 14, then 7.
    u.baseX =
        (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    u.baseY = fm.height();
    return u;
}

QRect DialogUnits::rect(const Rect& r) const {
    return QRect(x(r.x), y(r.y), x(r.width), y(r.height));
}

NeatMessage::NeatMessage(Content content, QWidget* parent)
    : QDialog(parent), content_(std::move(content)) {
    setObjectName("NeatMessage");
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString::fromStdString(content_.caption.empty() ? std::string(defaultCaption)
                                                                   : content_.caption));
    applyWindowTheme(*this, windowTheme());
    if (content_.screenFont) applyScreenFont(*this, *content_.screenFont);
    if (content_.useColor) {
        QPalette p = palette();
        p.setColor(QPalette::Window, colorFromBgr(content_.color));
        setPalette(p);
        setAutoFillBackground(true);
    }

    auto* text = new QLabel(this);
    text->setObjectName("LOC:MENSAJE");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(alignment(content_.style.align));
    QFont textFont = font();
    if (content_.style.fontStyle != 0) textFont = styledFont(textFont, content_.style.fontStyle);
    text->setFont(textFont);
    text->setText(displayed(content_.text));

    auto* noAskAgain = new QCheckBox(this);
    noAskAgain->setObjectName("LOC:NOASKAGAIN");
    noAskAgain->hide();

    const DialogUnits du = DialogUnits::of(font());
    BoxMetrics metrics;
    const QFontMetrics textMetrics(textFont);
    // The text font's line spacing in eighths of baseY, rounded up: spacing 15 with baseY 13 gives
    // 120 / 13, that is 10.
    metrics.lineHeight = ceilDiv(8 * textMetrics.lineSpacing(), du.baseY);
    for (const auto& line : content_.text.lines)
        metrics.drawnTextWidth = std::max(
            metrics.drawnTextWidth,
            ceilDiv(4 * textMetrics.horizontalAdvance(QString::fromStdString(line)), du.baseX));
    // Truncated, so the window is never given more units than the desktop holds: 1366 pixels less
    // 16, times 4, over baseX 7 gives 771.
    if (content_.desktopWidth > 0)
        metrics.maxWidth = std::max(0, content_.desktopWidth - kFrameAllowance) * 4 / du.baseX;
    QFont titleFont = font();
    titleFont.setBold(true);
    // Measured in a bold font with room added for the title bar's icon and buttons, so the caption
    // is not cut short.
    metrics.captionWidth =
        ceilDiv(4 * (QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarAllowance),
                du.baseX);
    const QString shown = displayed(content_.text);
    const Qt::Alignment align = alignment(content_.style.align);
    // Captures locals by reference; layoutMessage calls it only while they exist. The 1 << 20
    // height leaves the wrap unbounded downward, and the drawn height over the line spacing,
    // rounded up, is the line count.
    metrics.wrappedLines = [&](int width) {
        const QRect drawn = textMetrics.boundingRect(QRect(0, 0, du.x(width), 1 << 20),
                                                     int(align) | Qt::TextWordWrap, shown);
        return ceilDiv(drawn.height(), textMetrics.lineSpacing());
    };
    QLabel* icon = nullptr;
    if (content_.icon != Icon::None) {
        const int px = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon = new QLabel(this);
        icon->setObjectName("Icon");
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(standardIcon(content_.icon, *style()).pixmap(px, px));
        // Icon pixels in dialog units, rounded up as the other measurements are.
        metrics.iconWidth = ceilDiv(px * 4, du.baseX);
        metrics.iconHeight = ceilDiv(px * 8, du.baseY);
    }

    layout_ =
        layoutMessage(content_.text, content_.style.bold, content_.buttons.buttons.size(), metrics);
    text->setGeometry(du.rect(layout_.text));
    if (icon) icon->setGeometry(du.rect(layout_.icon));

    const auto& made = content_.buttons.buttons;
    for (size_t i = 0; i < made.size(); ++i) {
        auto* b = new QPushButton(QString::fromStdString(made[i].text), this);
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        b->setGeometry(du.rect(layout_.buttons[i]));
        b->installEventFilter(this);
        // `i` is captured by value so each button answers its own position.
        connect(b, &QPushButton::clicked, this, [this, i] { press(i); });
        buttons_.push_back(b);
    }
    if (content_.buttons.defaultIndex >= 0) {
        QPushButton* d = buttons_[static_cast<size_t>(content_.buttons.defaultIndex)];
        d->setDefault(true);
        d->setFocus();
    }
    if (content_.buttons.closeAfterSeconds > 0) {
        // The timer's context is the dialog, so it cannot fire after the box is gone; a box that
        // closes itself answers 0, not a button.
        QTimer::singleShot(content_.buttons.closeAfterSeconds * 1000, this, [this] {
            answeredByButton_ = false;
            done(0);
        });
    }
    // The size is fixed: the layout already fits the text, icon, buttons and caption.
    setFixedSize(du.x(layout_.width), du.y(layout_.height));
}

void NeatMessage::press(size_t index) {
    answeredByButton_ = true;
    done(answerOf(content_.buttons, index));
}

void NeatMessage::reject() {
    answeredByButton_ = false;
    done(0);
}

bool NeatMessage::handleKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        // Esc answers like the cancel button, and does nothing in a box without one.
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (content_.buttons.buttons[i].value == button::Cancel) {
                buttons_[i]->click();
                break;
            }
        // Returns true even without a cancel button, so Esc never reaches QDialog's own handling
        // and cannot reject the box.
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The arrow keys move focus between the controls instead of acting inside the button that
        // has it.
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    default:
        return false;
    }
}

bool NeatMessage::eventFilter(QObject* watched, QEvent* event) {
    // Buttons get key presses while focused; the filter takes them first and returns true to
    // consume those handleKey acts on.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void NeatMessage::keyPressEvent(QKeyEvent* event) {
    // Keys handleKey leaves alone still get QDialog's handling, such as Enter on the default
    // button.
    if (handleKey(event->key())) return;
    QDialog::keyPressEvent(event);
}

} // namespace saldora::message_box
