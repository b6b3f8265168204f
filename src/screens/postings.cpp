/*
 * Builds the postings screen for one client and date. It shows a browse of that day's postings
 * with the day's credit, debit, previous balance and current balance, plus the form that adds or
 * changes a single posting. The browse and the form share a PostingDay, whose save writes a
 * posting together with its day balance. That save can report a later posting from another
 * station, which closes the form and then the browse. PostingFormRules sits on the form: it looks
 * up the account code and enables only the amount entry the account's kind allows. setPostingFiles
 * must run before postingFile or either screen is used, because everything goes through the same
 * file pointer.
 */
#include "screens/postings.h"
#include "messages/qt_text.h"

#include "data/files.h"
#include "data/globals.h"
#include "data/ini.h"
#include "data/picture.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "ledger/postings.h"
#include "messages/neat_message.h"
#include "screens/registers.h"
#include "ui/browse_columns.h"
#include "ui/entry_check.h"
#include "ui/pictures.h"
#include "ui/register_browse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace saldora::screens {
namespace {

// Set only by setPostingFiles; every use here dereferences it, so it must be set before any screen
// in this file is built.
DataFile* gCadmov1 = nullptr;

namespace prefs = settings::preferences;
using files::Cadmov1;
using files::Tabmov1;

// Passed both when the browse columns are restored and when they are saved, so the two calls work
// from the same layout.
const char* const kListFormat =
    "61L|_M*~Filial/Cliente:~@s15@46C|_M*~Lançamento:~@d06@17C|_M*~Cód:~@s3@56L|_M*~Descrição:~"
    "@s25@56L|_M*~Complemento:~@s20@51R(1)|_M*~Crédito:~R(2)@n-14.`2@E(0FF0000H,0FFFFFFH,,)56R(1)|"
    "_M*~Débito:~R(2)@n-14.`2@E(0FFH,0FFFFFFH,,)";
// Picture shared by the form's amount entries and the figures above the browse.
const char* const kMoney = "@n-14.`2";

// The account rules of the posting form: the code looked up when accepted (the account list when
// it is not on file), F7, the description beside the code, and the amount entries the account's
// kind allows.
class PostingFormRules : public QObject {
  public:
    // The form must already hold MOV1:CODMOV, MOV1:VLRCR and MOV1:VLRDB, which cadastraMovimento
    // defines; the rules are parented to the form and are destroyed with it.
    PostingFormRules(ui::RecordForm* form) : QObject(form), form_(form) {
        code_ = form->entry("MOV1:CODMOV");
        credit_ = form->entry("MOV1:VLRCR");
        debit_ = form->entry("MOV1:VLRDB");

        // The code's row: the entry, the lookup button and the account's description.
        auto* layout = static_cast<QFormLayout*>(form->tabs()->widget(0)->layout());
        int row = 0;
        QFormLayout::ItemRole role;
        // The row is read before the entry is removed, so the new line widget goes back into the
        // same row.
        layout->getWidgetPosition(code_, &row, &role);
        auto* line = new QWidget(code_->parentWidget());
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        layout->removeWidget(code_);
        code_->setParent(line);
        // Five average characters plus 12 pixels of frame: with an average width of 7 the entry is
        // 47 pixels wide.
        code_->setFixedWidth(code_->fontMetrics().averageCharWidth() * 5 + 12);
        lookup_ = ui::makeButton(line, "CallLookup", "F7");
        lookup_->setFocusPolicy(Qt::ClickFocus);
        lookup_->setFixedWidth(lookup_->fontMetrics().horizontalAdvance("F7") + 24);
        description_ = new QLineEdit(line);
        description_->setObjectName("TAB1:DESCRICAO");
        description_->setReadOnly(true);
        description_->setFocusPolicy(Qt::NoFocus);
        description_->setMinimumWidth(description_->fontMetrics().averageCharWidth() * 25 + 12);
        h->addWidget(code_);
        h->addWidget(lookup_);
        h->addWidget(description_, 1);
        layout->setWidget(row, QFormLayout::FieldRole, line);
        // The code now lives inside a new child widget, so Tab is pointed straight to the
        // complement; the button and description are not in the Tab order anyway.
        QWidget::setTabOrder(code_, form->entry("MOV1:COMPLEMENTO"));

        connect(lookup_, &QPushButton::clicked, this, [this] { callLookup({}); });
        auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), form);
        f7->setContext(Qt::WidgetWithChildrenShortcut);
        // F7 anywhere in the form clicks the button, so the key and the mouse both reach
        // callLookup with no follow-up.
        connect(f7, &QShortcut::activated, lookup_, &QPushButton::click);
        // A code typed and accepted is looked up at once.
        ui::onAccepted(code_, [this] {
            // Skipped while the account list is open, and skipped when the text was not edited;
            // clearing the flag stops the same edit from being looked up twice.
            if (lookingUp_ || !code_->isModified()) return;
            code_->setModified(false);
            // Comparing with checked_ avoids a second lookup of the code already shown; the empty
            // callback means nothing follows the list here, unlike at OK.
            if (typed(code_) != checked_) acceptCode([](bool) {});
        });
        // The filter only reacts to focus entering the amounts; see eventFilter.
        credit_->installEventFilter(this);
        debit_->installEventFilter(this);
        for (QLineEdit* amount : {credit_, debit_}) {
            amount->setAlignment(Qt::AlignRight);
            amount->setFixedWidth(amount->fontMetrics().horizontalAdvance("-999.999.999,99") + 16);
        }

