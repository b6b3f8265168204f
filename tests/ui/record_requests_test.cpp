// The register's writes when they fail: the warnings, and what each answer does. Another station
// holds the file's write lock and lets go when the user is asked to try again.
#include "data/files.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "ui/record_requests.h"

#include <gtest/gtest.h>

using namespace saldora;
using files::Tabmov1;
using saldora::testing::ScriptedMessages;
using saldora::testing::TempFolder;

namespace {

// One account record "001 Vendas" in a tabmov1 file in a temp folder; `other` opens the same file
// a second time to stand for another station.
struct Accounts {
    TempFolder dir;
    ScriptedMessages box;
    DataFile tabmov1{files::layouts::tabmov1()};
    std::unique_ptr<store::Database> other; // the other station
    store::Record stored;

    Accounts() {
        tabmov1.setLocation(dir.path());
        OpenDataFile(tabmov1);
        Tabmov1 t;
        t.codmov = "001";
        t.descricao = "Vendas";
        stored = *toRecord(t);
        EXPECT_TRUE(tabmov1.db().add(stored).ok());
        other = std::move(*store::Database::open(tabmov1.path(), files::layouts::tabmov1()));
    }
    ~Accounts() {
        // Releases any lock the other station still holds before the file is closed.
        other->rollback();
        CloseDataFile(tabmov1);
    }
    // The other station holds the write lock until a retry question is shown.
    void holdLockUntilAsked() {
        // The other station's open transaction holds the write lock, so this station's writes fail
        // until it rolls back.
        ASSERT_TRUE(other->begin().ok());
        // Only the retry question releases the lock, so answering Yes makes the retry succeed,
        // while the earlier warnings still see the file locked.
        box.onShow = [this](const Message& m) {
            if (m.text.find("tentar gravar outra vez") != std::string::npos) other->rollback();
        };
    }
    std::string description() {
        // Reads the record at the stored position from file, not from any buffer.
        return fromRecord<Tabmov1>(*tabmov1.db().get(Tabmov1::table(), stored.position)).descricao;
    }
    // Captions of the messages shown so far, in order.
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& m : box.shown) out.push_back(m.caption);
        return out;
    }
};

// Copies the record through Tabmov1, changing only the description.
store::Record renamed(const store::Record& r, const char* name) {
    Tabmov1 t = fromRecord<Tabmov1>(r);
    t.descricao = name;
    return *toRecord(t);
}

} // namespace

// A fresh Accounts per case, so each starts from "Vendas" and an unlocked file.
TEST(RecordRequests, AChangeThatCannotBeWrittenFollowsTheAnswerToTheRetryQuestion) {
    const struct {
        int answer;
        ui::SaveOutcome outcome;
        const char* stored; // the description on file afterwards
    } cases[] = {
        {button::Yes, ui::SaveOutcome::Completed, "Receitas"},
        {button::No, ui::SaveOutcome::Closed, "Vendas"},
        {button::Cancel, ui::SaveOutcome::Stay, "Vendas"},
    };
    for (const auto& c : cases) {
        Accounts a;
        a.holdLockUntilAsked();
        // Queued in order: Ok for the first warning, then the answer to the retry question.
        a.box.answer(button::Ok); // the transaction's warning
        a.box.answer(c.answer);
        store::Record buffer = renamed(a.stored, "Receitas");
        EXPECT_EQ(ui::saveRecord(a.tabmov1, ui::Request::Change, buffer, a.stored, {}), c.outcome)
            << c.answer;
        // The transaction warning comes first, then the update warning with the retry question,
        // whatever the answer.
        EXPECT_EQ(a.captions(), (std::vector<std::string>{"Erro de Composição de Transação",
                                                          "Erro de Atualização de Registro"}));
        EXPECT_EQ(a.description(), c.stored) << c.answer;
    }
}

TEST(RecordRequests, OtherChangeOutcomes) {
    Accounts a;
    // Nothing changed: nothing written, nothing asked.
    store::Record same = a.stored;
    EXPECT_EQ(ui::saveRecord(a.tabmov1, ui::Request::Change, same, a.stored, {}),
              ui::SaveOutcome::Completed);
    EXPECT_TRUE(a.box.shown.empty());

    // Another station's change meanwhile: the form shows the stored version.
    store::Record theirs = renamed(a.stored, "Deles");
    // Written by the other station outside a transaction, so it lands at once.
    ASSERT_TRUE(a.other->put(theirs).ok());
    store::Record buffer = renamed(a.stored, "Meu");
    EXPECT_EQ(ui::saveRecord(a.tabmov1, ui::Request::Change, buffer, a.stored, {}),
              ui::SaveOutcome::ShowStored);
    // ShowStored puts the other station's version into the buffer.
    EXPECT_EQ(fromRecord<Tabmov1>(buffer).descricao, "Deles");
    EXPECT_EQ(a.description(), "Deles");

    // An insert that cannot be written stays in the form after warning 14; a duplicate code
    // names the key.
    a.box.shown.clear();
    // Locked again; an insert shows only its warning, with no retry question, so the lock is still
    // held afterwards and is released by hand below.
    a.holdLockUntilAsked();
    Tabmov1 t;
    t.codmov = "002";
    t.descricao = "Compras";
    store::Record added = *toRecord(t);
    EXPECT_EQ(ui::saveRecord(a.tabmov1, ui::Request::Insert, added, added, {}),
              ui::SaveOutcome::Stay);
    EXPECT_EQ(a.captions(), std::vector<std::string>{"Erro de Inclusão de Registro"});
    a.other->rollback();
    a.box.shown.clear();
    t.codmov = "001";
    store::Record duplicate = *toRecord(t);
    // Maps the key's name to the label the duplicate warning should show.
    auto describe = [](const std::string& key) { return key == "TAB1:KEY_TABMOV" ? "Código" : key; };
    EXPECT_EQ(ui::saveRecord(a.tabmov1, ui::Request::Insert, duplicate, duplicate, describe),
              ui::SaveOutcome::Stay);
    ASSERT_EQ(a.box.shown.size(), 1u);
    EXPECT_NE(a.box.shown[0].text.find("Código"), std::string::npos) << a.box.shown[0].text;
    // Neither insert added a record.
    EXPECT_EQ(*a.tabmov1.db().count(Tabmov1::table()), 1);
}

TEST(RecordRequests, ADeleteIsConfirmedAndRetriedAsTheUserAnswers) {
    const struct {
        // Answers are queued in the order the messages appear.
        std::vector<int> answers; // confirmation, then (when locked) warning, retry question
        bool locked, deleted;
    } cases[] = {
        {{button::Cancel}, false, false},
        {{button::Ok}, false, true},
        {{button::Ok, button::Ok, button::Yes}, true, true},
        {{button::Ok, button::Ok, button::No}, true, false},
    };
    for (const auto& c : cases) {
        Accounts a;
        if (c.locked) a.holdLockUntilAsked();
        for (int answer : c.answers) a.box.answer(answer);
        EXPECT_EQ(ui::confirmAndDelete(a.tabmov1, a.stored), c.deleted);
        // Releases the lock in case a No left it held, before the count is read.
        a.other->rollback();
        EXPECT_EQ(*a.tabmov1.db().count(Tabmov1::table()), c.deleted ? 0 : 1);
        // Each queued answer was used by exactly one message.
        EXPECT_EQ(a.box.shown.size(), c.answers.size());
    }
}
