// The accounts and clients registers, driven through their windows offscreen.
#include "data/files.h"
#include "data/globals.h"
#include "data/text.h"
#include "screens/registers.h"
#include "support/child_process.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace saldora;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

struct Registers {
    WorkFolder cwd;
    ScriptedMessages box;
    DataFile tabmov1{files::layouts::tabmov1()},
        cadfil1{files::layouts::cadfil1()}; // outlive the windows
    QMdiArea area;

    // Tests check visibility and focus, so the area is sized and shown before it becomes the
    // workspace; setRegisterFiles then points the account and client screens at this fixture's two
    // files.
    Registers() {
        area.resize(1000, 800);
        area.show();
        ui::setWorkspace(&area);
        screens::setRegisterFiles(&tabmov1, &cadfil1);
    }
    // Every sub-window is closed and its close events are processed before the workspace is
    // cleared. Members are then destroyed in reverse order, so the area goes before the two
    // DataFiles it may still refer to.
    ~Registers() {
        for (auto* w : area.subWindowList())
            w->close();
        QApplication::processEvents();
        ui::setWorkspace(nullptr);
    }

    // Writes one account straight into the table, past the form and its checks. The file is opened
    // and closed around the add, so a screen opened later opens it on its own. The text is
    // converted from UTF-8 to cp1252 because that is how records hold their text.
    void addAccount(const char* code, const char* description, const char* kind) {
        files::Tabmov1 t;
        t.codmov = code;
        t.descricao = *cp1252::fromUtf8(description);
        t.crdb = kind;
        OpenDataFile(tabmov1);
        auto r = *toRecord(t);
        ASSERT_TRUE(tabmov1.db().add(r).ok());
        CloseDataFile(tabmov1);
    }
    // Same as addAccount for clients. The code is stored exactly as given, so a test can seed a
    // blank code that the form itself would refuse.
    void addClient(const char* code, const char* name) {
        files::Cadfil1 c;
        c.codfil = code;
        c.descricao = *cp1252::fromUtf8(name);
        OpenDataFile(cadfil1);
        auto r = *toRecord(c);
        ASSERT_TRUE(cadfil1.db().add(r).ok());
        CloseDataFile(cadfil1);
    }
    // Returns the text of one field of the highlighted record, converted back to UTF-8, or "-"
    // when nothing is highlighted. In these tests field 0 is the code and field 1 the description
    // or name.
    static std::string current(ui::RegisterBrowse* b, int field = 1) {
        auto r = b->list()->current();
        return r ? cp1252::toUtf8(r->text(field)) : "-";
    }
    // Reads only the rows of the list's current page, not the whole file.
    static std::vector<std::string> column(ui::RegisterBrowse* b, int field) {
        std::vector<std::string> out;
        for (const auto& r : b->list()->page())
            out.push_back(cp1252::toUtf8(r.text(field)));
        return out;
    }
};

} // namespace

// The duplicate check on the description ignores case, so "VENDAS" collides with the seeded
// "Vendas". The form stays open after the refusal, and a new description then goes through.
TEST(Accounts, InsertThroughTheFormRefusesADuplicateDescriptionInAnyCase) {
    Registers r;
    r.addAccount("001", "Vendas", "+");
    auto* browse = screens::pesquisaContas();
    browse->open();
    QApplication::processEvents();
    EXPECT_EQ(Registers::column(browse, 1), std::vector<std::string>{"Vendas"});

    browse->insert();
    auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Registo será incluido");
    form->entry("TAB1:CODMOV")->setText("002");
    form->entry("TAB1:DESCRICAO")->setText("VENDAS");
    form->findChild<QRadioButton*>("TAB1:CRDB:Radio2")->setChecked(true);
    // The key check runs inside click(), so the message is already recorded without processing
    // events.
    form->findChild<QPushButton*>("OK")->click();
    ASSERT_EQ(r.box.shown.size(), 1u);
    EXPECT_EQ(r.box.shown[0].caption, "Erro de Chave Duplicada");
    EXPECT_EQ(r.box.shown[0].text,
              "A inclusão deste registro cria uma entrada duplicada para a chave:Descrição");
    EXPECT_EQ(browse->openChildScreen(), form); // the form stays open

    form->entry("TAB1:DESCRICAO")->setText("Compras à vista");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(browse->openChildScreen(), nullptr);
    EXPECT_EQ(Registers::current(browse), "Compras à vista"); // positioned on the new record
    // Field 2 is the kind, and Radio2 stands for "-", matching the "+"/"-" kinds that addAccount
    // seeds.
    EXPECT_EQ(Registers::current(browse, 2), "-");
}

