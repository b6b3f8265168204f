/*
 * Builds the mass-deletion window for either scope and hands the deletion itself to a process
 * installed beforehand through setRun. The scope picks the saved-window procedure name. Only the
 * OneClient scope adds the client entry with its F7 lookup and keeps the client file open for the
 * window's lifetime. The client code and both dates live in the shared globals().criteria, which
 * the entries write back as they are accepted. confirm reads every entry, then calls the installed
 * process, whose done callback closes the window with Completed.
 */
#include "screens/exclusao_lancamentos.h"

#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "ledger/postings.h"
#include "messages/qt_text.h"
#include "screens/date_entry.h"
#include "screens/registers.h"
#include "ui/auto_entry.h"
#include "ui/entry_check.h"
#include "ui/pictures.h"
#include "ui/register_browse.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace saldora::screens {
namespace {

// A function-local static, so one process serves every window of this kind; it stays empty until
// setRun is called.
ExclusaoLancamentos::Run& run() {
    static ExclusaoLancamentos::Run r;
    return r;
}

// AllClients takes the G procedure key and any other scope the plain one; procedure() later hands
// the same name to auto_entry for Cliente1.
std::string procedureOf(ExclusaoLancamentos::Scope scope) {
    return std::string(scope == ExclusaoLancamentos::Scope::AllClients
                           ? settings::window::exclusaoLancamentosG
                           : settings::window::exclusaoLancamentos);
}

} // namespace

// confirm reads the process at call time, so a new one also applies to the next OK of a window
// already open.
void ExclusaoLancamentos::setRun(Run r) {
    run() = std::move(r);
}

ExclusaoLancamentos::ExclusaoLancamentos(Scope scope) : Screen(procedureOf(scope)), scope_(scope) {
    setWindowTitle("Exclusão em Massa");
    setResizable(false);
    Criteria& criteria = globals().criteria;
    // Only the end date defaults to today; data1 keeps whatever the criteria already hold, zero
    // included.
    if (criteria.data2 == 0) criteria.data2 = date::today();
    const bool oneClient = scope == Scope::OneClient;
    // Opened and closed under the same scope test as the destructor, so each OneClient window
    // opens the client file once and closes it once.
    if (oneClient) OpenDataFile(cadfil1File());

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    auto prompt = [&](const char* name, const QString& text, int row, int column) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        grid->addWidget(l, row, column);
    };
    int row = 0;
    if (oneClient) {
        prompt("Prompt2", "Filial/Cliente:", row, 0);
        cliente1_ = new QLineEdit(panel);
        cliente1_->setObjectName("Cliente1");
        cliente1_->setMaxLength(15);
        ui::auto_entry::attach(cliente1_, procedure(), "Cliente1");
        auto* lookup = ui::makeButton(panel, "CallLookup", "F7");
        name_ = new QLabel(panel);
        name_->setObjectName("FIL1:DESCRICAO");
        grid->addWidget(cliente1_, row, 1);
        grid->addWidget(lookup, row, 2);
        grid->addWidget(name_, row, 3, 1, 3);
        connect(lookup, &QPushButton::clicked, this, &ExclusaoLancamentos::lookupClient);
        auto* key = new QShortcut(QKeySequence(Qt::Key_F7), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, lookup, &QPushButton::click);
        // Accepts only a changed text, and not while the client list or the deletion is open.
        // Clearing the modified flag first keeps a repeated accept signal from looking the same
        // code up twice.
        ui::onAccepted(cliente1_, [this] {
            if (!lookingUp_ && !running_ && cliente1_->isModified()) {
                cliente1_->setModified(false);
                acceptClient();
            }
        });
        ++row;
    }
    // Handed to both date fields as their busy test, true while the client list or the deletion
    // runs.
    auto busy = [this] { return lookingUp_ || running_; };
    prompt(oneClient ? "Prompt2:A" : "Data1:Prompt", "Data, de:", row, 0);
    auto date1 = makeDateField(this, panel, "Data1", "DateButton", "Seleciona uma data",
                               criteria.data1, busy);
    prompt(oneClient ? "Prompt3" : "Data2:Prompt", "Até:", row, 3);
    auto date2 =
        makeDateField(this, panel, "Data2", "DateButton:2", "Select date", criteria.data2, busy);
    data1_ = date1.entry;
    data2_ = date2.entry;
    grid->addWidget(data1_, row, 1);
    grid->addWidget(date1.button, row, 2, Qt::AlignLeft);
    grid->addWidget(data2_, row, 4);
    grid->addWidget(date2.button, row, 5, Qt::AlignLeft);

    // The OK action is confirm.
    layOutSimNao(this, panel, [this] { confirm(); });

    // cliente1_ exists only in the OneClient scope, so this null test stands for the scope; the
    // code shown is cut to the entry's 15-character limit.
    if (cliente1_) {
        cliente1_->setText(shown(criteria.cliente1.substr(0, 15)));
        showClient();
    }
    data1_->setText(shownDate(criteria.data1));
    data2_->setText(shownDate(criteria.data2));
}

