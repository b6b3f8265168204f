// The road of a posting through its windows, offscreen: the posting criteria, the posting browse
// and the posting form, with the day-balance records they leave in CADMOV1.
#include "data/date_time.h"
#include "data/file_names.h"
#include "data/files.h"
#include "data/globals.h"
#include "data/text.h"
#include "ledger/day_balance.h"
#include "ledger/postings.h"
#include "messages/message_boxes.h"
#include "screens/filtra_movimento.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "support/child_process.h"
#include "support/modal_driver.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"
#include "ui/calendar.h"
#include "ui/register_browse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fstream>

#include <sqlcipher/sqlite3.h>

using namespace saldora;
using files::Cadmov1;
using saldora::testing::ChildProcess;
using saldora::testing::ModalDriver;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace saldora {
// Lets gtest print a Decimal as its string in failure messages.
void PrintTo(const Decimal& d, std::ostream* os) {
    *os << d.toString();
}
} // namespace saldora

namespace {

// A day of March 2026 as the date routines store it; the optional is taken as valid for these
// fixed days.
int32_t march(int day) {
    return *date::fromYmd(2026, 3, day);
}
// Amounts in cents: money(10000) is 100,00.
Decimal money(int64_t cents) {
    return Decimal::fromCents(cents);
}

// Fixture: a workspace with the posting files set, accounts 001 Vendas (+, the credit account in
// these tests) and 002 Compras (-, the debit account), and one client ALFA. CADMOV1 stays open for
// the whole test; TABMOV1 and CADFIL1 are opened only around each add.
struct Postings {
    WorkFolder cwd;
    ScriptedMessages box;
    DataFile tabmov1{files::layouts::tabmov1()}, cadfil1{files::layouts::cadfil1()},
        cadmov1{files::layouts::cadmov1()}; // outlive the windows
    QMdiArea area;

    Postings() {
        area.resize(1100, 800);
        area.show();
        ui::setWorkspace(&area);
        screens::setRegisterFiles(&tabmov1, &cadfil1);
        screens::setPostingFiles(&cadmov1);
        // The criteria live in globals, so they are cleared to keep one test's client and date out
        // of the next.
        globals().criteria.cliente1.clear();
        globals().criteria.data1 = 0;
        OpenDataFile(cadmov1); // kept open by the test, as another screen would
        addAccount("001", "Vendas", "+");
        addAccount("002", "Compras", "-");
        addClient("ALFA", "Padaria Alfa");
    }
    ~Postings() {
        for (auto* w : area.subWindowList()) {
            // Each screen is finished as cancelled before its frame closes; the posting browse
            // offers no close command of its own.
            if (auto* s = qobject_cast<ui::Screen*>(w->widget())) s->finish(ui::result::Cancelled);
            w->close();
        }
        QApplication::processEvents();
        ui::setWorkspace(nullptr);
        CloseDataFile(cadmov1);
    }

    // Opens the file, adds one typed record converted to a raw record, and closes it again.
    template <class R> void add(DataFile& file, const R& typed) {
        OpenDataFile(file);
        auto r = *toRecord(typed);
        ASSERT_TRUE(file.db().add(r).ok());
        CloseDataFile(file);
    }
    void addAccount(const char* code, const char* name, const char* kind) {
        files::Tabmov1 t;
        t.codmov = code;
        t.descricao = name;
        t.crdb = kind;
        add(tabmov1, t);
    }
    void addClient(const char* code, const char* name) {
        files::Cadfil1 c;
        c.codfil = code;
        c.descricao = name;
        add(cadfil1, c);
    }
    // ALFA's saldoatual for the day, or nullopt when no day-balance record exists.
    std::optional<Decimal> balance(int32_t day) {
        auto d = dayBalance(day);
        return d ? std::optional<Decimal>(d->saldoatual) : std::nullopt;
    }
    // nullopt both when the lookup fails and when it finds nothing; otherwise the record as typed
    // fields.
    std::optional<Cadmov1> dayBalance(int32_t day, const char* client = "ALFA") {
        auto r = ledger::findDayBalance(cadmov1.db(), client, day);
        if (!r || !*r) return std::nullopt;
        return fromRecord<Cadmov1>(**r);
    }