        // The posting's account, as the form opens.
        showAccount(find(typed(code_)));
        // Seeded from the opening code, so accepting it unchanged reads nothing again.
        checked_ = typed(code_);
    }

    // OK's pass over the code: true when the account is on file; otherwise the account list
    // opens and `then` runs with whether the user chose one.
    bool acceptCode(std::function<void(bool)> then) {
        // A second OK while the account list is open does nothing and reports the code as not
        // accepted.
        if (lookingUp_) return false;
        const std::string code = typed(code_);
        // The code is required: a blank code also goes to the account list.
        if (!code.empty())
            if (auto account = find(code)) {
                showAccount(account);
                checked_ = code;
                return true;
            }
        // If the user closes the list without choosing, focus returns to the code with its text
        // selected, so it can be retyped.
        callLookup([this, then](bool chosen) {
            if (!chosen) {
                code_->setFocus();
                code_->selectAll();
            }
            then(chosen);
        });
        // False even when the list may still produce a choice; that acceptance reaches the caller
        // later through `then`.
        return false;
    }

  protected:
    // When a "+" account is current, only credit is enabled; for "-", only debit. Any other kind,
    // or no account, leaves both entries as they were. Returning false lets the focus event still
    // reach the entry.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && (watched == credit_ || watched == debit_)) {
            const std::string kind = account_ ? std::string(fixed::clip(account_->crdb)) : "";
            if (kind == "+" || kind == "-") {
                credit_->setEnabled(kind == "+");
                debit_->setEnabled(kind == "-");
            }
        }
        return false;
    }

  private:
    // Both an empty outer result and an empty inner one come back as no account.
    std::optional<Tabmov1> find(const std::string& code) {
        auto found = ledger::findAccount(tabmov1File().db(), code);
        return found ? *found : std::nullopt;
    }

    // account_ is what eventFilter reads; with no account the description is cleared.
    void showAccount(const std::optional<Tabmov1>& account) {
        account_ = account;
        description_->setText(account ? shown(account->descricao) : QString());
        // Keeps the start of a long description in view.
        description_->setCursorPosition(0);
    }

    // The account list, positioned on the code typed; the chosen account's code goes into the
    // entry.
    void callLookup(std::function<void(bool)> then) {
        // The list opens in select mode, positioned on the code currently typed.
        auto* browse = pesquisaContas(ui::Request::Select);
        browse->startAt({typed(code_)});
        // Set before the child opens; the accept handlers ignore the code until the child's close
        // handler clears it.
        lookingUp_ = true;
        form_->openChild(browse, [this, browse, then](int result) {
            lookingUp_ = false;
            // A choice counts only when the list completed and has a selected record; on a choice,
            // the entry, the description and checked_ all take the chosen account.
            const bool chosen = result == ui::result::Completed && browse->selected();
            if (chosen) {
                const Tabmov1 account = fromRecord<Tabmov1>(*browse->selected());
                code_->setText(shown(account.codmov));
                showAccount(account);
                checked_ = account.codmov;
            }
            if (then) then(chosen);
        });
    }

    ui::RecordForm* form_;
    QLineEdit *code_, *credit_, *debit_, *description_;
    QPushButton* lookup_;
    std::optional<Tabmov1> account_; // the TABMOV1 buffer: the account last read
    std::string checked_;            // the code last looked up
    bool lookingUp_ = false;
};