ExclusaoLancamentos::~ExclusaoLancamentos() {
    if (scope_ == Scope::OneClient) CloseDataFile(cadfil1File());
}

// Looks up the criteria's code, not the entry text. It shows at most 30 characters of the
// description, or a blank name when nothing is found. It records the code in checked_ only on a
// find, so acceptClient can skip looking up the same code again.
void ExclusaoLancamentos::showClient() {
    auto client = ledger::findClient(cadfil1File().db(), globals().criteria.cliente1);
    name_->setText(client && *client ? shown((*client)->descricao.substr(0, 30)) : QString());
    if (client && *client) checked_ = globals().criteria.cliente1;
}

void ExclusaoLancamentos::acceptClient() {
    std::string& cliente1 = globals().criteria.cliente1;
    cliente1 = typed(cliente1_);
    // A blank code or the code last found needs no new lookup; showClient just refreshes the name
    // shown.
    if (cliente1.empty() || cliente1 == checked_) return showClient();
    if (auto client = ledger::findClient(cadfil1File().db(), cliente1); client && *client) {
        showClient();
        return;
    }
    // An unknown code is not refused: the client list opens positioned at it.
    callLookup();
}

void ExclusaoLancamentos::lookupClient() {
    globals().criteria.cliente1 = typed(cliente1_);
    callLookup();
}

// While lookingUp_ is set, the accept handler and the date fields' busy test hold off until the
// list reports back.
void ExclusaoLancamentos::callLookup() {
    auto* browse = pesquisaFiliais(ui::Request::Select);
    browse->startAt({globals().criteria.cliente1.substr(0, 15)});
    lookingUp_ = true;
    openChild(browse, [this, browse](int result) {
        lookingUp_ = false;
        std::string& cliente1 = globals().criteria.cliente1;
        // Only a completed list with a selection changes the code. Otherwise the entry shows the
        // code as typed, selected for retyping.
        if (result == ui::result::Completed && browse->selected()) {
            cliente1 = fromRecord<files::Cadfil1>(*browse->selected()).codfil;
            cliente1_->setText(shown(cliente1.substr(0, 15)));
            showClient();
        } else {
            cliente1_->setText(shown(cliente1.substr(0, 15)));
            cliente1_->setFocus();
            cliente1_->selectAll();
        }
    });
}

void ExclusaoLancamentos::confirm() {
    // Ignored while a child screen is open or a run has started, so pressing OK twice cannot start
    // two runs.
    if (openChildScreen() || running_) return;
    // The accept-all pass: the entries as they stand; no test of the range.
    Criteria& criteria = globals().criteria;
    if (cliente1_) criteria.cliente1 = typed(cliente1_);
    // When Data1 is refused, Data2 is not read at all.
    if (!acceptDate(data1_, criteria.data1) || !acceptDate(data2_, criteria.data2)) return;
    // With no process installed, OK does nothing and running_ stays false.
    if (!run()) return;
    // Set before the call and never cleared here, so the entries stay busy and OK stays ignored
    // until done closes the window.
    running_ = true;
    run()(*this, scope_, criteria, [this] { finish(ui::result::Completed); });
}

} // namespace saldora::screens