    // FiltraMovimento open in the workspace.
    screens::FiltraMovimento* criteria() {
        auto* w = new screens::FiltraMovimento;
        w->open();
        QApplication::processEvents();
        return w;
    }
    // Client and date typed, OK: the posting browse (or nothing, when it closed at once).
    screens::PesquisaMovimento* browse(screens::FiltraMovimento* w, const char* client,
                                       const char* date) {
        auto* c = w->findChild<QLineEdit*>("Cliente1");
        // Cleared first and typed key by key, so the field's own upper-casing applies: "alfa"
        // becomes "ALFA" in the first test.
        c->clear();
        QTest::keyClicks(c, client);
        w->findChild<QLineEdit*>("Data1")->setText(date);
        w->findChild<QPushButton*>("OkButton")->click();
        // Two passes of the event loop, since the first may post further events before the browse
        // is open.
        QApplication::processEvents();
        QApplication::processEvents();
        // Null when no browse opened: a refused date, an unknown client, or a browse that closed
        // at once.
        return qobject_cast<screens::PesquisaMovimento*>(w->openChildScreen());
    }
    // While an insert or change is under way, the browse's open child is the posting form.
    static ui::RecordForm* form(screens::PesquisaMovimento* b) {
        return qobject_cast<ui::RecordForm*>(b->openChildScreen());
    }
    // A posting typed into the form, OK.
    static void post(screens::PesquisaMovimento* b, const char* account, const char* credit,
                     const char* debit, const char* complement = "") {
        // Fields are set directly rather than typed, so no field check runs on leaving; OK does
        // all the checks.
        b->insert();
        ui::RecordForm* f = form(b);
        ASSERT_NE(f, nullptr);
        f->entry("MOV1:CODMOV")->setText(account);
        f->entry("MOV1:COMPLEMENTO")->setText(QString::fromUtf8(complement));
        f->entry("MOV1:VLRCR")->setText(credit);
        f->entry("MOV1:VLRDB")->setText(debit);
        f->findChild<QPushButton*>("OK")->click();
        QApplication::processEvents();
    }
    // The figure labels show amounts with comma decimals, such as 100,00.
    static QString figure(screens::PesquisaMovimento* b, const char* name) {
        return b->findChild<QLabel*>(name)->text();
    }
    // The colour the figure is drawn in: kRed or kBlue in these tests.
    static QColor colour(screens::PesquisaMovimento* b, const char* name) {
        return b->findChild<QLabel*>(name)->palette().color(QPalette::WindowText);
    }
    static void close(screens::PesquisaMovimento* b) {
        // "Close" is the browse's only way out, the "&Saída" button.
        b->findChild<QPushButton*>("Close")->click();
        QApplication::processEvents();
    }
};

// Negative figures are expected red, others blue.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255);

} // namespace

TEST(Postings, TheRoadOfAPostingThroughTheWindows) {
    Postings p;
    auto* w = p.criteria();
    EXPECT_EQ(w->windowTitle(), "Informações para o movimento");
    EXPECT_EQ(w->findChild<QPushButton*>("OkButton")->text(), "&Sim");

    // A credit of 100,00 on 10/03, the client typed in lower case.
    auto* b = p.browse(w, "alfa", "10/03/2026");
    ASSERT_NE(b, nullptr);
    // The criteria globals take the client upper-cased and the date as a stored day.
    EXPECT_EQ(globals().criteria.cliente1, "ALFA");
    EXPECT_EQ(globals().criteria.data1, march(10));
    EXPECT_EQ(w->findChild<QLabel*>("FIL1:DESCRICAO")->text(), "Padaria Alfa");
    EXPECT_EQ(b->windowTitle(), "Movimento");
    EXPECT_FALSE(b->closable()); // no close command: only "&Saída"
    const Qt::WindowFlags flags = b->frameWindow()->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)); // no close box
    QMenu* system = static_cast<QMdiSubWindow*>(b->frameWindow())->systemMenu();
    ASSERT_NE(system, nullptr);
    ASSERT_FALSE(system->actions().isEmpty());
    // The system menu keeps entries, but its last is no separator and no entry carries the
    // standard Close shortcut.
    EXPECT_FALSE(system->actions().last()->isSeparator());
    for (QAction* a : system->actions())
        EXPECT_NE(a->shortcut(), QKeySequence(QKeySequence::Close)) << a->text().toStdString();
    EXPECT_TRUE(b->list()->isEmpty());
    // With the list empty, Change is disabled and the balance shows 0,00.
    EXPECT_FALSE(b->findChild<QPushButton*>("Change:2")->isEnabled());
    EXPECT_EQ(Postings::figure(b, "LOC:Saldo"), "0,00");

    b->insert();
    ui::RecordForm* f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registo será incluido");
    // An insert cancelled at once stores nothing; post then opens a fresh form.
    Postings::form(b)->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();
    Postings::post(b, "001", "100,00", "", "Depósito");
    // No child is left: OK closed the form.
    ASSERT_EQ(b->openChildScreen(), nullptr);
    ASSERT_EQ(b->list()->page().size(), 1u);
    const auto row = fromRecord<Cadmov1>(*b->list()->current());
    EXPECT_EQ(row.codfil, "ALFA");
    EXPECT_EQ(row.dtalanc, march(10));
    EXPECT_EQ(row.vlrcr, money(10000));
    EXPECT_EQ(row.complemento, "Dep\xF3sito");
    // Column 3 shows the account's name from TABMOV1, not its code.
    EXPECT_EQ(b->list()->view()->model()->index(0, 3).data().toString(), "Vendas");
    // Day balance 100,00: 0,00 brought forward plus the 100,00 credit, shown blue as positive.
    EXPECT_EQ(p.balance(march(10)), money(10000));
    EXPECT_EQ(Postings::figure(b, "LOC:Credito"), "100,00");
    EXPECT_EQ(Postings::figure(b, "LOC:SaldoAnterior"), "0,00");
    EXPECT_EQ(Postings::figure(b, "LOC:Saldo"), "100,00");
    EXPECT_EQ(Postings::colour(b, "LOC:Saldo"), kBlue);
    Postings::close(b);
    EXPECT_EQ(w->openChildScreen(), nullptr);
    EXPECT_FALSE(w->isFinished()); // the criteria stay open for the next client or date

    // A debit of 30,00 on 12/03: 100,00 brought forward, 70,00 at the end of the day.
    b = p.browse(w, "ALFA", "12/03/2026");
    ASSERT_NE(b, nullptr);
    // SaldoAnterior is the 10/03 day balance, 100,00; a 30,00 debit leaves 70,00, money(7000).
    EXPECT_EQ(Postings::figure(b, "LOC:SaldoAnterior"), "100,00");
    Postings::post(b, "002", "", "30,00");
    EXPECT_EQ(Postings::figure(b, "LOC:Debito"), "30,00");
    EXPECT_EQ(Postings::figure(b, "LOC:Saldo"), "70,00");
    EXPECT_EQ(p.balance(march(12)), money(7000));
    Postings::close(b);

    // 11/03 is refused, naming 12/03, and the browse closes without writing.
    const int64_t records = *p.cadmov1.db().count(Cadmov1::table());
    p.box.shown.clear();
    // 11/03 falls before the posting on 12/03, so the browse is refused and never opens.
    EXPECT_EQ(p.browse(w, "ALFA", "11/03/2026"), nullptr);
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].caption, "Aviso");
    EXPECT_EQ(p.box.shown[0].text,
              "Já existe lançamento posterior (12/03/2026) a data selecionada.|Faça o lançamento "
              "desejado com a data acima ou posterior");
    EXPECT_EQ(*p.cadmov1.db().count(Cadmov1::table()), records);

    // A cancelled form still rewrites the day balance from the postings on file.
    b = p.browse(w, "ALFA", "12/03/2026");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(p.dayBalance(march(12)));
    const Decimal right = p.dayBalance(march(12))->saldoatual;
    Cadmov1 wrong = *p.dayBalance(march(12)); // left wrong by other means meanwhile
    wrong.saldoatual = money(1);
    // saldoatual set to 0,01 behind the browse's back.
    ASSERT_EQ(UpdateRecord(p.cadmov1, wrong, false), update_result::Written);
    b->insert();
    Postings::form(b)->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();
    // Cancelling the insert recomputes the 12/03 day balance from its one posting, so 70,00 comes
    // back.
    EXPECT_EQ(p.dayBalance(march(12))->saldoatual, right);

    // Deleting the last posting of the day removes its day balance.
    p.box.answer(button::Ok);
    b->remove();
    EXPECT_EQ(p.box.shown.back().caption, "Confirmação de Exclusão");
    EXPECT_TRUE(b->list()->isEmpty());
    // With its only posting gone the 12/03 day balance is deleted, the Saldo falls back to the
    // 100,00 brought forward, and 10/03 keeps its own record.
    EXPECT_FALSE(p.dayBalance(march(12)));
    EXPECT_EQ(Postings::figure(b, "LOC:Saldo"), "100,00");
    EXPECT_TRUE(p.dayBalance(march(10)));
    Postings::close(b);
}

