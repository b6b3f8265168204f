// Draws the pictures and icons the program names and writes them into the program folder:
//   make_assets <program-folder>
// Icons are small drawings with a glyph; the pictures are the login banner, the frame's tiled
// background, the backup reminder's picture, the support button's picture and the update check's
// notice picture, and the launcher's background and icons.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Draws the program's icons and pictures with QPainter and saves each under the file name the
// program opens, in the folder given as the only argument. The 32 pixel icons come from icon(),
// each a shaded rounded square with a glyph, from a few drawers of their own (arrow, calendar,
// vendor mark) and from one call to icon() with other colours. The larger pictures are drawn in
// memory and written as JPEG, BMP or ICO through QImage::save. The two GIFs go through writeGif,
// which encodes an indexed image itself with literal codes only. main sets the offscreen platform
// before QGuiApplication is built, keeps writing after a failure, and returns 1 if any file could
// not be written.
QImage icon(QColor colour, const QString& glyph, QColor ink = Qt::white) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(120));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(160), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    // Glyphs longer than two UTF-16 units get 9 points, so a word fits; "F5" has two and gets 15
    // points like the one-character glyphs.
    QFont f("DejaVu Sans", glyph.size() > 2 ? 9 : 15, QFont::Bold);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    return img;
}

// True gives a green triangle pointing right; false returns early with the boxed plus, before the
// triangle path is filled.
QImage arrowIcon(bool right) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (right) {
        path.moveTo(4, 3);
        path.lineTo(13, 8);
        path.lineTo(4, 13);
    } else { // a plus in a box: a menu with lines below it
        p.setPen(QPen(QColor(30, 80, 160), 1.2));
        p.setBrush(QColor(220, 235, 255));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        return img;
    }
    // Closing the path joins (4, 13) back to (4, 3), the triangle's left side.
    path.closeSubpath();
    p.fillPath(path, QColor(0, 120, 40));
    return img;
}

// A leaf of a wall calendar: a red band with two rings over a grid of days, one of them marked.
// The date buttons' icon adds a small arrow: the calendar opens from the button.
QImage calendarIcon(bool popup) {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The leaf spans x 3.5 to 28.5 and y 5.5 to 28.5; the red band and the day grid are placed
    // inside it.
    const QRectF leaf(3.5, 5.5, 25, 23);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(leaf, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(4, 6, 24, 6));
    p.setBrush(QColor(60, 60, 60));
    // The two rings start above the leaf (y 2.5) and end inside the red band, as if they held the
    // leaf.
    p.drawRoundedRect(QRectF(9, 2.5, 3, 6), 1.5, 1.5);
    p.drawRoundedRect(QRectF(20, 2.5, 3, 6), 1.5, 1.5);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Four columns 5.5 apart and three rows 4.5 apart: the last cell ends at x 27 and y
            // 26.5, inside the leaf.
            const QRectF cell(6.5 + col * 5.5, 14.5 + row * 4.5, 4, 3);
            // The marked day is the third cell of the middle row, at (17.5, 19), drawn in blue.
            const bool marked = row == 1 && col == 2;
            p.setBrush(marked ? QColor(0, 0, 255) : QColor(170, 170, 170));
            p.drawRect(cell);
        }
    if (popup) {
        QPainterPath arrow;
        // The popup arrow sits in the lower right corner, from (19, 24) to (31, 24) down to (25,
        // 31), over the leaf's edge, outlined in white to stand out from the grid.
        arrow.moveTo(19, 24);
        arrow.lineTo(31, 24);
        arrow.lineTo(25, 31);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(0, 120, 40));
        p.drawPath(arrow);
    }
    return img;
}

QImage banner() {
    QImage img(360, 110, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs corner to corner, so the banner darkens toward the top left.
    QLinearGradient g(0, 0, 360, 110);
    g.setColorAt(0, QColor(0, 60, 130));
    g.setColorAt(1, QColor(0, 140, 190));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    for (int x = -110; x < 360; x += 14)
        p.drawLine(x, 110, x + 110, 0);
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 30, QFont::Bold));
    p.drawText(QRect(0, 10, 360, 60), Qt::AlignCenter, "Saldora");
    p.setFont(QFont("DejaVu Sans", 10));
    p.drawText(QRect(0, 70, 360, 30), Qt::AlignCenter,
               QString::fromUtf8("Conta corrente de clientes e filiais"));
    return img;
}

