// The HTML output: one file per page, each item placed on a sheet of the paper's size as on
// paper (text as text, lines and boxes in a drawing beneath it, pictures as images), with the
// navigation between pages above the sheet.
#include "data/text.h"
#include "reports/font_metrics.h"
#include "reports/output_file.h"
#include "reports/report_output.h"

#include <QImage>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace saldora::report {

namespace {

namespace fs = std::filesystem;

// Indexed by Face, so the order must stay Sans, Serif, Mono. Each entry lists the Windows name,
// then the Liberation match, then the PDF standard font.
const char* const kFamilies[] = {
    "Arial,'Liberation Sans',Helvetica,sans-serif",
    "'Times New Roman','Liberation Serif',Times,serif",
    "'Courier New','Liberation Mono',Courier,monospace",
};

// Thousandths of an inch as CSS inches.
std::string in(long v) {
    // The sign is written apart from the digits, so -500 gives "-0.500in"; dividing v itself would
    // lose the sign of values under one inch.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%ld.%03ldin", v < 0 ? "-" : "", std::labs(v) / 1000,
                  std::labs(v) % 1000);
    return buf;
}

std::string css(Colour c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

std::string escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Works byte by byte, so multi-byte UTF-8 sequences pass through unchanged. The result is
    // usable both as element text and inside double-quoted attributes.
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

class HtmlWriter {
  public:
    HtmlWriter(PageSize sheet, const OutputOptions& options, const std::string& path)
        : sheet_(sheet), options_(options), first_(path) {
        // Page 1 is written to `path` itself. Later pages go into "_Files" beside it and pictures
        // into "_Images", all named from the path's stem and extension.
        fs::path p(path);
        folder_ = p.parent_path();
        stem_ = p.stem().string();
        extension_ = p.extension().string();
    }

    Status write(const PageStore& pages) {
        std::error_code ec;
        for (const char* sub : {"_Files", "_Images"}) {
            // Both folders are made before any page is written; create_directories also succeeds
            // when they already exist.
            fs::create_directories(folder_ / sub, ec);
            if (ec)
                return Error{0, "Não foi possível criar a pasta \"" + (folder_ / sub).string() +
                                    "\": " + ec.message()};
        }
        // Every page links to the last one: the whole report first.
        const int count = pages.waitForAll();
        // The store counts pages from 0, while files and links count from 1. The first page that
        // fails stops the run, and pages already written stay on disk.
        for (int i = 0; i < count; ++i) {
            auto page = pages.page(i);
            if (!page) return page.error();
            if (Status s = writePage(*page, i + 1, count); !s) return s;
        }
        return {};
    }

  private:
    // Page `n`'s file name, as a link from a page in the top folder or in "_Files".
    std::string link(int n, bool fromFiles) const {
        // Example: for stem "Fechamento" and extension ".html", page 1 is "Fechamento.html" and
        // page 3 is "Fechamento_3.html". Every page but the first lives in "_Files", so links
        // between those pages are bare names, and links to page 1 climb with "../".
        std::string name =
            n == 1 ? stem_ + extension_ : stem_ + "_" + std::to_string(n) + extension_;
        if (n == 1) return fromFiles ? "../" + name : name;
        return fromFiles ? name : "_Files/" + name;
    }

    std::string navigation(int n, int count) const {
        // Only page 1 sits in the top folder, so every other page links from inside "_Files".
        bool inFiles = n > 1;
        auto go = [&](int target, const char* label) {
            // The current page and any target outside the range 1 to count show as plain spans
            // instead of links, as "Anterior" does on page 1.
            if (target == n || target < 1 || target > count)
                return std::string("<span>") + label + "</span>";
            return "<a href=\"" + escaped(link(target, inFiles)) + "\">" + label + "</a>";
        };
        // The page box's script builds the same file names as link does. top and files play the
        // part of fromFiles for the two cases in which it lands on page 1 or on another page.
        std::string top = inFiles ? "../" : "";
        std::string files = inFiles ? "" : "_Files/";
        return "<nav>" + go(1, "Primeira") + go(n - 1, "Anterior") + go(n + 1, "Próxima") +
               go(count, "Última") +
               "<label>Selec. Pág.: <input id=\"pg\" type=\"number\" min=\"1\" max=\"" +
               std::to_string(count) + "\" value=\"" + std::to_string(n) +
               "\"></label><button type=\"button\" onclick=\"var "
               "n=parseInt(document.getElementById('pg').value,10);"
               "if(n>=1&&n<=" +
               std::to_string(count) + ")location.href=n==1?'" + top + escaped(stem_ + extension_) +
               "':'" + files + escaped(stem_) + "_'+n+'" + escaped(extension_) +
               "';\">Carrega Página</button><span>Página " + std::to_string(n) + " de " +
               std::to_string(count) + "</span></nav>\n";
    }

    Status writePage(const Page& page, int n, int count) {
        std::string texts, drawing, pictures;
        // Items are gathered into three strings so the sheet stacks them in layers: the SVG
        // drawing first, then pictures over it, then texts on top.
        for (const Item& item : page.items) {
            if (auto* t = std::get_if<Text>(&item)) {
                if (t->text.empty()) continue;
                Face face = faceOf(t->font.family);
                const FontMetrics& m = metrics(t->font);
                texts += "<div style=\"top:" + in(t->y);
                // Right-aligned text is anchored by its right edge, measured from the sheet's
                // right side, so the browser's own font widths place it. Left and centred texts
                // are anchored by their left edge.
                if (t->width > 0 && t->align == Align::Right)
                    texts += ";right:" + in(sheet_.width - t->x - t->width);
                else
                    texts += ";left:" + in(t->x);
                if (t->width > 0 && t->align == Align::Center)
                    texts += ";width:" + in(t->width) + ";text-align:center";
                char size[64];
                // The line height is the same ascent plus descent used by the other outputs; the
                // defaults 905 + 212 give 1.117em.
                std::snprintf(size, sizeof size, ";font-size:%dpt;line-height:%.3fem",
                              t->font.points, (m.ascent + m.descent) / 1000.0);
                texts += size;
                texts += ";font-family:" + std::string(kFamilies[static_cast<int>(face)]);
                if (t->font.bold) texts += ";font-weight:bold";
                if (t->font.italic) texts += ";font-style:italic";
                if (t->font.underline) texts += ";text-decoration:underline";
                // Black is the page's default colour, so a colour is written only when it differs.
                if (!(t->colour == kBlack)) texts += ";color:" + css(t->colour);
                texts += "\">" + escaped(cp1252::toUtf8(t->text)) + "</div>\n";
            } else if (auto* l = std::get_if<Line>(&item)) {
                // Lines and boxes are already in thousandths of an inch, the units of the SVG
                // viewBox, so their coordinates are written without conversion.
                drawing += "<line x1=\"" + std::to_string(l->x1) + "\" y1=\"" +
                           std::to_string(l->y1) + "\" x2=\"" + std::to_string(l->x2) + "\" y2=\"" +
                           std::to_string(l->y2) + "\" stroke=\"" + css(l->colour) +
                           "\" stroke-width=\"" + std::to_string(l->thickness) + "\"/>\n";
            } else if (auto* b = std::get_if<Box>(&item)) {
                // A box without thickness gets no outline, and an unfilled box gets no fill.
                drawing += "<rect x=\"" + std::to_string(b->x) + "\" y=\"" + std::to_string(b->y) +
                           "\" width=\"" + std::to_string(b->width) + "\" height=\"" +
                           std::to_string(b->height) + "\" fill=\"" +
                           (b->filled ? css(b->fill) : std::string("none")) + "\" stroke=\"" +
                           (b->thickness > 0 ? css(b->colour) : std::string("none")) +
                           "\" stroke-width=\"" + std::to_string(b->thickness) + "\"/>\n";
            } else if (auto* i = std::get_if<Image>(&item)) {
                std::string file = picture(i->file);
                if (file.empty()) continue;
                // Pages after the first sit one folder down, hence the "../" before "_Images".
                pictures += "<img alt=\"\" src=\"" + std::string(n > 1 ? "../" : "") + "_Images/" +
                            escaped(file) + "\" style=\"left:" + in(i->x) + ";top:" + in(i->y) +
                            ";width:" + in(i->width) + ";height:" + in(i->height) + "\">\n";
            }
        }
        std::string title = escaped(options_.title) + " - Página " + std::to_string(n);
        std::string html =
            "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            title +
            "</title>\n<style>\n"
            "body{margin:0;background:#808080;font-family:Arial,'Liberation Sans',sans-serif}\n"
            "nav{padding:6px 10px;background:#d4d0c8;font-size:10pt}\n"
            "nav a,nav span,nav label,nav button{margin-right:12px}\n"
            "nav input{width:6em}\n"
            ".sheet{position:relative;overflow:hidden;background:#fff;margin:12px auto;"
            "box-shadow:2px 2px 6px #404040;width:" +
            in(sheet_.width) + ";height:" + in(sheet_.height) +
            "}\n.sheet div,.sheet img,.sheet svg{position:absolute;margin:0;white-space:pre}\n"
            ".sheet svg{left:0;top:0}\n</style>\n</head>\n<body>\n" +
            navigation(n, count) + "<div class=\"sheet\">\n<svg width=\"" + in(sheet_.width) +
            "\" height=\"" + in(sheet_.height) + "\" viewBox=\"0 0 " +
            std::to_string(sheet_.width) + " " + std::to_string(sheet_.height) +
            "\" stroke-linecap=\"square\">\n" + drawing + "</svg>\n" + pictures + texts +
            "</div>\n</body>\n</html>\n";
        // Page 1 uses the path as given; the other pages go under "_Files" by the name that link
        // gives them.
        std::string path = n == 1 ? first_ : (folder_ / "_Files" / link(n, true)).string();
        OutputFile file;
        if (Status s = file.open(path); !s) return s;
        file.write(html);
        return file.finish();
    }

    // The file in "_Images" of picture `name`, written at its first use as PNG; blank when the
    // picture cannot be read.
    std::string picture(const std::string& name) {
        // Every result is cached by name, a blank one included, so each picture is read and
        // converted at most once and a failure is not retried.
        auto found = pictures_.find(name);
        if (found != pictures_.end()) return found->second;
        std::string& file = pictures_[name];
        std::string path = picturePath(options_, name);
        if (path.empty()) return file;
        QImage image(QString::fromStdString(path));
        if (image.isNull()) return file;
        std::string candidate = fs::path(name).stem().string() + ".png";
        // The name is stored only after the save succeeds, so a failed write leaves the picture
        // blank and its image tags are skipped.
        if (image.save(QString::fromStdString((folder_ / "_Images" / candidate).string()), "PNG"))
            file = candidate;
        return file;
    }

    PageSize sheet_;
    const OutputOptions& options_;
    std::string first_;
    fs::path folder_;
    std::string stem_, extension_;
    std::map<std::string, std::string> pictures_;
};

} // namespace

Status writeHtml(const PageStore& pages, PageSize sheet, const std::string& path,
                 const OutputOptions& options) {
    // The writer keeps a reference to options, so it must not outlive this call.
    HtmlWriter writer(sheet, options, path);
    return writer.write(pages);
}

} // namespace saldora::report