TEST(Postings, ANegativeBalanceBroughtForwardIsRedAndTheDayBalanceBlue) {
    Postings p;
    // A day-balance record written directly for 01/03: codmov 999, flagsaldo S, saldoatual -20,00,
    // with no postings behind it.
    Cadmov1 before;
    before.codfil = "ALFA";
    before.dtalanc = march(1);
    before.codmov = "999";
    before.saldoatual = money(-2000);
    before.flagsaldo = "S";
    auto r = *toRecord(before);
    ASSERT_TRUE(p.cadmov1.db().add(r).ok());

    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    // Brought forward -20,00 in red; with no postings yet, the Saldo equals it and is red too.
    EXPECT_EQ(Postings::figure(b, "LOC:SaldoAnterior"), "-20,00");
    EXPECT_EQ(Postings::colour(b, "LOC:SaldoAnterior"), kRed);
    EXPECT_EQ(Postings::colour(b, "LOC:Saldo"), kRed);
    Postings::post(b, "001", "50,00", "");
    EXPECT_EQ(Postings::figure(b, "LOC:Credito"), "50,00");
    EXPECT_EQ(Postings::figure(b, "LOC:Debito"), "0,00");
    // -20,00 + 50,00 = 30,00 turns the Saldo blue; the brought-forward figure keeps its red.
    EXPECT_EQ(Postings::figure(b, "LOC:Saldo"), "30,00");
    EXPECT_EQ(Postings::colour(b, "LOC:Saldo"), kBlue);
    EXPECT_EQ(Postings::colour(b, "LOC:SaldoAnterior"), kRed);
    EXPECT_EQ(p.balance(march(10)), money(3000));
}

