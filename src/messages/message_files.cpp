/*
 * Records one answer of a message box text in two store files: the text gets its number in the
 * messages file, found or newly added, and then that number's counter for the user is raised or
 * created in the counter file. recordMessage converts and clips the text, opens each file
 * (creating it when missing) and runs the two steps in that order, since the counter needs the
 * number. Each step commits its own transaction, so a failure in the second leaves the text
 * numbered but not counted. Any store error is returned at once.
 */
#include "messages/message_files.h"

#include "data/file_names.h"
#include "data/files.h"
#include "data/text.h"

namespace saldora::message_box {
namespace {

using store::Cursor;
using store::Database;

Result<std::unique_ptr<Database>> openFile(const std::string& path,
                                           const store::FileLayout& layout) {
    return Database::open(path, layout, Database::Create::IfMissing);
}

// The number of the text, adding it when it is not there yet.
Result<int32_t> messageNumber(Database& db, const std::string& text) {
    const store::Table& table = files::Messages::table();
    store::Transaction transaction(db);
    if (!transaction.status()) return transaction.status().error();

    // The seek may land on a later, different text, or on nothing when the text sorts after every
    // record, so the found record is compared before its number is reused.
    Cursor byText(db, table, *table.key("NMF:XMESSAGE"));
    byText.seekAtOrAfter({text});
    auto found = byText.next();
    if (!found) return found.error();
    if (*found) {
        auto known = fromRecord<files::Messages>(**found);
        if (cp1252::compareNoCase(known.message, text) == 0) return known.messageid;
    }

    Cursor byNumber(db, table, *table.key("NMF:XMESSAGEID"));
    // Stepping back from the end of the number key gives the highest number: with 41 there, the
    // new text gets 42; an empty file gives none, so numbering starts at 1.
    byNumber.seekLast();
    auto last = byNumber.previous();
    if (!last) return last.error();
    files::Messages added;
    added.messageid = *last ? fromRecord<files::Messages>(**last).messageid + 1 : 1;
    added.message = text;
    auto record = toRecord(added);
    if (!record) return record.error();
    if (Status s = db.add(*record); !s) return s.error();
    if (Status s = transaction.commit(); !s) return s.error();
    return added.messageid;
}

Status countAnswer(Database& db, int32_t user, int32_t number) {
    const store::Table& table = files::MesContr::table();
    store::Transaction transaction(db);
    if (!transaction.status()) return transaction.status();

    // The seek finds the first record at or after this user and number, which may belong to
    // another pair; only a record matching both is this pair's counter.
    Cursor byUser(db, table, *table.key("NMC:XUSERID_MESSAGEID"));
    byUser.seekAtOrAfter({int64_t{user}, int64_t{number}});
    auto found = byUser.next();
    if (!found) return found.error();
    files::MesContr counter;
    if (*found) counter = fromRecord<files::MesContr>(**found);
    const bool known = *found && counter.userid == user && counter.messageid == number;
    if (known) {
        ++counter.ranking;
    } else {
        // Cleared so that no field read from another pair's record is carried into the new
        // counter.
        counter = files::MesContr{};
        counter.userid = user;
        counter.messageid = number;
        counter.ranking = 1;
    }
    auto record = toRecord(counter);
    if (!record) return record.error();
    // An existing counter is replaced with put; a new pair is added.
    if (Status s = known ? db.put(*record) : db.add(*record); !s) return s;
    return transaction.commit();
}

} // namespace

MessageFilePaths messageFilesIn(std::string_view folder, std::string_view messagesName,
                                std::string_view mesContrName) {
    auto in = [&](std::string_view name) {
        return file_names::resolveIn(folder, store::withDefaultExtension(std::string(name)));
    };
    return {in(messagesName), in(mesContrName)};
}

Status recordMessage(const MessageFilePaths& paths, std::string_view text, int32_t user) {
    // The box may have shown any character; what the file cannot hold is kept replaced.
    const std::string stored = fixed::fit(cp1252::fromUtf8Replacing(text), 200);

    // The messages file comes first because the counter is keyed by the number it gives.
    auto messages = openFile(paths.messages, files::layouts::messages());
    if (!messages) return messages.error();
    auto number = messageNumber(**messages, stored);
    if (!number) return number.error();

    auto mesContr = openFile(paths.mesContr, files::layouts::mesContr());
    if (!mesContr) return mesContr.error();
    return countAnswer(**mesContr, user, *number);
}

} // namespace saldora::message_box