// The company's logo at the top of every report: a square, printed just under an inch wide.
QImage logo() {
    // 240 pixels square, with two concentric circles and a bold "S" centred over them.
    QImage img(240, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 70, 140));
    p.drawEllipse(QRectF(12, 12, 216, 216));
    p.setBrush(QColor(0, 150, 200));
    p.drawEllipse(QRectF(40, 40, 160, 160));
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 88, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, "S");
    return img;
}

QImage background() {
    // A 200 pixel square tile; lines fall at 0, 20 ... 180 only, because the next tile's line at 0
    // takes the place of one at 200.
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(18, 70, 120));
    p.setPen(QColor(30, 90, 145));
    for (int i = 0; i < 200; i += 20) {
        p.drawLine(i, 0, i, 200);
        p.drawLine(0, i, 200, i);
    }
    return img;
}

// The themes' wallpapers: a wide picture each, shown filling the frame's workspace.
QImage themeWallpaper(QColor top, QColor bottom, QColor wave, int waves) {
    // 1600 by 1000 pixels, filled top to bottom with the gradient before the bands are laid over
    // it.
    QImage img(1600, 1000, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, img.height());
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(img.rect(), sky);
    // Soft bands across the lower half, each a little lighter than the last.
    for (int i = 0; i < waves; ++i) {
        QPainterPath band;
        // Band i starts at 55% of the height plus 9% per band: with three bands, at y 550, 640 and
        // 730.
        const double base = img.height() * (0.55 + 0.09 * i);
        band.moveTo(0, base);
        for (int x = 0; x <= img.width(); x += 40)
            band.lineTo(x, base + 28 * std::sin((x / 260.0) + i * 1.3));
        band.lineTo(img.width(), img.height());
        band.lineTo(0, img.height());
        band.closeSubpath();
        QColor c = wave;
        // The alpha grows 25 per band (70, 95, 120 for three), so the lower bands come out more
        // solid.
        c.setAlpha(70 + 25 * i);
        p.fillPath(band, c);
    }
    return img;
}

QImage sinking() {
    QImage img(120, 120, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Light sky colour, over which the hull, the mast and then the water are drawn in that order.
    p.fillRect(img.rect(), QColor(200, 225, 245));
    QPainterPath hull; // a boat going down by the bow
    hull.moveTo(20, 50);
    hull.lineTo(95, 78);
    hull.lineTo(80, 95);
    hull.lineTo(25, 70);
    hull.closeSubpath();
    p.fillPath(hull, QColor(150, 60, 40));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(50, 60, 58, 25);
    // The water is drawn after the hull and is mostly opaque (alpha 220), so it covers the hull's
    // lower part from y 82 down.
    p.fillRect(QRect(0, 82, 120, 38), QColor(20, 90, 160, 220));
    p.setPen(QPen(QColor(255, 255, 255), 2));
    for (int x = 0; x < 120; x += 20)
        p.drawArc(x, 78, 20, 10, 0, 180 * 16);
    return img;
}

QImage headset() {
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 90, 170), 4));
    // The headband: the top half of a 32 pixel circle, drawn with a 4 pixel pen.
    p.drawArc(8, 6, 32, 32, 0, 180 * 16);
    p.setBrush(QColor(0, 90, 170));
    p.drawRoundedRect(5, 20, 8, 14, 3, 3);
    p.drawRoundedRect(35, 20, 8, 14, 3, 3);
    p.setPen(QPen(QColor(0, 90, 170), 2));
    // The microphone boom, from the right ear pad toward the mouth.
    p.drawLine(39, 34, 30, 42);
    return img;
}