TEST(Postings, TheFormRefusesAPostingWithoutAmountsAndLooksUpAnUnknownAccount) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);

    // Neither amount given: refused with a message before anything is written.
    Postings::post(b, "001", "", "");
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].caption, "Aviso");
    EXPECT_EQ(p.box.shown[0].text, "Informe valor a débito ou a crédito, senão cancele.");
    ui::RecordForm* f = Postings::form(b);
    ASSERT_NE(f, nullptr); // the form stays open
    EXPECT_EQ(*p.cadmov1.db().count(Cadmov1::table()), 0);

    // An account that is not on file opens the account list; cancelling keeps the form.
    f->entry("MOV1:CODMOV")->setText("7");
    f->entry("MOV1:VLRDB")->setText("12,50");
    f->findChild<QPushButton*>("OK")->click();
    auto* accounts = qobject_cast<ui::RegisterBrowse*>(f->openChildScreen());
    ASSERT_NE(accounts, nullptr);
    accounts->finish(ui::result::Cancelled);
    QApplication::processEvents();
    // Cancelling the list returns to the same form, still unsaved.
    EXPECT_EQ(Postings::form(b), f);
    EXPECT_EQ(*p.cadmov1.db().count(Cadmov1::table()), 0);

    // Choosing an account there goes on with OK.
    f->findChild<QPushButton*>("OK")->click();
    accounts = qobject_cast<ui::RegisterBrowse*>(f->openChildScreen());
    ASSERT_NE(accounts, nullptr);
    accounts->list()->toLast(); // "Vendas" after "Compras"
    accounts->list()->up();     // "Compras" (002, a debit account)
    accounts->select();
    QApplication::processEvents();
    // Selecting puts 002 in the code and OK goes on: the form closes and one posting is stored.
    EXPECT_EQ(Postings::form(b), nullptr);
    ASSERT_EQ(b->list()->page().size(), 1u);
    EXPECT_EQ(fromRecord<Cadmov1>(*b->list()->current()).codmov, "002");
    // The 12,50 debit under 002 gives a day balance of -12,50.
    EXPECT_EQ(p.balance(march(10)), money(-1250));
}

TEST(Postings, TheAccountKindDecidesWhichAmountCanBeTypedAndF7OpensTheAccounts) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    b->insert();
    ui::RecordForm* f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    QLineEdit *code = f->entry("MOV1:CODMOV"), *credit = f->entry("MOV1:VLRCR"),
              *debit = f->entry("MOV1:VLRDB");
    code->setFocus();
    QTest::keyClicks(code, "002");
    QTest::keyClick(code, Qt::Key_Tab); // the code accepted as it is left
    EXPECT_EQ(f->findChild<QLineEdit*>("TAB1:DESCRICAO")->text(), "Compras");
    credit->setFocus();
    QApplication::processEvents();
    // 002 is a debit account, so when the focus moves the credit field is disabled and the debit
    // one enabled.
    EXPECT_FALSE(credit->isEnabled());
    EXPECT_TRUE(debit->isEnabled());

    // F7: the account list, positioned on the code; the choice replaces the code.
    QTest::keyClick(code, Qt::Key_F7);
    auto* accounts = qobject_cast<ui::RegisterBrowse*>(f->openChildScreen());
    ASSERT_NE(accounts, nullptr);
    accounts->list()->toLast();
    accounts->select();
    QApplication::processEvents();
    // Selecting the last entry, Vendas, puts 001 in the code; this credit account enables credit
    // and disables debit.
    EXPECT_EQ(code->text(), "001");
    EXPECT_EQ(f->findChild<QLineEdit*>("TAB1:DESCRICAO")->text(), "Vendas");
    debit->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(credit->isEnabled());
    EXPECT_FALSE(debit->isEnabled());

    // A credit typed under the credit account, then the code changed to the debit account: OK
    // refuses what the import refuses, and nothing is stored.
    credit->setText("50,00");
    code->setText("002");
    p.box.shown.clear();
    f->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].text, "A conta 002 é de débito: o crédito não pode ser informado.");
    // The form stays open as the browse's child and the list stays empty.
    EXPECT_EQ(b->openChildScreen(), f);
    EXPECT_TRUE(b->list()->isEmpty());
}