// The form's write: the posting and its day balance in one transaction, with the warnings of the
// register's writes. A later posting of another station closes the form and, through
// `laterPosting`, the browse.
ui::SaveOutcome savePosting(ledger::PostingDay& day, ui::Request request, store::Record& buffer,
                            const store::Record& copy, const std::function<void()>& laterPosting) {
    using Outcome = ledger::PostingDay::Outcome;
    // A change whose values equal the copy taken when the form opened counts as done without a
    // write.
    if (request == ui::Request::Change && ui::sameValues(buffer, copy))
        return ui::SaveOutcome::Completed;
    const auto change =
        request == ui::Request::Insert ? ledger::PostingChange::Add : ledger::PostingChange::Change;
    // The loop repeats only when the user answers Yes to retrying a failed update.
    for (;;) {
        const auto step = day.save(change, buffer);
        switch (step.outcome) {
        case Outcome::Open:
            return ui::SaveOutcome::Completed;
        case Outcome::LaterPosting:
            messages().show(ledger::laterPostingMessage(step.laterDate));
            laterPosting();
            return ui::SaveOutcome::Closed;
        case Outcome::TooLarge:
            messages().show(ledger::dayTooLargeMessage());
            return ui::SaveOutcome::Stay;
        case Outcome::ChangedElsewhere:
            FileWarning(warning::ChangedElsewhere, gCadmov1->name());
            // The record was changed by someone else, so the form is told to show the stored
            // version instead of writing.
            return ui::SaveOutcome::ShowStored;
        default:
            break;
        }
        // Any other outcome is a failed write: an insert stays on the form, while a change warns
        // and then asks whether to retry.
        if (request == ui::Request::Insert) {
            FileWarning(warning::AddError, gCadmov1->name(), {}, &step.error);
            return ui::SaveOutcome::Stay;
        }
        FileWarning(warning::UpdateOperationError, gCadmov1->name(), "Update", &step.error);
        // Yes writes again, No closes the form, and any other answer stays on it.
        switch (FileWarning(warning::UpdateRetry)) {
        case button::Yes: continue;
        case button::No: return ui::SaveOutcome::Closed;
        default: return ui::SaveOutcome::Stay;
        }
    }
}

QFont arial() {
    return QFont("Arial", 9);
}

} // namespace

// Must run before postingFile, cadastraMovimento or PesquisaMovimento are used.
void setPostingFiles(DataFile* cadmov1) {
    gCadmov1 = cadmov1;
}
// Dereferences the pointer without a check, so setPostingFiles must have run first.
DataFile& postingFile() {
    return *gCadmov1;
}

// ---- CadastraMovimento ------------------------------------------------------------------------