TEST(Accounts, AnUnchangedRecordIsNotWrittenAndADeleteAsksFirst) {
    Registers r;
    r.addAccount("001", "Vendas", "+");
    auto* browse = screens::pesquisaContas();
    browse->open();
    QApplication::processEvents();
    // The version is kept so that a write can be detected: pressing OK with no edits must leave it
    // unchanged.
    const int64_t version = browse->list()->current()->version;
    browse->change();
    auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Registro será alterado");
    EXPECT_EQ(form->entry("TAB1:CODMOV")->text(), "001");
    // Radio1 is checked because the seeded kind is "+".
    EXPECT_TRUE(form->findChild<QRadioButton*>("TAB1:CRDB:Radio1")->isChecked());
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(browse->list()->current()->version, version); // nothing written

    // The answer has to be set before remove(), which asks for confirmation inside the call.
    // Cancel keeps the record and Ok deletes it.
    r.box.answer(button::Cancel);
    browse->remove();
    EXPECT_EQ(r.box.shown.back().caption, "Confirmação de Exclusão");
    EXPECT_FALSE(browse->list()->isEmpty());
    r.box.answer(button::Ok);
    browse->remove();
    EXPECT_TRUE(browse->list()->isEmpty());
    // With the list empty, the change and delete buttons are disabled.
    EXPECT_FALSE(browse->findChild<QPushButton*>("Change:2")->isEnabled());
    EXPECT_FALSE(browse->findChild<QPushButton*>("Delete:2")->isEnabled());
}

// The description doubles as the code here. The first 'c' jumps to the first C account and the
// second moves to the next one. The third finds no further C and goes back to Caixa rather than on
// to Depósitos.
TEST(Accounts, TypingALetterTwiceWalksTheAccountsThatStartWithIt) {
    Registers r;
    for (const char* d : {"Aluguel", "Caixa", "Compras", "Depósitos"})
        r.addAccount(d, d, "+");
    auto* browse = screens::pesquisaContas();
    browse->open();
    QApplication::processEvents();
    browse->typed('c');
    EXPECT_EQ(Registers::current(browse), "Caixa");
    browse->typed('c');
    EXPECT_EQ(Registers::current(browse), "Compras");
    browse->typed('c'); // past the last C: back to the first at or after C
    EXPECT_EQ(Registers::current(browse), "Caixa");
}

// Ordered by name, the client with a blank code is listed like the others. Ordered by code, it is
// left out.
TEST(Clients, BlankCodesAreListedByNameOnlyAndTheLetterTabLocates) {
    Registers r;
    r.addClient("PADARIA", "Padaria Central");
    r.addClient("", "Mercado Sem Código");
    r.addClient("LOJA1", "Loja do Centro");
    r.addClient("ZE", "Zé das Couves");
    auto* browse = screens::pesquisaFiliais();
    browse->open();
    QApplication::processEvents();
    EXPECT_EQ(Registers::column(browse, 1),
              (std::vector<std::string>{"Loja do Centro", "Mercado Sem Código", "Padaria Central",
                                        "Zé das Couves"}));
    // The letter tab index counts from A, so 'M' - 'A' = 12 selects M and highlights the first
    // name starting with it.
    browse->chooseLetter('M' - 'A');
    EXPECT_EQ(Registers::current(browse), "Mercado Sem Código");
    browse->setCurrentTab(1); // by code: the blank code is left out
    QApplication::processEvents();
    EXPECT_EQ(Registers::column(browse, 0), (std::vector<std::string>{"LOJA1", "PADARIA", "ZE"}));
    // The detail panel follows the highlight.
    browse->list()->toFirst();
    // No city was seeded, so the detail label for the first record is empty.
    EXPECT_EQ(browse->findChild<QLabel*>("FIL1:CIDADE")->text(), "");
}

