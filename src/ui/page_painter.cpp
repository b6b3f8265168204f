/*
 * Paints a report page with a QPainter. Every item is drawn in page units of a thousandth of an
 * inch, scaled to the device's dots per inch. Text, lines, boxes and images are told apart by
 * their variant type. Pictures are loaded by name from one folder and kept for later pages.
 */
#include "ui/page_painter.h"

#include "data/file_names.h"
#include "messages/qt_text.h"
#include "reports/font_metrics.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace saldora::ui {
namespace {

QColor colourOf(report::Colour c) {
    return QColor(c.r, c.g, c.b);
}

QFont fontOf(const report::Font& f) {
    QFont font(QString::fromStdString(f.family));
    // In thousandths of an inch: a point is 1000/72 of them.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * 1000.0 / 72.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

PagePainter::PagePainter(std::string pictureFolder) : pictureFolder_(std::move(pictureFolder)) {}

// Loads each name once. A picture that fails to load is kept as a null image and is not tried
// again. An empty folder means the current one.
const QImage& PagePainter::picture(const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        const std::string path =
            file_names::resolveIn(pictureFolder_.empty() ? "." : pictureFolder_, name);
        it = pictures_.emplace(name, QImage(QString::fromStdString(path))).first;
    }
    return it->second;
}

void PagePainter::paint(QPainter& painter, const report::Page& page, double dotsPerInch) {
    // The painter's state is saved here and restored at the end, so the caller gets its transform
    // and settings back.
    painter.save();
    // E.g. at 300 dpi the factor is 0.3, so 1000 units become 300 device pixels, one inch.
    painter.scale(dotsPerInch / 1000.0, dotsPerInch / 1000.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const report::Item& item : page.items) {
        if (const auto* t = std::get_if<report::Text>(&item)) {
            painter.setFont(fontOf(t->font));
            painter.setPen(colourOf(t->colour));
            // Placed by the shared metrics, as the files place it.
            painter.drawText(QPointF(report::textLeft(*t), t->y + report::textAscent(t->font)),
                             shown(t->text));
        } else if (const auto* l = std::get_if<report::Line>(&item)) {
            // Lines are at least one unit thick.
            painter.setPen(QPen(colourOf(l->colour), std::max(1, l->thickness)));
            painter.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
        } else if (const auto* b = std::get_if<report::Box>(&item)) {
            // A thickness of zero or less draws no outline.
            painter.setPen(b->thickness > 0 ? QPen(colourOf(b->colour), b->thickness)
                                            : QPen(Qt::NoPen));
            painter.setBrush(b->filled ? QBrush(colourOf(b->fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(QRectF(b->x, b->y, b->width, b->height));
            painter.setBrush(Qt::NoBrush);
        } else if (const auto* i = std::get_if<report::Image>(&item)) {
            const QImage& image = picture(i->file);
            // A picture that could not be loaded leaves its place empty.
            if (!image.isNull()) painter.drawImage(QRectF(i->x, i->y, i->width, i->height), image);
        }
    }
    painter.restore();
}

} // namespace saldora::ui