ui::RecordForm* cadastraMovimento(ui::Request request, std::optional<store::Record> posting,
                                  ledger::PostingDay& day, std::function<void()> laterPosting) {
    // An insert, or a change without a record, starts from a new posting of the day's client and
    // date.
    if (request == ui::Request::Insert || !posting)
        posting = *toRecord(ledger::newPosting(day.cliente1(), day.data1()));
    ui::RecordFormSpec design;
    design.procedure = std::string(settings::window::cadastraMovimento);
    design.title = "MOVIMENTO";
    design.file = gCadmov1;
    design.table = &Cadmov1::table();
    using F = ui::FormField;
    F credit = F::entry("MOV1:VLRCR", "Crédito:", kMoney, "Valor a debitar");
    F debit = F::entry("MOV1:VLRDB", "Débito:", kMoney, "Valor a creditar");
    credit.autoEntry = debit.autoEntry = false;
    design.fields = {
        F::entry("MOV1:CODMOV", "Código:", "@s3", "Código do movimento"),
        F::entry("MOV1:COMPLEMENTO", "Complemento:", "@s20", "Complemento do histórico"),
        credit,
        debit,
    };
    design.tabKey = std::string(prefs::cadastraMovimentoTab);
    design.navigationTip = ui::saveAndMoveTip;
    // The rules need the form's entries, so they are made after it; the hook reaches them here.
    auto rules = std::make_shared<PostingFormRules*>(nullptr);
    design.beforeAccept = [rules](ui::RecordForm& form, int navigation) {
        ui::RecordForm* f = &form;
        // A true result lets OK go on at once; otherwise, if the user later picks an account, the
        // form submits again with the same navigation.
        return (*rules)->acceptCode([f, navigation](bool chosen) {
            if (chosen) f->submit(navigation);
        });
    };
    design.validate = [](const store::Record& r) {
        // What the account's kind takes is judged at OK: the code may have changed after the
        // amounts were typed.
        const Cadmov1 m = fromRecord<Cadmov1>(r);
        auto account = ledger::findAccount(tabmov1File().db(), m.codmov);
        std::optional<Message> refused;
        // With the account on file, its kind decides the refusal; with no account found, only a
        // posting without any amount is refused.
        if (account && *account) refused = ledger::postingRefusal(**account, m);
        else if (!ledger::hasAmount(m)) refused = ledger::noAmountMessage();
        if (refused) messages().show(*refused);
        return !refused;
    };
    // `day` is held by reference, so it must outlive the form; in this file it is the browse's
    // day_, and the form is a child of that browse.
    design.save = [&day, laterPosting](ui::Request request, store::Record& buffer,
                                       const store::Record& copy) {
        return savePosting(day, request, buffer, copy, laterPosting);
    };
    auto* form = new ui::RecordForm(std::move(design), request, std::move(posting));
    *rules = new PostingFormRules(form);
    return form;
}

// ---- PesquisaMovimento ------------------------------------------------------------------------