// Opened with the Select request, the browse hands back the chosen record through selected() once
// it finishes.
TEST(Clients, TheFormKeepsCodesInUpperCaseAndTheSelectRequestHandsTheRecordBack) {
    Registers r;
    r.addClient("ABC", "Cliente ABC");
    auto* browse = screens::pesquisaFiliais(ui::Request::Select);
    browse->open();
    QApplication::processEvents();
    browse->insert();
    auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    ASSERT_NE(form, nullptr);
    // The keys are typed in lower case, but the entry shows the code in upper case.
    QTest::keyClicks(form->entry("FIL1:CODFIL"), "novo1");
    EXPECT_EQ(form->entry("FIL1:CODFIL")->text(), "NOVO1");
    // "≥" has no cp1252 form, so the save is refused with a message quoting the character, and
    // nothing is written.
    form->entry("FIL1:DESCRICAO")->setText("Preço ≥ justo");
    form->findChild<QPushButton*>("OK")->click();
    ASSERT_FALSE(r.box.shown.empty());
    EXPECT_NE(r.box.shown.back().text.find("≥"), std::string::npos); // refused, nothing written
    form->entry("FIL1:DESCRICAO")->setText("Novo Cliente");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(Registers::current(browse, 0), "NOVO1");

    std::optional<store::Record> chosen;
    // The handler is connected before select() because finished is emitted during that call, and
    // selected() is read inside it.
    QObject::connect(browse, &ui::Screen::finished, [&](int) { chosen = browse->selected(); });
    browse->select();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->text(0), "NOVO1");
}

TEST(Clients, TheSecondStationToSaveGetsWarning38AndSeesTheFirstsValues) {
    Registers r;
    r.addClient("LOJA1", "Loja do Centro");
    auto* browse = screens::pesquisaFiliais();
    browse->open();
    QApplication::processEvents();
    browse->change();
    auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    ASSERT_NE(form, nullptr);
    // The record's position in the file identifies it to the worker process. The worker runs in
    // the same working folder and writes "Recife" into the city while this form is still open.
    const auto position = browse->list()->current()->position;

    // Another station changes the client meanwhile.
    auto [code, out] = saldora::testing::ChildProcess::run(
        {std::string(SALDORA_BINARY_DIR) + "/tests/store_worker", "set", ".", "CADFIL1",
         std::to_string(position), "FIL1:CIDADE", "Recife"});
    ASSERT_EQ(code, 0) << out;

    form->entry("FIL1:CIDADE")->setText("Olinda");
    // The save detects that the stored record changed since the form loaded it. It refuses with
    // one message and reloads the form with the stored values.
    form->findChild<QPushButton*>("OK")->click();
    ASSERT_EQ(r.box.shown.size(), 1u);
    EXPECT_EQ(r.box.shown[0].caption, "Registro Não Foi Atualizado");
    EXPECT_EQ(browse->openChildScreen(), form); // stays open with the stored version
    EXPECT_EQ(form->entry("FIL1:CIDADE")->text(), "Recife");
    // Redone on the stored version, the change goes through.
    form->entry("FIL1:CIDADE")->setText("Olinda");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(browse->openChildScreen(), nullptr);
    EXPECT_EQ(Registers::current(browse, files::Cadfil1::table().fieldIndex("FIL1:CIDADE")),
              "Olinda");
}

