/*
 * Reads and writes the help store: help items found by application, window and control, and each
 * item's cached card, stored as one QuickHelpFile record per card item under the item's idnumber.
 * parseHelpTexts turns hand-written UTF-8 texts into HelpText values. putText writes those values,
 * adding a numbered item when the control has none and marking its card stale. Every write runs in
 * a store transaction. removeCache opens none of its own and runs inside those of remove and
 * cacheCard, so an item and its card records change together. toCached and fromCached convert card
 * items to and from their stored form.
 */
#include "ui/help_book.h"

#include "data/file_names.h"
#include "data/text.h"

namespace saldora::ui::help {
namespace {

using store::Cursor;

// The font name and the text are fitted to the record's 20 and 200 characters by fixed::fit.
files::QuickHelpFile toCached(int32_t id, const CardItem& item) {
    files::QuickHelpFile q;
    q.idnumber = id;
    q.fontname = fixed::fit(item.font.font, 20);
    q.fontcolor = item.font.color;
    q.fontstyle = item.font.style;
    q.fontsize = item.font.size;
    q.xpos = item.x;
    q.ypos = item.y;
    q.width = item.width;
    q.height = item.height;
    q.createtype = static_cast<int16_t>(item.kind);
    q.color = item.color;
    q.fill = item.fill;
    q.center = item.center ? 1 : 0;
    q.helptext = fixed::fit(item.text, 200);
    return q;
}

CardItem fromCached(const files::QuickHelpFile& q) {
    CardItem item;
    // Any stored type other than Box is read back as a text item.
    item.kind =
        q.createtype == static_cast<int16_t>(ItemKind::Box) ? ItemKind::Box : ItemKind::Text;
    item.font = TextStyle{q.fontname, q.fontsize, q.fontcolor, q.fontstyle};
    item.x = q.xpos;
    item.y = q.ypos;
    item.width = q.width;
    item.height = q.height;
    item.color = q.color;
    item.fill = q.fill;
    item.center = q.center != 0;
    item.text = q.helptext;
    return item;
}

// Trailing CR, blanks and tabs are removed, but only blanks and tabs are removed in front: "  [Cad
// Nome]\r" becomes "[Cad Nome]".
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

} // namespace

Result<std::vector<HelpText>> parseHelpTexts(std::string_view utf8) {
    std::vector<HelpText> texts;
    std::vector<std::string> lines; // of the text being read
    // Appends the gathered lines, with trailing blank ones dropped, to the last text opened,
    // joining them with CR LF.
    auto close = [&] {
        while (!lines.empty() && trimmed(lines.back()).empty())
            lines.pop_back();
        if (texts.empty()) return;
        std::string& text = texts.back().text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\r\n" : "") + lines[i];
        lines.clear();
    };
    // Counts every line, notes and blanks included, so errors name the line as it stands in the
    // file.
    int number = 0;
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view line = utf8.substr(start, end - start);
        // A final line without '\n' ends at the input's end; a trailing '\n' adds no empty line.
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto where = [&](const std::string& what) {
            return Error{0, "Linha " + std::to_string(number) + ": " + what};
        };
        // Tested on the raw line, so an indented '#' is read as text, not as a note.
        if (line.starts_with('#')) continue;
        const std::string_view bare = trimmed(line);
        // A header needs something between the brackets and is split at the first blank: "[Cad
        // Nome]" gives window "Cad" and control "Nome", and "[Cad  Nome Completo]" gives control
        // "Nome Completo".
        if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') {
            const std::string_view names = trimmed(bare.substr(1, bare.size() - 2));
            const size_t blank = names.find(' ');
            if (blank == std::string_view::npos)
                return where("informe a janela e o controle: [Janela Controle]");
            // The previous text is finished before the new one is pushed, because close() writes
            // into texts.back().
            close();
            texts.push_back({{std::string(names.substr(0, blank)),
                              std::string(trimmed(names.substr(blank + 1)))},
                             {}});
            continue;
        }
        // Blank lines may come before the first header; any other text there is an error.
        if (texts.empty()) {
            if (bare.empty()) continue;
            return where("o texto deve vir depois de [Janela Controle]");
        }
        auto text = cp1252::fromUtf8(line);
        if (!text) return where(text.error().text);
        // Blank lines are kept only after a text line has started, so leading blanks vanish; the
        // line itself is kept untrimmed, with its indentation. For example, "[Cad Nome]", "",
        // "Digite o nome.", "" gives the text "Digite o nome.".
        if (!lines.empty() || !bare.empty()) lines.push_back(*text);
    }
    close();
    return texts;
}

Result<std::unique_ptr<HelpBook>> HelpBook::open(const std::string& path) {
    auto db =
        store::Database::open(path, files::layouts::helpFile(), store::Database::Create::IfMissing);
    if (!db) return db.error();
    return std::unique_ptr<HelpBook>(new HelpBook(std::move(*db)));
}

std::string HelpBook::defaultPath() {
    return file_names::resolveIn(".", FileName);
}

Result<std::optional<files::HelpFile>> HelpBook::find(const HelpKey& key) {
    const store::Table& table = files::HelpFile::table();
    Cursor cursor(*db_, table, *table.key("L_HLP:KEYHELP"));
    // The seek lands on the first record at or after the key, which may belong to another control,
    // so the names are compared again, case-insensitively. No record, or a different control,
    // gives an empty result.
    cursor.seekAtOrAfter({key.application, key.procedure, key.control});
    auto found = cursor.next();
    if (!found) return found.error();
    if (!*found) return std::optional<files::HelpFile>();
    auto item = fromRecord<files::HelpFile>(**found);
    const bool same = cp1252::compareNoCase(item.applicationname, key.application) == 0 &&
                      cp1252::compareNoCase(item.procedurename, key.procedure) == 0 &&
                      cp1252::compareNoCase(item.controlname, key.control) == 0;
    if (!same) return std::optional<files::HelpFile>();
    return std::optional<files::HelpFile>(std::move(item));
}