PesquisaMovimento::PesquisaMovimento(const Criteria& criteria)
    : Screen(std::string(settings::window::pesquisaMovimento)),
      cliente1_(fixed::clip(criteria.cliente1)), data1_(criteria.data1),
      day_(*gCadmov1, cliente1_, data1_) {
    // day_ is built from gCadmov1 in the initializer list, so setPostingFiles must have run; the
    // three files opened here are closed in reverse order by the destructor.
    setWindowTitle("Movimento");
    OpenDataFile(tabmov1File());
    OpenDataFile(*gCadmov1);
    OpenDataFile(cadfil1File());
    setClosable(false); // left only through "&Saída"

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("CurrentTab");
    auto* page = new QWidget(tabs_);
    page->setObjectName("Tab1");
    tabs_->addTab(page, QString());

    // Right-aligned sunken panels, each wide enough for the widest amount the money picture can
    // produce.
    auto figure = [page](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(name);
        l->setFont(arial());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance("-999.999.999,99") + 12);
        return l;
    };
    auto prompt = [page](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), page);
        l->setObjectName(name);
        l->setFont(arial());
        return l;
    };
    credito_ = figure("LOC:Credito");
    debito_ = figure("LOC:Debito");
    saldoAnterior_ = figure("LOC:SaldoAnterior");
    saldo_ = figure("LOC:Saldo");
    auto* figures = new QGridLayout;
    figures->addWidget(prompt("Prompt1", "Total do Dia:"), 0, 0);
    figures->addWidget(credito_, 0, 1);
    figures->addWidget(debito_, 0, 2);
    figures->addWidget(prompt("Prompt2", "Saldo Anterior:"), 1, 0);
    figures->addWidget(saldoAnterior_, 1, 1);
    figures->addWidget(prompt("Prompt3", "Saldo Atual:"), 2, 0);
    figures->addWidget(saldo_, 2, 1);
    figures->setColumnStretch(3, 1);

    list_ = new ui::BrowseList(page);
    list_->setObjectName("Browse:1");
    list_->view()->setProperty("enterMovesNext", true);
    list_->view()->installEventFilter(this);
    list_->view()->verticalHeader()->setDefaultSectionSize(
        message_box::DialogUnits::of(list_->view()->font()).y(11));
    auto columns =
        ui::restoreBrowseColumns(prefs::pesquisaMovimentoList, kListFormat, Cadmov1::table(),
                                 {"MOV1:CODFIL", "MOV1:DTALANC", "MOV1:CODMOV", "TAB1:DESCRICAO",
                                  "MOV1:COMPLEMENTO", "MOV1:VLRCR", "MOV1:VLRDB"});
    // Column 3 is the account description, which is not stored in the posting; it is filled
    // through the name cache, and only when at least four columns came back.
    if (columns.size() > 3) {
        const int codmov = Cadmov1::table().fieldIndex("MOV1:CODMOV");
        columns[3].text = [this, codmov](const store::Record& r) {
            return accountName(r.text(codmov));
        };
    }
    list_->setColumns(columns);
    const store::Table& t = Cadmov1::table();
    // The browse reads by the posting key starting at this client and date, and the filter below
    // keeps only that day's postings.
    list_->setSource(&gCadmov1->db(), &t, t.key("MOV1:KEY_CADMOV"), {cliente1_, int64_t{data1_}});
    const std::string client = cliente1_;
    const int32_t date = data1_;
    list_->setFilter([client, date](const store::Record& r) {
        return ledger::isPostingOf(r, client, date); // never a day-balance record
    });

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(figures);
    pageLayout->addWidget(list_, 1);

    auto button = [this](const char* name, const char* text, const char* tip, const char* icon) {
        auto* b = ui::makeButton(this, name, QString::fromUtf8(text), QString::fromUtf8(tip), icon);
        b->setFocusPolicy(Qt::ClickFocus); // left out of the Tab order
        return b;
    };
    insert_ = button("Insert:2", "F2 Inclui", "Inclui Informações", "inclui.ico");
    change_ = button("Change:2", "F4 Altera", "Altera Informações", "altera.ico");
    delete_ = button("Delete:2", "F6 Exclui", "Exclui Informações", "exclui.ico");
    close_ = button("Close", "&Saída", "Fecha Esta Tela", "saida.ico");
    help_ = button("Help", "&Ajuda", "Ajuda desta Tela", "Ajuda.ico");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {insert_, change_, delete_, close_, help_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(insert_, &QPushButton::clicked, this, &PesquisaMovimento::insert);
    connect(change_, &QPushButton::clicked, this, &PesquisaMovimento::change);
    connect(delete_, &QPushButton::clicked, this, &PesquisaMovimento::remove);
    connect(close_, &QPushButton::clicked, this, [this] { finish(ui::result::Completed); });
    connect(help_, &QPushButton::clicked, this, [this] {
        // Help goes through the same F12 key that the list view handles.
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QApplication::sendEvent(list_->view(), &f12);
    });
    connect(list_, &ui::BrowseList::activated, this, &PesquisaMovimento::change);
    connect(list_, &ui::BrowseList::emptinessChanged, this, [this] { updateButtons(); });
    // Back from another screen: the postings on file may have changed meanwhile.
    connect(this, &Screen::activated, this, [this] {
        // Refilled only when returning from another screen, with no child of this one open and the
        // screen still running.
        if (activatedFromAnotherScreen() && !openChildScreen() && !isFinished()) refill();
    });
    updateButtons();
    showFigures();
}