TEST(Postings, AnAmountIsReadThroughItsPictureWhenLeftAndShownAsThePictureShowsIt) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    b->insert();
    ui::RecordForm* f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    QLineEdit *code = f->entry("MOV1:CODMOV"), *credit = f->entry("MOV1:VLRCR");
    code->setFocus();
    QTest::keyClicks(code, "001");
    QTest::keyClick(code, Qt::Key_Tab);
    credit->setFocus();
    // Each case is typed over a selection and left with Tab; a refused value keeps the cursor and
    // the text as typed.
    const struct {
        const char* typed;
        const char* refusal; // empty: accepted
        const char* shown;
    } cases[] = {
        {"12abc", "Valor numérico inválido: \"12abc\".", "12abc"},
        {"1,234", "Este campo aceita 2 casas decimais: \"1,234\".", "1,234"},
        {"123456789012",
         "Valor grande demais: \"123456789012\". O maior valor aceito é "
         "999.999.999,99.",
         "123456789012"},
        {"1234,5", "", "1.234,50"},
    };
    for (const auto& c : cases) {
        p.box.shown.clear();
        credit->setFocus();
        credit->selectAll();
        QTest::keyClicks(credit, c.typed);
        QTest::keyClick(credit, Qt::Key_Tab);
        // An empty refusal string means the value must be accepted without any box.
        if (*c.refusal) {
            ASSERT_EQ(p.box.shown.size(), 1u) << c.typed;
            EXPECT_EQ(p.box.shown[0].text, c.refusal);
            EXPECT_EQ(QApplication::focusWidget(), credit) << c.typed; // the cursor stays
        } else {
            EXPECT_TRUE(p.box.shown.empty()) << c.typed;
        }
        // The accepted 1234,5 is read through the picture and shown as 1.234,50.
        EXPECT_EQ(credit->text().trimmed(), c.shown) << c.typed;
    }

    // Leaving for Cancel checks nothing: the form closes and nothing is stored.
    p.box.shown.clear();
    credit->setFocus();
    credit->selectAll();
    QTest::keyClicks(credit, "12abc");
    auto* cancel = f->findChild<QPushButton*>("Cancel");
    // Focus moves to Cancel before the click, so the invalid 12abc is not checked on the way out.
    cancel->setFocus();
    cancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(p.box.shown.empty());
    EXPECT_EQ(Postings::form(b), nullptr);
    EXPECT_EQ(*p.cadmov1.db().count(Cadmov1::table()), 0);
}

TEST(Postings, AnotherStationPostingMeanwhileIsCountedInTheDayBalance) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    Postings::post(b, "001", "100,00", "");

    // Another station posts for the same client and date while this browse is open.
    {
        // Batch lines for ALFA on 10/03: a 40,00 credit under 001 and a 15,00 debit under 002.
        std::ofstream("lote.csv")
            << "ALFA,10/03/2026,001,,\"40,00\",\nALFA,10/03/2026,002,,,\"15,00\"\n";
    }
    // The saldora-dados tool runs as a separate process against the same folder, like a second
    // station.
    auto [code, out] = ChildProcess::run({std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados",
                                          "lancar", p.cwd.path().string(), "lote.csv"});
    ASSERT_EQ(code, 0) << out;
    // 100,00 + 40,00 - 15,00 = 125,00, written by the tool itself.
    EXPECT_EQ(p.balance(march(10)), money(12500)); // its own rewrite

    // This browse's next posting rewrites the day balance from everything on file.
    Postings::post(b, "001", "1,00", "");
    EXPECT_EQ(b->list()->page().size(), 4u);
    // 125,00 + 1,00 = 126,00; the browse lists its own two postings and the tool's two, credits
    // 100 + 40 + 1 = 141,00.
    EXPECT_EQ(p.balance(march(10)), money(12600));
    EXPECT_EQ(Postings::figure(b, "LOC:Credito"), "141,00");
    EXPECT_EQ(Postings::figure(b, "LOC:Debito"), "15,00");
}

TEST(Postings, AFileOfPostingsAndTheSamePostingsTypedLeaveTheSameRecords) {
    // Dumps CADMOV1 as text, ordered by MOV1:KEY_CADMOV_1, so two folders can be compared line by
    // line.
    auto dump = [](const std::string& folder) {
        return ChildProcess::run({std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados", "dump",
                                  folder, "CADMOV1", "--key", "MOV1:KEY_CADMOV_1"});
    };
    std::string typed;
    {
        Postings p;
        auto* w = p.criteria();
        auto* b = p.browse(w, "ALFA", "10/03/2026");
        ASSERT_NE(b, nullptr);
        Postings::post(b, "001", "100,00", "", "Depósito");
        Postings::post(b, "002", "", "7,25", "Tarifa");
        Postings::close(b);
        b = p.browse(w, "ALFA", "12/03/2026");
        ASSERT_NE(b, nullptr);
        Postings::post(b, "002", "", "30,00", "Cheque 15");
        Postings::close(b);
        auto [code, out] = dump(p.cwd.path().string());
        ASSERT_EQ(code, 0) << out;
        typed = out;
    }
    Postings p;
    {
        // The same postings as a batch, one with a lower-case client and 30.00 written with a
        // point; the tool must store them just as the typed ones.
        std::ofstream("lote.csv") << "ALFA,10/03/2026,001,Depósito,\"100,00\",\n"
                                     "ALFA,10/03/2026,002,Tarifa,,\"7,25\"\n"
                                     "alfa,12/03/2026,002,Cheque 15,,30.00\n";
    }
    // CADMOV1 is closed while the tool writes and reopened before the assert, so the destructor's
    // close still finds it open.
    CloseDataFile(p.cadmov1);
    auto [code, out] = ChildProcess::run({std::string(SALDORA_BINARY_DIR) + "/tools/saldora-dados",
                                          "lancar", p.cwd.path().string(), "lote.csv"});
    OpenDataFile(p.cadmov1);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(dump(p.cwd.path().string()).second, typed);
    // The dump holds a day-balance row with codmov 999 and flag S carrying 92.75, that is 100,00
    // less 7,25.
    EXPECT_NE(typed.find("ALFA,82252,999,,0.00,0.00,92.75,S"), std::string::npos) << typed;
}

