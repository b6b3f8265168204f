/*
 * Prints either the branch/client listing or the accounts listing, chosen by kind_, from Cadfil1
 * or Tabmov1 read in description-key order. A run calls open to fetch the first record and then
 * calls step repeatedly. Each step prints the held record as a detail band and reads the next one,
 * so current_ is always the record not yet printed. finish ends the report, and the writer calls
 * pageHeader back for each new page.
 */
#include "reports/listings.h"

#include "data/files.h"
#include "data/text.h"

namespace saldora::report {

using files::Cadfil1;
using files::Tabmov1;

Listing::Listing(Kind kind, store::Database& file, RunInfo run, PageStore& pages, PageSize sheet)
    : kind_(kind), file_(file), run_(std::move(run)),
      writer_(pages, sheet, Margins{}, [this](int page) { return pageHeader(page); }) {}

Listing::~Listing() = default;

const char* Listing::jobTitle() const {
    return kind_ == Kind::Filiais ? "RelatorioFiliais" : "RelatorioContas";
}

std::string Listing::pdfName() const {
    return std::string(jobTitle()) + ".PDF";
}

OutputOptions Listing::outputOptions() const { return OutputOptions::forJob(jobTitle()); }

Result<int64_t> Listing::total() {
    // Counts the whole table, not the records read, to give the progress total.
    return file_.count(kind_ == Kind::Filiais ? Cadfil1::table() : Tabmov1::table());
}

Result<bool> Listing::open() {
    const store::Table& t = kind_ == Kind::Filiais ? Cadfil1::table() : Tabmov1::table();
    view_ = std::make_unique<store::Cursor>(
        file_, t, *t.key(kind_ == Kind::Filiais ? "FIL1:KEY_DESCRICAO" : "TAB1:KEY_DESCRICAO"));
    view_->seekFirst();
    auto r = view_->next();
    if (!r) return r.error();
    current_ = std::move(*r);
    // read_ counts the records fetched, including the one held but not yet printed.
    if (current_) ++read_;
    return current_.has_value();
}

Result<bool> Listing::step(int records) {
    for (int i = 0; i < records && current_; ++i) {
        writer_.print(detail(*current_));
        auto r = view_->next();
        // On a read error the held record is dropped, so any later step prints nothing more and
        // returns false.
        if (!r) {
            current_.reset();
            return r.error();
        }
        current_ = std::move(*r);
        if (current_) ++read_;
    }
    return current_.has_value();
}

void Listing::finish() {
    writer_.endReport();
}

Band Listing::pageHeader(int pageNumber) const {
    Band b = reportPageHeader(run_, pageNumber);
    if (kind_ == Kind::Filiais) {
        b.items.push_back(text(2958, 313, "FILIAIS/CLIENTES"));
    } else {
        b.items.push_back(text(3198, 375, "CONTAS"));
        b.items.push_back(text(2792, 1125, "DB/CR"));
    }
    b.items.push_back(text(52, 1125,
                           "C\xF3"
                           "digo"));
    b.items.push_back(text(865, 1125, "Descri\xE7\xE3o"));
    return b;
}

Band Listing::detail(const store::Record& r) {
    Band b;
    auto field = [](const std::string& value, size_t width) { return fixed::fit(value, width); };
    auto within = [](Text t, int width) {
        t.width = width;
        return t;
    };
    if (kind_ == Kind::Filiais) {
        const Cadfil1 c = fromRecord<Cadfil1>(r);
        const Font small = arial(8);
        b.height = 990;
        b.items.push_back(rightAligned(31, 31 + 1156, -31, field(c.codfil, 15), arial(9, true)));
        b.items.push_back(within(text(1313, -31, field(c.descricao, 30), arial(9, true)), 2219));
        b.items.push_back(text(635, 167, "Endere\xE7o", arial(9, true), Colour{0, 0, 255}));
        b.items.push_back(within(text(635, 313, field(c.endereco, 50), small), 3188));
        b.items.push_back(within(text(3833, 313, field(c.numero, 5), small), 365));
        b.items.push_back(within(text(635, 448, field(c.cidade, 30), small), 1906));
        b.items.push_back(within(text(2656, 448, field(c.uf, 2), small), 177));
        b.items.push_back(text(635, 583, field(c.bairro, 30), small));
        b.items.push_back(text(2948, 594, field(c.cep, 8), small));
        b.items.push_back(within(text(635, 719, field(c.email, 50), small), 3156));
        b.items.push_back(within(text(635, 854, field(c.telefones, 50), small), 3156));
        return b;
    }
    const Tabmov1 a = fromRecord<Tabmov1>(r);
    const std::string kind(fixed::clip(a.crdb));
    // dbCr_ and its colour are members, so any crdb other than "-" or "+" leaves the values set by
    // the last account read. Before any such account they are blank.
    if (kind == "-") {
        dbCr_ = "DB";
        dbCrColour_ = Colour{255, 0, 0};
    } else if (kind == "+") {
        dbCr_ = "CR";
        dbCrColour_ = Colour{0, 0, 255};
    }
    const Font bold = arial(9, true);
    b.height = 125;
    // Right-aligned at x in the code's own width.
    b.items.push_back(rightAligned(31, 31 + 300, -31, field(a.codmov, 3), bold));
    b.items.push_back(within(text(635, -31, field(a.descricao, 25), bold), 1885));
    b.items.push_back(within(text(2927, -31, dbCr_, bold, dbCrColour_), 188));
    return b;
}

} // namespace saldora::report