// Closes the files opened by the constructor, in reverse order.
PesquisaMovimento::~PesquisaMovimento() {
    CloseDataFile(cadfil1File());
    CloseDataFile(*gCadmov1);
    CloseDataFile(tabmov1File());
}

// Each code is read from the account file once, until the cache is cleared; opened, refill, remove
// and callForm all clear it, so changed account names show up.
std::string PesquisaMovimento::accountName(const std::string& code) {
    auto it = accountNames_.find(code);
    if (it != accountNames_.end()) return it->second;
    auto account = ledger::findAccount(tabmov1File().db(), code);
    // A code not on file is cached as blank, so it is not read again either.
    std::string name = account && *account ? (*account)->descricao : std::string(); // gone: blank
    accountNames_.emplace(code, name);
    return name;
}

// The list is read first and the day second; a read error or a later posting ends the screen
// before the saved tab and focus are applied.
void PesquisaMovimento::opened() {
    accountNames_.clear();
    list_->toFirst();
    if (const auto& e = list_->readError()) {
        FileWarning(warning::RecordAccess, gCadmov1->name(), {}, &*e);
        finish(ui::result::Cancelled);
        return;
    }
    const auto step = day_.open();
    showFigures();
    if (step.outcome == ledger::PostingDay::Outcome::LaterPosting) {
        messages().show(ledger::laterPostingMessage(step.laterDate));
        finish(ui::result::Cancelled);
        return;
    }
    // settle has already finished the screen on any other outcome.
    if (!settle(step)) return;
    // One tab only, but its place is kept as every window keeps it.
    const int tab = static_cast<int>(
        ini::readNumber(settings::kvelt::file, prefs::section, prefs::pesquisaMovimentoTab, 0));
    // With one tab, any saved index lands on 0: a saved 3 gives clamp(3, 0, 0) = 0.
    tabs_->setCurrentIndex(std::clamp(tab, 0, tabs_->count() - 1));
    updateButtons();
    list_->setFocus();
}

// Only Open lets the caller go on; a read failure warns first, and every other outcome ends the
// screen as cancelled.
bool PesquisaMovimento::settle(const ledger::PostingDay::Step& step) {
    using Outcome = ledger::PostingDay::Outcome;
    switch (step.outcome) {
    case Outcome::Open:
        return true;
    case Outcome::ReadFailed:
        FileWarning(warning::RecordAccess, gCadmov1->name(), {}, &step.error);
        break;
    // Ends the screen without a warning of its own.
    default: // the later posting shown by the caller, or the user gave up: nothing to add
        break;
    }
    finish(ui::result::Cancelled);
    return false;
}

// The result is ignored because listRead already ends the screen itself on failure.
void PesquisaMovimento::refill() {
    accountNames_.clear();
    list_->refresh();
    (void)listRead();
}

// A list read error ends the screen before the day balance is refreshed; figures and buttons
// change only when both reads succeed.
bool PesquisaMovimento::listRead() {
    if (const auto& e = list_->readError()) {
        FileWarning(warning::RecordAccess, gCadmov1->name(), {}, &*e);
        finish(ui::result::Cancelled);
        return false;
    }
    if (!settle(day_.refresh())) return false;
    showFigures();
    updateButtons();
    return true;
}

// Each figure is formatted with the money picture and its leading spaces are dropped, so "
// 1.234,56" shows as "1.234,56". A text made only of spaces is kept whole, and a failed format
// shows blank.
void PesquisaMovimento::showFigures() {
    auto put = [](QLabel* label, Decimal value, bool coloured) {
        auto text = picture::format(kMoney, picture::Value(value));
        label->setText(text ? shown(text->substr(text->find_first_not_of(' ') == std::string::npos
                                                     ? 0
                                                     : text->find_first_not_of(' ')))
                            : QString());
        // Only the two balances are coloured: red below zero, blue at zero or above; the day
        // totals keep the default colour.
        if (!coloured) return;
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, value < Decimal{} ? QColor(255, 0, 0) : QColor(0, 0, 255));
        label->setPalette(p);
    };
    put(credito_, day_.credito, false);
    put(debito_, day_.debito, false);
    put(saldoAnterior_, day_.saldoAnterior, true);
    put(saldo_, day_.saldo, true);
}