TEST(PostingCriteria, AClientTypedAndLeftShowsItsName) {
    Postings p;
    auto* w = p.criteria();
    w->activateWindow();
    auto* client = w->findChild<QLineEdit*>("Cliente1");
    client->setFocus();
    // The client is looked up when the field is left: upper-cased, its name shown, no list since
    // it exists.
    QTest::keyClicks(client, "alfa");
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_EQ(client->text(), "ALFA");
    EXPECT_EQ(w->findChild<QLabel*>("FIL1:DESCRICAO")->text(), "Padaria Alfa");
    EXPECT_EQ(w->openChildScreen(), nullptr); // found: no client list
}

TEST(PostingCriteria, AnUnknownClientOpensTheClientListAndOnlyAChosenOneGoesOn) {
    Postings p;
    auto* w = p.criteria();
    // Read before any date is typed.
    EXPECT_EQ(globals().criteria.data1, date::today()); // a blank date starts at today
    // ZETA is not in CADFIL1: no browse, and the client list opens in its place.
    EXPECT_EQ(p.browse(w, "ZETA", "10/03/2026"), nullptr);
    auto* clients = qobject_cast<ui::RegisterBrowse*>(w->openChildScreen());
    ASSERT_NE(clients, nullptr);
    clients->finish(ui::result::Cancelled);
    QApplication::processEvents();
    EXPECT_EQ(w->openChildScreen(), nullptr); // no browse: the focus is back on the client
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("Cliente1"));

    // OK with ZETA still typed opens the list again; choosing ALFA goes on to the browse.
    w->findChild<QPushButton*>("OkButton")->click();
    clients = qobject_cast<ui::RegisterBrowse*>(w->openChildScreen());
    ASSERT_NE(clients, nullptr);
    clients->select(); // ALFA, the only client
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(globals().criteria.cliente1, "ALFA");
    EXPECT_EQ(w->findChild<QLineEdit*>("Cliente1")->text(), "ALFA");
    EXPECT_NE(qobject_cast<screens::PesquisaMovimento*>(w->openChildScreen()), nullptr);
}

TEST(PostingCriteria, ImpossibleOrBlankDatesAreRefusedAndLastDateFindsTheLatestDayBalance) {
    Postings p;
    auto* w = p.criteria();
    // 31/02 does not exist and is refused with a box.
    EXPECT_EQ(p.browse(w, "ALFA", "31/02/2026"), nullptr);
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.browse(w, "ALFA", ""), nullptr);
    ASSERT_EQ(p.box.shown.size(), 2u);
    EXPECT_EQ(p.box.shown[1].text, "Informe a data do lançamento.");

    auto* b = p.browse(w, "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    // Day balances are left on 10/03 and 14/03 for ALFA.
    Postings::post(b, "001", "5,00", "");
    Postings::close(b);
    b = p.browse(w, "ALFA", "14/03/2026");
    Postings::post(b, "001", "5,00", "");
    Postings::close(b);
    // BETA has no postings and so no day balance.
    p.addClient("BETA", "Bar Beta");

    auto* data1 = w->findChild<QLineEdit*>("Data1");
    w->findChild<QLineEdit*>("Data1")->setText("01/01/2026");
    // lastDate replaces the typed 01/01 with the date of the client's latest day balance.
    w->lastDate();
    EXPECT_EQ(data1->text(), "14/03/2026");
    EXPECT_EQ(globals().criteria.data1, march(14));
    globals().criteria.cliente1 = "BETA"; // as a lookup leaves it
    // For a client without day balances, it blanks the date and sets the global to 0.
    w->lastDate();
    EXPECT_EQ(data1->text(), "");
    EXPECT_EQ(globals().criteria.data1, 0);
}

TEST(PostingCriteria, TheDateButtonOpensTheCalendarOnTheDate) {
    Postings p;
    auto* w = p.criteria();
    w->findChild<QLineEdit*>("Data1")->setText("10/03/2026");
    w->findChild<QPushButton*>("DateButton")->click();
    auto* calendar = qobject_cast<ui::Calendar*>(w->openChildScreen());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->date(), march(10));
    calendar->activateWindow();
    // Right moves the calendar one day on and Return picks it; the calendar closes and the date
    // goes back to Data1 and the criteria.
    QTest::keyClick(calendar, Qt::Key_Right);
    QTest::keyClick(calendar, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->openChildScreen(), nullptr);
    EXPECT_EQ(w->findChild<QLineEdit*>("Data1")->text(), "11/03/2026");
    EXPECT_EQ(globals().criteria.data1, march(11));
}