// The tab, the letter and the column widths are saved when the browse finishes and restored on the
// next open. Widths are compared in units, not pixels.
TEST(Accounts, TheTabTheLetterAndTheColumnWidthsSurviveAReopening) {
    Registers r;
    r.addAccount("001", "Vendas", "+");
    auto* browse = screens::pesquisaContas();
    browse->open();
    QApplication::processEvents();
    browse->setCurrentTab(1);
    browse->chooseLetter('M' - 'A');
    browse->list()->view()->setColumnWidth(1, 300);
    const int units = browse->list()->columnWidthsInUnits()[1];
    browse->finish(ui::result::Completed);
    QApplication::processEvents();

    auto* again = screens::pesquisaContas();
    again->open();
    QApplication::processEvents();
    EXPECT_EQ(again->currentTab(), 1);
    EXPECT_EQ(again->findChild<QTabBar*>("LocatorSheet")->currentIndex(), 'M' - 'A');
    EXPECT_EQ(again->list()->columnWidthsInUnits()[1], units);
    EXPECT_TRUE(again->findChild<QLineEdit*>("TAB1:CODMOV")->isVisible()); // the code tab's locator
}

TEST(Accounts, SaveAndMoveOnThroughTheToolbarCallsTheFormForTheNextRecord) {
    Registers r;
    for (const char* d : {"Aluguel", "Caixa", "Compras"})
        r.addAccount(d, d, "+");
    auto* browse = screens::pesquisaContas();
    browse->open();
    QApplication::processEvents();
    // Both the browse and the form must take Down navigation, or navigate() below would not save
    // and move on.
    ASSERT_TRUE(browse->takesNavigation(ui::nav::Down));
    browse->change();
    auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->takesNavigation(ui::nav::Down));
    form->entry("TAB1:DESCRICAO")->setText("Aluguel da loja");
    // The save writes the current record. The browse then moves to Caixa and opens a fresh form
    // for it, so next is a different object.
    form->navigate(ui::nav::Down); // saves, then the browse moves and calls the form again
    QApplication::processEvents();
    auto* next = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, form);
    EXPECT_EQ(next->entry("TAB1:DESCRICAO")->text(), "Caixa");
    EXPECT_EQ(next->windowTitle(), "Registro será alterado");
    // The history key brings back what the last save wrote.
    next->entry("TAB1:DESCRICAO")->setFocus();
    // History fills the focused entry with the value the last save wrote for that field.
    next->navigate(ui::nav::History);
    EXPECT_EQ(next->entry("TAB1:DESCRICAO")->text(), "Aluguel da loja");
    next->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();
    EXPECT_EQ(Registers::current(browse), "Caixa");
    // And the first record was written.
    browse->list()->toFirst();
    EXPECT_EQ(Registers::current(browse), "Aluguel da loja");
}