void PesquisaMovimento::updateButtons() {
    const bool any = !list_->isEmpty();
    change_->setEnabled(any);
    delete_->setEnabled(any);
}

// Ignored once the screen has finished or while a child screen is open, so F2, the button and the
// menu cannot stack forms.
void PesquisaMovimento::insert() {
    if (isFinished() || openChildScreen()) return;
    callForm(ui::Request::Insert, std::nullopt);
}

void PesquisaMovimento::change() {
    if (isFinished() || openChildScreen() || !change_->isEnabled()) return;
    auto current = list_->current();
    if (!current) return;
    // The highlighted posting is read again by its position.
    auto stored = gCadmov1->db().get(Cadmov1::table(), current->position);
    if (!stored) {
        refill();
        return;
    }
    callForm(ui::Request::Change, *stored);
}

void PesquisaMovimento::remove() {
    if (isFinished() || openChildScreen() || !delete_->isEnabled()) return;
    auto current = list_->current();
    if (!current) return;
    auto stored = gCadmov1->db().get(Cadmov1::table(), current->position);
    // Nothing is written unless the posting is still on file and the confirmation is answered Ok.
    if (stored && FileWarning(warning::ConfirmDelete) == button::Ok) {
        // The posting and its day balance go together.
        for (;;) {
            const auto step = day_.save(ledger::PostingChange::Delete, *stored);
            // A day that would grow too large shows its message and stops without asking; any
            // other failure warns and retries only on Yes.
            if (step.outcome == ledger::PostingDay::Outcome::Open) break;
            if (step.outcome == ledger::PostingDay::Outcome::LaterPosting) {
                messages().show(ledger::laterPostingMessage(step.laterDate));
                finish(ui::result::Cancelled);
                return;
            }
            if (step.outcome == ledger::PostingDay::Outcome::TooLarge)
                messages().show(ledger::dayTooLargeMessage());
            else
                FileWarning(warning::DeleteOperationError, gCadmov1->name(), {}, &step.error);
            if (step.outcome == ledger::PostingDay::Outcome::TooLarge ||
                FileWarning(warning::DeleteRetry) != button::Yes)
                break;
        }
    }
    // Whatever the answer: the row that took its place, and the day balance from what is on file.
    accountNames_.clear();
    // The list is placed where the deleted row was, so it lands on the row that took its place,
    // and the figures are read again from the file.
    list_->locateRecord(*current);
    if (listRead()) list_->setFocus();
}

void PesquisaMovimento::callForm(ui::Request request, std::optional<store::Record> posting) {
    // Cleared before each form, so only a later posting reported by this form closes the browse.
    laterPosting_ = false;
    ui::RecordForm* form =
        cadastraMovimento(request, std::move(posting), day_, [this] { laterPosting_ = true; });
    // Kept so that a cancelled form brings the list back to the row it started from.
    const auto before = list_->current();
    openChild(form, [this, form, request, before](int result) {
        // Another station posted on a later date: the browse closes, writing nothing more.
        if (laterPosting_) {
            finish(ui::result::Cancelled);
            return;
        }
        // Back from the form, whatever it answered: the list on the posting, the day balance
        // rewritten from the postings on file.
        accountNames_.clear();
        // A completed form puts the list on the saved record; otherwise it goes back to the
        // earlier row, or refreshes when there was none.
        if (result == ui::result::Completed)
            list_->locateRecord(form->record());
        else if (before)
            list_->locateRecord(*before);
        else
            list_->refresh();
        if (!listRead()) return;
        list_->setFocus();
        formAnswered(form, result, request);
    });
}