// The update check's notice: a document with a downward arrow over a globe's meridians.
QImage updates() {
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 90, 170), 2));
    p.setBrush(QColor(210, 230, 250));
    // The globe's outline, a narrow ellipse for a meridian and a line for the equator, drawn
    // before the arrow so that the arrow lies on top.
    p.drawEllipse(QRectF(4, 4, 40, 40));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(16, 4, 16, 40));
    p.drawLine(QPointF(4, 24), QPointF(44, 24));
    QPainterPath arrow;
    // The arrow is one closed polygon: a shaft from y 10 to 24 between x 19 and 29, then a head
    // widening to x 12 and 36 that ends at the point (24, 38).
    arrow.moveTo(19, 10);
    arrow.lineTo(29, 10);
    arrow.lineTo(29, 24);
    arrow.lineTo(36, 24);
    arrow.lineTo(24, 38);
    arrow.lineTo(12, 24);
    arrow.lineTo(19, 24);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0, 100, 40), 1.5));
    p.setBrush(QColor(40, 170, 70));
    p.drawPath(arrow);
    return img;
}

// The launcher's background, as large as its window (800 x 520): a deep blue evening gradient,
// the program's name and line at the top of the button column, soft waves across the foot and a
// faint ledger ruling, so that the buttons and the white announcement area stand out on it.
QImage launcherBackground() {
    const int w = 800, h = 520;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient axis runs from the top left to a point 35% across the bottom, which tilts the
    // colour bands.
    QLinearGradient sky(0, 0, w * 0.35, h);
    sky.setColorAt(0, QColor(12, 52, 96));
    sky.setColorAt(0.6, QColor(20, 84, 140));
    sky.setColorAt(1, QColor(10, 40, 78));
    p.fillRect(img.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1)); // the ledger's ruling
    // A faint rule every 18 pixels starting at y 12, the lines of a ledger page.
    for (int y = 12; y < h; y += 18)
        p.drawLine(0, y, w, y);
    p.setPen(QPen(QColor(255, 120, 110, 30), 1));
    // A faint red vertical line at x 242, like a ledger's margin; the name, the line and the
    // caption drawn below all end left of it.
    p.drawLine(242, 0, 242, h);
    for (int i = 0; i < 3; ++i) { // waves across the foot
        QPainterPath wave;
        // Wave i starts at 400, 434 and 468 from the top; each is a cubic curve to the right edge
        // closed along the bottom, its alpha growing 10 per wave.
        const double base = h - 120 + i * 34;
        wave.moveTo(0, base);
        wave.cubicTo(w * 0.3, base - 70 + i * 14, w * 0.6, base + 60 - i * 10, w, base - 30);
        wave.lineTo(w, h);
        wave.lineTo(0, h);
        wave.closeSubpath();
        p.fillPath(wave, QColor(60 + i * 20, 150 + i * 20, 210, 26 + i * 10));
    }
    // The mark: two rising bars and a coin, as on a balance that grows.
    p.setPen(Qt::NoPen);
    // The coin first, then three bars of the background's colour over it, each taller than the
    // last (20, 30 and 38 pixels) with their bottoms at y 72.
    p.setBrush(QColor(255, 206, 84));
    p.drawEllipse(QRectF(30, 28, 54, 54));
    p.setBrush(QColor(12, 52, 96));
    p.drawRoundedRect(QRectF(44, 52, 8, 20), 2, 2);
    p.drawRoundedRect(QRectF(56, 42, 8, 30), 2, 2);
    p.drawRoundedRect(QRectF(68, 34, 6, 38), 2, 2);
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 24, QFont::Bold));
    p.drawText(QRect(94, 30, 150, 40), Qt::AlignLeft | Qt::AlignVCenter, "Saldora");
    p.setPen(QColor(190, 215, 240));
    p.setFont(QFont("DejaVu Sans", 9));
    p.drawText(QRect(96, 66, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, "Conta corrente");
    p.setPen(QPen(QColor(255, 206, 84), 2));
    // A gold line under the name, from x 30 to 224, that separates the mark from the caption
    // below.
    p.drawLine(30, 104, 224, 104);
    p.setPen(QColor(220, 232, 245));
    p.setFont(QFont("DejaVu Sans", 9, QFont::Normal, true));
    p.drawText(QRect(30, 112, 200, 36), Qt::AlignLeft | Qt::TextWordWrap,
               QString::fromUtf8("Clientes, filiais e saldos do dia"));
    return img;
}