Result<files::HelpFile> HelpBook::add(const HelpKey& key) {
    const store::Table& table = files::HelpFile::table();
    store::Transaction transaction(*db_);
    if (!transaction.status()) return transaction.status().error();
    Cursor byNumber(*db_, table, *table.key("L_HLP:KEYIDNUMBER"));
    byNumber.seekLast();
    // From the end of the number index, previous() yields the highest idnumber: 41 gives the new
    // item 42, and an empty file gives 1.
    auto last = byNumber.previous();
    if (!last) return last.error();
    files::HelpFile item;
    item.idnumber = *last ? fromRecord<files::HelpFile>(**last).idnumber + 1 : 1;
    item.applicationname = key.application;
    item.procedurename = key.procedure;
    item.controlname = key.control;
    item.quickhelp = cache_state::Stale;
    auto record = toRecord(item);
    if (!record) return record.error();
    // The number is read and the item is added in one transaction, which is committed before the
    // item is returned.
    if (Status s = db_->add(*record); !s) return s.error();
    if (Status s = transaction.commit(); !s) return s.error();
    // Position and version are taken from the record as it stands after the add.
    item.position = record->position;
    item.version = record->version;
    return item;
}

Status HelpBook::store(files::HelpFile& item) {
    auto record = toRecord(item);
    if (!record) return record.error();
    store::Transaction transaction(*db_);
    if (!transaction.status()) return transaction.status();
    if (Status s = db_->put(*record); !s) return s;
    if (Status s = transaction.commit(); !s) return s;
    // The item's version is updated only after the commit succeeds.
    item.version = record->version;
    return Status::success();
}

Status HelpBook::putText(const HelpText& text) {
    auto found = find(text.key);
    if (!found) return found.error();
    files::HelpFile item;
    if (*found) {
        // An existing item keeps its number; a missing one is first added, in its own transaction,
        // and then stored with the text.
        item = **found;
    } else {
        auto added = add(text.key);
        if (!added) return added.error();
        item = *added;
    }
    item.helptext = text.text;
    item.quickhelp = cache_state::Stale;
    return store(item);
}

Status HelpBook::removeCache(int32_t id) {
    const store::Table& table = files::QuickHelpFile::table();
    Cursor cursor(*db_, table, *table.key("L_QCK:KEYIDNUMBER"));
    cursor.seekAtOrAfter({int64_t{id}});
    std::vector<store::Record> old;
    // The walk starts at the id's first cache record and stops at the first record of another id
    // or at the end; removal waits until the walk is done.
    for (;;) {
        auto next = cursor.next();
        if (!next) return next.error();
        if (!*next || fromRecord<files::QuickHelpFile>(**next).idnumber != id) break;
        old.push_back(std::move(**next));
    }
    for (const store::Record& r : old)
        if (Status s = db_->remove(r); !s) return s;
    return Status::success();
}

Status HelpBook::remove(const files::HelpFile& item) {
    auto record = toRecord(item);
    if (!record) return record.error();
    store::Transaction transaction(*db_);
    if (!transaction.status()) return transaction.status();
    // Cache records are removed before the item, both inside this one transaction.
    if (Status s = removeCache(item.idnumber); !s) return s;
    if (Status s = db_->remove(*record); !s) return s;
    return transaction.commit();
}

Result<std::vector<CardItem>> HelpBook::cachedCard(int32_t id) {
    const store::Table& table = files::QuickHelpFile::table();
    Cursor cursor(*db_, table, *table.key("L_QCK:KEYIDNUMBER"));
    cursor.seekAtOrAfter({int64_t{id}});
    std::vector<CardItem> items;
    // Items come back in the index's order for that idnumber; an id with no cache gives an empty
    // list.
    for (;;) {
        auto next = cursor.next();
        if (!next) return next.error();
        if (!*next) break;
        auto cached = fromRecord<files::QuickHelpFile>(**next);
        if (cached.idnumber != id) break;
        items.push_back(fromCached(cached));
    }
    return items;
}

Status HelpBook::cacheCard(files::HelpFile& item, const std::vector<CardItem>& items,
                           const std::function<void()>& removed) {
    store::Transaction transaction(*db_);
    if (!transaction.status()) return transaction.status();
    if (Status s = removeCache(item.idnumber); !s) return s;
    // The removed callback runs after the old card is gone but before anything new is written,
    // still inside the transaction.
    if (removed) removed();
    for (const CardItem& cardItem : items) {
        auto record = toRecord(toCached(item.idnumber, cardItem));
        if (!record) return record.error();
        if (Status s = db_->add(*record); !s) return s;
    }
    // A copy is marked valid and written, and the caller's item changes only after the commit
    // succeeds, so on any failure it keeps its old state and version.
    files::HelpFile valid = item;
    valid.quickhelp = cache_state::Valid;
    auto record = toRecord(valid);
    if (!record) return record.error();
    if (Status s = db_->put(*record); !s) return s;
    if (Status s = transaction.commit(); !s) return s;
    item.quickhelp = cache_state::Valid;
    item.version = record->version;
    return Status::success();
}

} // namespace saldora::ui::help