// Each case opens a fresh browse and tries an insert that must be refused. It checks for exactly
// one message, that the form stays open with focus on the faulty field, and that the table is
// still empty. A code or name made only of spaces counts as blank, and code 999 is reserved.
TEST(Registers, ABlankCodeOrNameIsRefusedAndNothingIsStored) {
    Registers r;
    const struct {
        bool accounts;
        const char *code, *name, *refusal, *focused;
    } cases[] = {
        {true, "", "", "Informe o código da conta.", "TAB1:CODMOV"},
        {true, "003", "  ", "Informe a descrição da conta.", "TAB1:DESCRICAO"},
        {true, "999", "Saldos", "O código 999 é reservado para os saldos do dia.", "TAB1:CODMOV"},
        {false, " ", "Padaria", "Informe a sigla da filial/cliente.", "FIL1:CODFIL"},
        {false, "PAD", "", "Informe a descrição da filial/cliente.", "FIL1:DESCRICAO"},
    };
    for (const auto& c : cases) {
        // Cleared so that each case counts only its own messages.
        r.box.shown.clear();
        auto* browse = c.accounts ? screens::pesquisaContas() : screens::pesquisaFiliais();
        browse->open();
        QApplication::processEvents();
        browse->insert();
        auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
        ASSERT_NE(form, nullptr);
        // The form's window has to be active for focusWidget to report the entry that the refusal
        // focuses.
        form->activateWindow();
        form->entry(c.accounts ? "TAB1:CODMOV" : "FIL1:CODFIL")->setText(c.code);
        form->entry(c.accounts ? "TAB1:DESCRICAO" : "FIL1:DESCRICAO")->setText(c.name);
        form->findChild<QPushButton*>("OK")->click();
        ASSERT_EQ(r.box.shown.size(), 1u) << c.refusal;
        EXPECT_EQ(r.box.shown[0].text, c.refusal);
        EXPECT_EQ(browse->openChildScreen(), form); // the form stays open on the field
        EXPECT_EQ(QApplication::focusWidget(), form->entry(c.focused)) << c.refusal;
        DataFile& file = c.accounts ? r.tabmov1 : r.cadfil1;
        EXPECT_EQ(*file.db().count(c.accounts ? files::Tabmov1::table() : files::Cadfil1::table()),
                  0);
        // Each case closes its browse so that the next case opens a new one.
        browse->finish(ui::result::Cancelled);
        QApplication::processEvents();
    }
}

TEST(Registers, TheListHasTheKeysAfterEveryFormAnswerAndTheCodeLocatorActsWhenLeft) {
    Registers r;
    r.addAccount("001", "Vendas", "+");
    r.addAccount("005", "Aluguel", "-");
    r.addAccount("009", "Compras", "-");
    auto* browse = screens::pesquisaContas();
    browse->open();
    QApplication::processEvents();
    // Focus changes and key clicks reach the list only while its top-level window is active.
    QApplication::setActiveWindow(r.area.window());
    QWidget* list = browse->list()->view();

    // OK and Cancel in the form: the focus is back on the list, so F2 works at once.
    for (const char* button : {"OK", "Cancel"}) {
        browse->change();
        auto* form = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
        ASSERT_NE(form, nullptr);
        form->findChild<QPushButton*>(button)->click();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), list) << button;
        // F2 on the list opens an insert form, which shows that focus and key handling are back on
        // the list.
        QTest::keyClick(list, Qt::Key_F2);
        auto* again = qobject_cast<ui::RecordForm*>(browse->openChildScreen());
        ASSERT_NE(again, nullptr) << button;
        EXPECT_EQ(again->request(), ui::Request::Insert);
        again->findChild<QPushButton*>("Cancel")->click();
        QApplication::processEvents();
    }

    // The code tab: a character typed in the list goes to the locator; Tab accepts it.
    browse->setCurrentTab(1);
    QApplication::processEvents();
    list->setFocus();
    // On the code tab, a character typed in the list moves the focus to the locator. Together with
    // "05" it forms "005", and Tab positions on that code and returns focus to the list.
    QTest::keyClick(list, Qt::Key_0);
    auto* locator = browse->findChild<QLineEdit*>("TAB1:CODMOV");
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), locator);
    QTest::keyClicks(locator, "05");
    QTest::keyClick(locator, Qt::Key_Tab);
    EXPECT_EQ(Registers::current(browse, 0), "005");
    EXPECT_EQ(QApplication::focusWidget(), list);

    // With Enter as Tab, Enter accepts it too.
    globals().enterTab = 1;
    // The focus is back on the list after Tab, so this key goes through the list to the locator
    // again.
    QTest::keyClick(list, Qt::Key_0);
    QTest::keyClicks(locator, "09");
    QTest::keyClick(locator, Qt::Key_Return);
    globals().enterTab = 0;
    EXPECT_EQ(Registers::current(browse, 0), "009");
}
