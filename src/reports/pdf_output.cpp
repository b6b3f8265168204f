// The PDF output: one content stream per page, deflated; text in the standard fonts with
// WinAnsiEncoding, so the records' Windows-1252 bytes go into the strings as they are and the
// text stays searchable and extractable; each font carries the widths the layout was measured
// with, so right-aligned figures end where the report put them in every viewer.
#include "reports/font_metrics.h"
#include "reports/output_file.h"
#include "reports/report_output.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <zlib.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saldora::report {

namespace {

const char* const kBaseFonts[] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
};

// Fast deflate: the page streams are mostly text, which compresses well even so, and a statement
// runs to tens of thousands of pages.
constexpr int kDeflateLevel = 1;

int fontIndex(const Font& font) {
    return static_cast<int>(faceOf(font.family)) * 4 + (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
}

void integer(std::string& out, long v) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

// A number given in thousandths, written without trailing zeros.
void decimal(std::string& out, long v) {
    if (v < 0) out += '-', v = -v;
    integer(out, v / 1000);
    long frac = v % 1000;
    if (frac) {
        char buf[4] = {'.', static_cast<char>('0' + frac / 100),
                       static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
        int n = 4;
        while (buf[n - 1] == '0')
            --n;
        out.append(buf, n);
    }
}

// A colour's three components from 0 to 1, each with up to three decimals.
void colour(std::string& out, Colour c) {
    for (uint8_t v : {c.r, c.g, c.b}) {
        long thousandths = (v * 1000 + 127) / 255;
        if (thousandths == 1000) {
            out += "1 ";
            continue;
        }
        if (thousandths == 0) {
            out += "0 ";
            continue;
        }
        char buf[5] = {'.', static_cast<char>('0' + thousandths / 100),
                       static_cast<char>('0' + thousandths / 10 % 10),
                       static_cast<char>('0' + thousandths % 10)};
        int n = 4;
        while (buf[n - 1] == '0')
            --n;
        out.append(buf, n);
        out += ' ';
    }
}

// A PDF literal string of cp1252 bytes.
void literal(std::string& out, std::string_view text) {
    out += '(';
    for (unsigned char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += ')';
}

// A document property: UTF-16 with its byte-order mark, in hexadecimal.
std::string property(const std::string& utf8) {
    std::string out = "<FEFF";
    for (char16_t u :
         QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(u));
        out += buf;
    }
    return out + ">";
}

// Deflates streams one after another with one compressor, reset between streams (setting one up
// costs more than a page's text takes to compress), into a buffer of its own that only grows.
class Deflater {
  public:
    Deflater() { ready_ = deflateInit(&z_, kDeflateLevel) == Z_OK; }
    ~Deflater() {
        if (ready_) deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // `in` deflated, valid until the next call; nothing when the compressor fails.
    std::optional<std::string_view> operator()(std::string_view in) {
        if (!ready_ || deflateReset(&z_) != Z_OK) return std::nullopt;
        const size_t bound = deflateBound(&z_, static_cast<uLong>(in.size()));
        if (out_.size() < bound) out_.resize(bound);
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z_.avail_in = static_cast<uInt>(in.size());
        z_.next_out = reinterpret_cast<Bytef*>(out_.data());
        z_.avail_out = static_cast<uInt>(out_.size());
        if (::deflate(&z_, Z_FINISH) != Z_STREAM_END) return std::nullopt;
        return std::string_view(out_.data(), z_.total_out);
    }

  private:
    z_stream z_{};
    bool ready_ = false;
    std::string out_;
};

class PdfWriter {
  public:
    PdfWriter(PageSize sheet, const OutputOptions& options) : sheet_(sheet), options_(options) {}

    Status write(const PageStore& pages, const std::string& path) {
        if (Status s = file_.open(path); !s) return s;
        file_.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        // 1 catalog, 2 page tree, 3 resources, 4 properties; the rest in order of use.
        offsets_.assign(5, 0);
        std::vector<int> kids;
        for (int i = 0; pages.waitForPage(i); ++i) {
            auto page = pages.page(i);
            if (!page) return page.error();
            if (!writePage(*page, kids)) return Error{0, "Falha ao comprimir a página do PDF."};
        }
        begin(1);
        file_.write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
        begin(2);
        std::string tree = "<< /Type /Pages /Count " + std::to_string(kids.size()) + " /Kids [";
        for (size_t i = 0; i < kids.size(); ++i) {
            tree += (i % 16 == 0) ? "\n" : " ";
            tree += std::to_string(kids[i]) + " 0 R";
        }
        file_.write(tree + "\n] >>\nendobj\n");
        writeResources();
        begin(4);
        file_.write("<< /Title " + property(options_.title) + " /Subject " +
                    property(options_.subject) + " /Author " + property(options_.author) +
                    " /Producer (Saldora) /CreationDate (D:" +
                    QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString() +
                    ") >>\nendobj\n");
        writeTrailer();
        return file_.finish();
    }

  private:
    int allocate() {
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size() - 1);
    }
    void begin(int object) {
        offsets_[object] = file_.position();
        file_.write(std::to_string(object) + " 0 obj\n");
    }
    void stream(int object, const std::string& dictionary, std::string_view data) {
        begin(object);
        file_.write("<< " + dictionary + " /Length " + std::to_string(data.size()) +
                    " >>\nstream\n");
        file_.write(data);
        file_.write("\nendstream\nendobj\n");
    }

    bool writePage(const Page& page, std::vector<int>& kids) {
        // The page is drawn in its own thousandths of an inch: whole numbers, shorter to write
        // and to compress than points with decimals.
        content_ = "0.072 0 0 0.072 0 0 cm\n";
        state_ = {};
        for (const Item& item : page.items)
            std::visit([&](const auto& i) { draw(i); }, item);
        auto packed = deflate_(content_);
        if (!packed) return false;
        int contents = allocate(), pageObject = allocate();
        stream(contents, "/Filter /FlateDecode", *packed);
        begin(pageObject);
        std::string dict = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        decimal(dict, sheet_.width * 72L), dict += ' ', decimal(dict, sheet_.height * 72L);
        dict += "] /Resources 3 0 R /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n";
        file_.write(dict);
        kids.push_back(pageObject);
        return true;
    }

    // Page coordinates: from the top-left to PDF's bottom-left origin.
    void point(long x, long y) {
        integer(content_, x), content_ += ' ', integer(content_, sheet_.height - y), content_ += ' ';
    }
    void fillColour(Colour c) {
        if (state_.hasFill && state_.fill == c) return;
        colour(content_, c), content_ += "rg\n";
        state_.fill = c, state_.hasFill = true;
    }
    void strokeColour(Colour c, int thickness) {
        if (!state_.hasStroke || !(state_.stroke == c)) {
            colour(content_, c), content_ += "RG\n";
            state_.stroke = c, state_.hasStroke = true;
        }
        if (state_.thickness != thickness) {
            integer(content_, thickness), content_ += " w\n";
            state_.thickness = thickness;
        }
    }

    // Texts follow each other in one text object, which graphics end.
    void beginText() {
        if (state_.inText) return;
        content_ += "BT\n";
        state_.inText = true;
        state_.lineX = 0, state_.lineY = sheet_.height; // PDF's origin, in page coordinates
    }
    // The font chosen (Tf) outlives the text object: it belongs to the graphics state.
    void endText() {
        if (state_.inText) content_ += "ET\n";
        state_.inText = false;
    }

    void draw(const Text& t) {
        if (t.text.empty()) return;
        int f = fontIndex(t.font);
        usedFonts_[f] = true;
        beginText();
        fillColour(t.colour);
        if (state_.font != f || state_.points != t.font.points) {
            content_ += "/F";
            integer(content_, f);
            content_ += ' ';
            decimal(content_, (t.font.points * 1000000L + 36) / 72); // points in page units
            content_ += " Tf\n";
            state_.font = f, state_.points = t.font.points;
        }
        int left = textLeft(t), baseline = t.y + textAscent(t.font);
        // Each text moves from where the previous one started (Td): only the step is written,
        // most often along the same line.
        integer(content_, left - state_.lineX), content_ += ' ';
        integer(content_, state_.lineY - baseline), content_ += " Td ";
        state_.lineX = left, state_.lineY = baseline;
        literal(content_, t.text);
        content_ += " Tj\n";
        if (t.font.underline) {
            endText();
            int thickness = std::max(1, t.font.points * 1000 / 72 / 16);
            strokeColour(t.colour, thickness);
            int under = baseline + thickness * 2;
            point(left, under), content_ += "m ";
            point(left + textWidth(t.text, t.font), under), content_ += "l S\n";
        }
    }
    void draw(const Line& l) {
        endText();
        strokeColour(l.colour, l.thickness);
        point(l.x1, l.y1), content_ += "m ", point(l.x2, l.y2), content_ += "l S\n";
    }
    void draw(const Box& b) {
        endText();
        if (b.filled) fillColour(b.fill);
        if (b.thickness > 0) strokeColour(b.colour, b.thickness);
        point(b.x, b.y + b.height);
        integer(content_, b.width), content_ += ' ', integer(content_, b.height);
        content_ += b.filled ? (b.thickness > 0 ? " re B\n" : " re f\n") : " re S\n";
    }
    void draw(const Image& i) {
        int object = image(i.file);
        if (!object) return;
        endText();
        content_ += "q ";
        integer(content_, i.width), content_ += " 0 0 ", integer(content_, i.height), content_ += ' ';
        point(i.x, i.y + i.height);
        content_ += "cm /Im" + std::to_string(object) + " Do Q\n";
    }

    // The image object of picture `name`, written at its first use; 0 when it cannot be read.
    int image(const std::string& name) {
        auto found = images_.find(name);
        if (found != images_.end()) return found->second;
        int& object = images_[name];
        std::string path = picturePath(options_, name);
        if (path.empty()) return object = 0;
        QImage picture(QString::fromStdString(path));
        if (picture.isNull()) return object = 0;
        bool alpha = picture.hasAlphaChannel();
        picture = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        std::string rgb, mask;
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* row = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x) {
                const uchar* px = row + x * (alpha ? 4 : 3);
                rgb.append(reinterpret_cast<const char*>(px), 3);
                if (alpha) mask += static_cast<char>(px[3]);
            }
        }
        std::string size = " /Width " + std::to_string(picture.width()) + " /Height " +
                           std::to_string(picture.height()) + " /BitsPerComponent 8";
        int maskObject = 0;
        if (alpha) {
            auto packed = deflate_(mask);
            if (!packed) return object = 0;
            maskObject = allocate();
            stream(maskObject,
                   "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray /Filter /FlateDecode" +
                       size,
                   *packed);
        }
        auto packed = deflate_(rgb);
        if (!packed) return object = 0;
        object = allocate();
        stream(object,
               "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB /Filter /FlateDecode" + size +
                   (maskObject ? " /SMask " + std::to_string(maskObject) + " 0 R" : ""),
               *packed);
        return object;
    }

    void writeResources() {
        std::string fonts;
        for (int f = 0; f < 12; ++f) {
            if (!usedFonts_[f]) continue;
            int object = allocate();
            begin(object);
            std::string dict = "<< /Type /Font /Subtype /Type1 /BaseFont /" +
                               std::string(kBaseFonts[f]) +
                               " /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 255 /Widths [";
            const FontMetrics& m = metrics(static_cast<Face>(f / 4), f & 1, f & 2);
            for (int c = 32; c < 256; ++c)
                dict += (c % 16 ? " " : "\n") + std::to_string(m.widths[c]);
            file_.write(dict + "] >>\nendobj\n");
            fonts += " /F" + std::to_string(f) + ' ' + std::to_string(object) + " 0 R";
        }
        std::string pictures;
        for (const auto& [name, object] : images_)
            if (object)
                pictures += " /Im" + std::to_string(object) + ' ' + std::to_string(object) + " 0 R";
        begin(3);
        file_.write("<< /ProcSet [/PDF /Text /ImageC] /Font <<" + fonts + " >> /XObject <<" +
                    pictures + " >> >>\nendobj\n");
    }

    void writeTrailer() {
        uint64_t xref = file_.position();
        std::string table =
            "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
        char entry[24];
        for (size_t i = 1; i < offsets_.size(); ++i) {
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                          static_cast<unsigned long long>(offsets_[i]));
            table += entry;
            if (table.size() > (1 << 16)) file_.write(table), table.clear();
        }
        file_.write(table);
        file_.write("trailer\n<< /Size " + std::to_string(offsets_.size()) +
                    " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) +
                    "\n%%EOF\n");
    }

    struct State {
        Colour fill, stroke;
        bool hasFill = false, hasStroke = false, inText = false;
        int thickness = -1, font = -1, points = 0;
        long lineX = 0, lineY = 0; // where the text object's current line starts
    };

    PageSize sheet_;
    const OutputOptions& options_;
    OutputFile file_;
    std::vector<uint64_t> offsets_;
    std::array<bool, 12> usedFonts_{};
    std::map<std::string, int> images_;
    std::string content_;
    Deflater deflate_;
    State state_;
};

} // namespace

Status writePdf(const PageStore& pages, PageSize sheet, const std::string& path,
                const OutputOptions& options) {
    PdfWriter writer(sheet, options);
    return writer.write(pages, path);
}

} // namespace saldora::report