TEST(Postings, TheToolbarSavesAndMovesOnAChangeTurningIntoAnInsert) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    Postings::post(b, "001", "1,00", "");
    Postings::post(b, "002", "", "2,00");
    // The first row is the 1,00 credit under 001.
    b->list()->toFirst();

    // From a change, "next record" saves and changes the next posting.
    b->change();
    ui::RecordForm* f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->navigationTip(ui::nav::Down), "Grava alterações e vai para o próximo registro");
    // Select is not a navigation this form takes.
    EXPECT_FALSE(f->takesNavigation(ui::nav::Select));
    f->entry("MOV1:COMPLEMENTO")->setText("primeiro");
    // Down saves "primeiro" and opens the next posting, 002, in a new change form.
    f->navigate(ui::nav::Down);
    QApplication::processEvents();
    f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->request(), ui::Request::Change);
    EXPECT_EQ(f->entry("MOV1:CODMOV")->text(), "002");

    // The insert button saves the change and starts an insert.
    f->entry("MOV1:VLRDB")->setText("3,00");
    // Insert saves the 3,00 debit and opens an insert form.
    f->navigate(ui::nav::Insert);
    QApplication::processEvents();
    f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->request(), ui::Request::Insert);
    EXPECT_EQ(f->navigationTip(ui::nav::Insert), "Grava registro e inclui outro");
    // The cancelled insert stores nothing, so two postings remain.
    f->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();
    EXPECT_EQ(p.balance(march(10)), money(-200)); // 1,00 - 3,00
    EXPECT_EQ(b->list()->page().size(), 2u);
    EXPECT_EQ(fromRecord<Cadmov1>(b->list()->page()[0]).complemento, "primeiro");
}

TEST(Postings, ComingBackFromAnotherScreenRefillsAndRewritesTheDayBalance) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    Postings::post(b, "001", "10,00", "");
    // The day balance's version shows whether it was rewritten.
    const int64_t before = p.dayBalance(march(10))->version;

    // The workspace losing the activation and getting it back (a message box, another program)
    // is no visit to another screen.
    p.area.setActiveSubWindow(nullptr);
    QApplication::processEvents();
    p.area.setActiveSubWindow(static_cast<QMdiSubWindow*>(b->frameWindow()));
    QApplication::processEvents();
    EXPECT_EQ(p.dayBalance(march(10))->version, before);

    // Another station posts meanwhile; the user visits the accounts and comes back.
    Cadmov1 other;
    other.codfil = "ALFA";
    other.dtalanc = march(10);
    other.codmov = "001";
    other.vlrcr = money(500);
    auto r = *toRecord(other);
    // A 5,00 credit added directly, out of the browse's sight.
    ASSERT_TRUE(p.cadmov1.db().add(r).ok());
    auto* accounts = screens::pesquisaContas();
    accounts->open();
    QApplication::processEvents();
    // Coming back from the accounts screen refills the list and rewrites the day balance: 10,00 +
    // 5,00 = 15,00.
    p.area.setActiveSubWindow(static_cast<QMdiSubWindow*>(b->frameWindow()));
    QApplication::processEvents();
    EXPECT_EQ(b->list()->page().size(), 2u);
    EXPECT_EQ(p.balance(march(10)), money(1500));
    EXPECT_EQ(Postings::figure(b, "LOC:Credito"), "15,00");
}

TEST(Postings, ThePopupMenuOffersTheCommandsGreyedWhileTheListIsEmpty) {
    Postings p;
    auto* b = p.browse(p.criteria(), "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    auto menuAt = [b] {
        // A mouse context-menu event sent straight to the list view, as a right click would.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
        QApplication::sendEvent(b->list()->view(), &e);
        // The menu is looked up as a child of the browse; it is closed and deleted so the next
        // call finds only the new one.
        QMenu* menu = b->findChildren<QMenu*>().value(0);
        std::vector<std::pair<std::string, bool>> items;
        if (!menu) return items;
        for (QAction* a : menu->actions())
            items.emplace_back(a->isSeparator() ? "-" : a->text().toStdString(), a->isEnabled());
        menu->close();
        delete menu;
        return items;
    };
    using Items = std::vector<std::pair<std::string, bool>>;
    // Change and Delete are greyed while the list is empty; Insert and the help entry stay
    // enabled.
    EXPECT_EQ(menuAt(), (Items{{"F2 Inclui", true},
                               {"F4 Altera", false},
                               {"F6 Exclui", false},
                               {"-", true},
                               {"&O que é isto ?", true}}));
    Postings::post(b, "001", "1,00", "");
    // After one posting, Altera is enabled.
    EXPECT_EQ(menuAt()[1], (std::pair<std::string, bool>{"F4 Altera", true}));
}