// The vendor's mark: a "V" of two strokes in a gold ring.
QImage vendorIcon() {
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 150, 30), 2));
    p.setBrush(QColor(12, 52, 96));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    // Round caps and joins make the "V" stroke's ends and point rounded.
    p.setPen(QPen(QColor(255, 206, 84), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath v;
    v.moveTo(9, 9);
    v.lineTo(16, 23);
    v.lineTo(23, 9);
    p.drawPath(v);
    return img;
}

// GIF 87a with a 256-colour palette and plain codes: a clear code every 254 codes keeps the code
// width at 9 bits, so no dictionary is ever needed.
bool writeGif(const QImage& source, const QString& path) {
    // Threshold dithering maps each pixel to a palette index; the resulting table can hold fewer
    // than 256 colours.
    QImage img = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QVector<QRgb> colours = img.colorTable();
    // Resizing pads the palette with zero entries (black) to exactly 256, the size the screen
    // descriptor announces.
    colours.resize(256);
    std::vector<unsigned char> out = {'G', 'I', 'F', '8', '7', 'a'};
    auto word = [&](int v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    // GIF stores sizes as little-endian 16-bit words, which the lambda above writes low byte
    // first.
    word(img.width());
    word(img.height());
    out.push_back(0xF7); // global palette of 256 colours
    // Background colour index 0 and no aspect ratio.
    out.push_back(0);
    out.push_back(0);
    for (QRgb c : colours) {
        out.push_back(qRed(c));
        out.push_back(qGreen(c));
        out.push_back(qBlue(c));
    }
    out.push_back(','); // image descriptor
    // The image starts at (0, 0) and is the whole screen; the 0 after the size means no local
    // palette and no interlacing.
    word(0);
    word(0);
    word(img.width());
    word(img.height());
    out.push_back(0);
    out.push_back(8); // minimum code size
    std::vector<unsigned char> data;
    unsigned bits = 0, nbits = 0;
    // Codes are packed least significant bit first into a running bit buffer, and each whole byte
    // is moved out as soon as eight bits are available.
    auto putCode = [&](unsigned code) {
        bits |= code << nbits;
        nbits += 9;
        while (nbits >= 8) {
            data.push_back(bits & 0xFF);
            bits >>= 8;
            nbits -= 8;
        }
    };
    const unsigned clear = 256, end = 257;
    int sinceClear = 0;
    // The stream opens with a clear code, so the decoder starts from a fresh table.
    putCode(clear);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Each pixel is sent as its literal palette index; no code ever stands for a run of
            // pixels.
            putCode(img.pixelIndex(x, y));
            // After 254 literals the decoder's table has grown to just under 512 entries, where it
            // would widen codes to 10 bits, so a clear resets it; this is what keeps every code at
            // 9 bits.
            if (++sinceClear == 254) {
                putCode(clear);
                sinceClear = 0;
            }
        }
    putCode(end);
    // Flushes the last, partial byte, with its unused high bits left zero.
    if (nbits) data.push_back(bits & 0xFF);
    // The data goes out in sub-blocks of at most 255 bytes, each prefixed with its length: 600
    // bytes become blocks of 255, 255 and 90.
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(static_cast<unsigned char>(n));
        out.insert(out.end(), data.begin() + i, data.begin() + i + n);
    }
    // A zero-length block ends the image data, and ';' ends the file.
    out.push_back(0);
    out.push_back(';');
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Succeeds only when every byte was written; an open failure returns false before anything is
    // written.
    return f.write(reinterpret_cast<const char*>(out.data()), out.size()) ==
           static_cast<qint64>(out.size());
}

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built so that drawing text and fonts needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is built, so arguments the application object consumes
    // are not counted; anything other than exactly one folder gives exit code 2.
    if (argc != 2) {
        std::fprintf(stderr, "uso: make_assets <pasta-do-programa>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the program folder, and any folders above it, when missing.
    folder.mkpath(".");
    struct Icon {
        const char* name;
        QColor colour;
        const char* glyph;
    };
    // Each entry becomes icon(colour, glyph) saved as an ICO file under its name; several names
    // share a colour and glyph.
    const Icon icons[] = {
        {"kvelt.ico", QColor(0, 90, 170), "S"},       {"saldora.ico", QColor(0, 120, 80), "S"},
        {"ok.ico", QColor(0, 140, 60), "✓"},          {"cancela.ico", QColor(190, 30, 30), "✗"},
        {"Ajuda.ico", QColor(30, 90, 200), "?"},      {"Users.ico", QColor(120, 70, 160), "☺"},
        {"EditCut.ico", QColor(90, 90, 90), "✂"},     {"EditCopy.ico", QColor(90, 90, 90), "⎘"},
        {"EditPaste.ico", QColor(90, 90, 90), "▤"},   {"print1.ico", QColor(60, 60, 60), "⎙"},
        {"ABOUT.ICO", QColor(0, 120, 170), "i"},      {"exitsign.ico", QColor(170, 40, 40), "⏻"},
        {"menu_tree_1.ico", QColor(0, 90, 170), "≡"}, {"este.ico", QColor(0, 140, 60), "F5"},
        {"inclui.ico", QColor(0, 110, 190), "+"},     {"altera.ico", QColor(200, 140, 0), "✎"},
        {"exclui.ico", QColor(190, 30, 30), "−"},     {"saida.ico", QColor(110, 110, 110), "⏏"},
        {"calculadora.ico", QColor(70, 70, 90), "="}, {"temas.ico", QColor(150, 60, 140), "◐"},
        {"agenda.ico", QColor(180, 100, 20), "▦"},    {"fontes.ico", QColor(60, 60, 140), "A"},
        {"acesso.ico", QColor(0, 120, 120), "☰"},     {"setup.ico", QColor(90, 90, 90), "⚙"},
        {"CRDFLE12.ICO", QColor(0, 110, 190), "+"},   {"ERASE02.ICO", QColor(200, 140, 0), "✎"},
        {"TRASH01.ICO", QColor(190, 30, 30), "✕"},    {"DOORWAY.ICO", QColor(110, 110, 110), "⏏"},
    };
    bool ok = true;
    // &= keeps the loop going after a failed save, so every other file is still written and ok
    // records any failure.
    for (const auto& i : icons)
        ok &= icon(i.colour, QString::fromUtf8(i.glyph)).save(folder.filePath(i.name), "ICO");
    ok &= arrowIcon(false).save(folder.filePath("menu_mais_1.ico"), "ICO");
    ok &= arrowIcon(true).save(folder.filePath("seta_direita_1.ico"), "ICO");
    ok &= calendarIcon(false).save(folder.filePath("DATE.ICO"), "ICO");
    ok &= calendarIcon(true).save(folder.filePath("DATEPOP.ICO"), "ICO");
    ok &= banner().save(folder.filePath("Login.jpg"), "JPG", 90);
    ok &= background().save(folder.filePath("TelaDeFundo.jpg"), "JPG", 90);
    ok &= logo().save(folder.filePath("LOGO.BMP"), "BMP");
    ok &= sinking().save(folder.filePath("afundar.jpg"), "JPG", 90);
    ok &= launcherBackground().save(folder.filePath("Fundo_menu.jpg"), "JPG", 92);
    ok &= vendorIcon().save(folder.filePath("Vexa_logo.ico"), "ICO");
    ok &= icon(QColor(12, 52, 96), "S", QColor(255, 206, 84))
              .save(folder.filePath("menu_kvelt.ico"), "ICO");
    // Both folders are siblings of the program folder, so the given path needs a parent folder.
    QDir images(folder.filePath("../IMAGENS"));
    images.mkpath(".");
    ok &= writeGif(headset(), images.filePath("suporte.gif"));
    // Unlike suporte.gif, this GIF goes into the program folder itself.
    ok &= writeGif(updates(), folder.filePath("Atualizacoes.gif"));
    QDir styles(folder.filePath("../ESTILOS"));
    styles.mkpath(".");
    ok &= themeWallpaper(QColor(120, 180, 230), QColor(20, 70, 130), QColor(30, 110, 180), 3)
              .save(styles.filePath("oceano.jpg"), "JPG", 88);
    ok &= themeWallpaper(QColor(58, 62, 70), QColor(22, 24, 28), QColor(217, 146, 46), 2)
              .save(styles.filePath("grafite.jpg"), "JPG", 88);
    ok &= themeWallpaper(QColor(200, 225, 180), QColor(60, 110, 50), QColor(40, 90, 35), 3)
              .save(styles.filePath("floresta.jpg"), "JPG", 88);
    if (!ok) std::fprintf(stderr, "make_assets: não foi possível gravar todas as figuras\n");
    return ok ? 0 : 1;
}
