#include "ui/help_book.h"

#include "data/file_names.h"
#include "data/text.h"

namespace saldora::ui::help {
namespace {

using store::Cursor;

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

} // namespace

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
    if (Status s = db_->add(*record); !s) return s.error();
    if (Status s = transaction.commit(); !s) return s.error();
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
    item.version = record->version;
    return Status::success();
}

Status HelpBook::removeCache(int32_t id) {
    const store::Table& table = files::QuickHelpFile::table();
    Cursor cursor(*db_, table, *table.key("L_QCK:KEYIDNUMBER"));
    cursor.seekAtOrAfter({int64_t{id}});
    std::vector<store::Record> old;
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
    if (Status s = removeCache(item.idnumber); !s) return s;
    if (Status s = db_->remove(*record); !s) return s;
    return transaction.commit();
}

Result<std::vector<CardItem>> HelpBook::cachedCard(int32_t id) {
    const store::Table& table = files::QuickHelpFile::table();
    Cursor cursor(*db_, table, *table.key("L_QCK:KEYIDNUMBER"));
    cursor.seekAtOrAfter({int64_t{id}});
    std::vector<CardItem> items;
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

Status HelpBook::cacheCard(files::HelpFile& item, const std::vector<CardItem>& items) {
    store::Transaction transaction(*db_);
    if (!transaction.status()) return transaction.status();
    if (Status s = removeCache(item.idnumber); !s) return s;
    for (const CardItem& cardItem : items) {
        auto record = toRecord(toCached(item.idnumber, cardItem));
        if (!record) return record.error();
        if (Status s = db_->add(*record); !s) return s;
    }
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