void PesquisaMovimento::formAnswered(ui::RecordForm* form, int result, ui::Request request) {
    namespace nav = ui::nav;
    // The form's navigation counts only when it completed; a cancelled form stops here.
    const int move = result == ui::result::Completed ? form->answeredNavigation() : 0;
    if (move == 0) return;
    // Save and insert another: a change turns into an insert.
    if (move == nav::Insert || (request == ui::Request::Insert && move == nav::Down)) {
        // Queued so the next form opens after the current form's close handler has returned.
        QMetaObject::invokeMethod(
            this, [this] { insert(); }, Qt::QueuedConnection);
        return;
    }
    // Other moves shift the list first; the change form opens on the new row only if the list
    // actually moved.
    if (!ui::moveList(*list_, move)) return;
    QMetaObject::invokeMethod(
        this, [this] { change(); }, Qt::QueuedConnection);
}

// Change and Delete are offered only while the list has rows.
bool PesquisaMovimento::takesNavigation(int control) const {
    namespace nav = ui::nav;
    switch (control) {
    case nav::Top:
    case nav::PageUp:
    case nav::Up:
    case nav::Down:
    case nav::PageDown:
    case nav::Bottom:
    case nav::Insert:
    case nav::Help:
        return true;
    case nav::Change:
    case nav::Delete:
        return !list_->isEmpty();
    default:
        return false;
    }
}

void PesquisaMovimento::navigate(int control) {
    namespace nav = ui::nav;
    // A control the list treats as a move is handled there and goes no further.
    if (ui::moveList(*list_, control)) return;
    switch (control) {
    case nav::Insert:
        insert();
        break;
    case nav::Change:
        change();
        break;
    case nav::Delete:
        remove();
        break;
    case nav::Help:
        help_->click();
        break;
    default:
        break;
    }
}

void PesquisaMovimento::popupMenu(const QPoint& at) {
    ui::popupRecordMenu(this, *list_, at,
                        {[this] { insert(); }, [this] { change(); }, [this] { remove(); }},
                        windowTitle());
}

// Keys and the context menu are handled only for widgets inside this screen, while it is enabled
// and not finished; everything else goes to Screen.
bool PesquisaMovimento::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    const bool mine = w && (w == this || isAncestorOf(w));
    if (mine && isEnabled() && !isFinished()) {
        const bool onList = watched == list_->view();
        if (onList && e->type() == QEvent::ContextMenu) {
            popupMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool ctrl = k->modifiers() & Qt::ControlModifier;
            const bool enterTab = enterAsTab();
            switch (k->key()) {
            case Qt::Key_F2:
                insert();
                return true;
            case Qt::Key_F4:
                change();
                return true;
            case Qt::Key_F6:
                remove();
                return true;
            case Qt::Key_Insert:
                // With Enter-as-Tab on the list, Insert and Delete are swallowed without action.
                if (!(onList && enterTab)) insert();
                return true;
            case Qt::Key_Delete:
                if (!(onList && enterTab)) remove();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Ctrl+Enter always opens the change form; plain Enter does so only when
                // Enter-as-Tab is off.
                if (ctrl || !enterTab) {
                    change();
                    return true;
                }
                break; // Enter-as-Tab: the screen moves to the next control
            case Qt::Key_Menu:
                if (onList) {
                    // From the keyboard, the menu opens at a point just inside the list view's
                    // top-left corner.
                    popupMenu(list_->view()->mapToGlobal(QPoint(10, 10)));
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }
    return Screen::eventFilter(watched, e);
}

// Saves the current tab and the browse columns as the screen closes; a failed write of the tab is
// ignored.
void PesquisaMovimento::closing() {
    (void)ini::write(settings::kvelt::file, prefs::section, prefs::pesquisaMovimentoTab,
                     std::to_string(tabs_->currentIndex()));
    ui::saveBrowseColumns(prefs::pesquisaMovimentoList, kListFormat, *list_);
}

} // namespace saldora::screens