TEST(Postings, WhenTheFormCannotSaveThePostingAndItsDayBalanceStayAsTheyWere) {
    Postings p;
    auto* w = p.criteria();
    auto* b = p.browse(w, "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    // The largest amount the form takes, 999.999.999,99, fills the day: 99999999999 cents.
    Postings::post(b, "001", "999.999.999,99", "");
    ASSERT_EQ(p.balance(march(10)), money(99999999999));

    // A day beyond the limit: the form says why and stays open; nothing is stored.
    p.box.shown.clear();
    // One more 1,00 would pass that limit, so the save is refused and the form stays.
    Postings::post(b, "001", "1,00", "");
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].text, "O total ou o saldo do dia ultrapassaria o limite de "
                                   "999.999.999,99.|O lançamento não foi gravado.");
    ui::RecordForm* f = Postings::form(b);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(b->list()->page().size(), 1u);
    EXPECT_EQ(p.balance(march(10)), money(99999999999));

    // Another station holds the file: warning 14, the form stays; OK again once it lets go.
    auto other = store::Database::open(p.cadmov1.path(), files::layouts::cadmov1());
    ASSERT_TRUE(other);
    ASSERT_TRUE((*other)->begin().ok());
    p.box.shown.clear();
    f->entry("MOV1:CODMOV")->setText("002");
    f->entry("MOV1:VLRCR")->setText("");
    f->entry("MOV1:VLRDB")->setText("5,00");
    // A 5,00 debit under 002 while the other connection holds the file: an insert error box, and
    // the form is kept.
    f->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].caption, "Erro de Inclusão de Registro");
    EXPECT_EQ(Postings::form(b), f);
    (*other)->rollback();
    // After the rollback the same OK saves: 99999999999 - 500 = 99999999499.
    f->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(Postings::form(b), nullptr);
    EXPECT_EQ(p.balance(march(10)), money(99999999499));

    // A delete while the file is held: asked again, and retried once it lets go.
    ASSERT_TRUE((*other)->begin().ok());
    p.box.shown.clear();
    // When the retry question shows, the other connection lets go, so the next try succeeds.
    p.box.onShow = [&](const Message& m) {
        if (m.text.find("tentar gravar outra vez") != std::string::npos) (*other)->rollback();
    };
    // Three answers are queued for the three boxes the delete shows: Ok, Ok, Yes.
    for (int answer : {button::Ok, button::Ok, button::Yes}) p.box.answer(answer);
    b->list()->toLast();
    b->remove();
    QApplication::processEvents();
    EXPECT_EQ(p.box.shown.size(), 3u);
    EXPECT_EQ(b->list()->page().size(), 1u);
    // Deleting the 5,00 debit restores 99999999999.
    EXPECT_EQ(p.balance(march(10)), money(99999999999));
    p.box.onShow = nullptr;

    // Another station posts on a later date meanwhile: this posting is refused as if the browse
    // had opened after it, and the browse closes.
    {
        // A separate DataFile on the same folder posts through ledger::PostingDay, as another
        // station would.
        DataFile station(files::layouts::cadmov1());
        station.setLocation(p.cwd.path().string());
        OpenDataFile(station);
        ledger::PostingDay later(station, "ALFA", march(11));
        ASSERT_EQ(later.open().outcome, ledger::PostingDay::Outcome::Open);
        Cadmov1 m = ledger::newPosting("ALFA", march(11));
        m.codmov = "002";
        m.vlrdb = money(100);
        store::Record r = *toRecord(m);
        ASSERT_EQ(later.save(ledger::PostingChange::Add, r).outcome,
                  ledger::PostingDay::Outcome::Open);
        CloseDataFile(station);
    }
    p.box.shown.clear();
    Postings::post(b, "002", "", "1,00");
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_EQ(p.box.shown[0].text, "Já existe lançamento posterior (11/03/2026) a data "
                                   "selecionada.|Faça o lançamento desejado com a data acima ou "
                                   "posterior");
    EXPECT_EQ(w->openChildScreen(), nullptr); // the browse closed
    EXPECT_EQ(p.balance(march(10)), money(99999999999));
    // 11/03 brings forward 99999999999 less its 1,00 debit: 99999999899; 10/03 stays as it was.
    EXPECT_EQ(p.balance(march(11)), money(99999999899));
}

// Another station holds CADMOV1's write lock while the browse opens, past the engine's wait:
// the browse closes with its warning, once, and the criteria window goes on. The program's own
// boxes here: their waiting runs the event loop, as it does for the user.
TEST(Postings, ABrowseThatCannotReadItsPostingsClosesWithOneWarning) {
    Postings p;
    auto* w = p.criteria();
    auto other =
        store::Database::open(file_names::resolve(p.cadmov1.path()), files::layouts::cadmov1());
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(sqlite3_exec((*other)->handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    message_box::MessageBoxes::Setup setup;
    // endProgram throws ProgramHalted, so an attempt to end the program surfaces as an exception
    // instead of ending the test run.
    setup.endProgram = [](int code) { throw ProgramHalted{code, ""}; };
    message_box::MessageBoxes boxes(std::move(setup));
    setMessageService(&boxes);
    {
        ModalDriver driver; // a second box stays unanswered: the driver fails the test
        driver.then([](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), "Erro de Acesso ao Registro");
            ModalDriver::click(box, "&Ok");
        });
        EXPECT_EQ(p.browse(w, "ALFA", "10/03/2026"), nullptr);
        // Only the criteria window left in the workspace means the browse has closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.area.subWindowList().size() == 1; }, 20000));
        // A short wait lets a second box, if any, show while the driver still watches.
        QTest::qWait(200);
    }
    setMessageService(&p.box);
    EXPECT_TRUE(w->isEnabled());

    // After ROLLBACK the lock is gone, and the same client and date open a browse that saves
    // 10,00.
    ASSERT_EQ(sqlite3_exec((*other)->handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    auto* b = p.browse(w, "ALFA", "10/03/2026");
    ASSERT_NE(b, nullptr);
    Postings::post(b, "001", "10,00", "");
    EXPECT_EQ(p.balance(march(10)), money(1000));
}
