/*
 * Builds the criteria window. It takes a client range and a date range into the global Criteria,
 * then hands them to the run set with setRun. CADFIL1 stays open for the window's whole life: the
 * constructor opens it and the destructor closes it. Each ClientEntry ties a line edit to Cliente1
 * or Cliente2 through its value pointer. An accepted entry writes its upper-cased code there and
 * checks it on CADFIL1; a code that is not found opens the client browse. lookingUp_ and running_
 * block new accepts and a second OK while a lookup or a run is open. A derived window supplies its
 * own runWith.
 */
#include "screens/seleciona_saldora.h"

#include "data/files.h"
#include "data/picture.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "ledger/postings.h"
#include "messages/qt_text.h"
#include "screens/date_entry.h"
#include "screens/registers.h"
#include "ui/auto_entry.h"
#include "ui/calendar.h"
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

// One function-local Run, shared by every instance of this window and its derived windows. It
// stays empty until setRun.
SelecionaSaldora::Run& run() {
    static SelecionaSaldora::Run r;
    return r;
}

} // namespace

// Replaces the shared run. Windows already open use the new one on their next OK.
void SelecionaSaldora::setRun(Run r) {
    run() = std::move(r);
}

SelecionaSaldora::SelecionaSaldora()
    : SelecionaSaldora(std::string(settings::window::selecionaSaldora),
                       "Informações para o movimento") {}

SelecionaSaldora::SelecionaSaldora(std::string procedureName, const QString& title)
    : Screen(std::move(procedureName)) {
    setWindowTitle(title);
    setResizable(false);
    // Paired with CloseDataFile in the destructor. Every lookup and acceptClient reads CADFIL1
    // through this open.
    OpenDataFile(cadfil1File());
    Criteria& criteria = globals().criteria;
    // Cliente2 is left as it is. Only the first client and both dates start blank.
    criteria.cliente1.clear();
    criteria.data1 = 0;
    criteria.data2 = 0;

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    auto prompt = [&](const char* name, const QString& text, int row, int column) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        grid->addWidget(l, row, column);
    };
    auto entry = [&](const char* name, int width) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(name);
        e->setMaxLength(width);
        return e;
    };
    const char* clientNames[] = {"Cliente1", "Cliente2"};
    const char* lookupNames[] = {"CallLookup", "CallLookup:2"};
    const char* lookupKeys[] = {"F7", "F8"};
    // These point into the global criteria, so accepting an entry writes the criteria directly.
    std::string* values[] = {&criteria.cliente1, &criteria.cliente2};
    for (int i = 0; i < 2; ++i) {
        ClientEntry& c = clients_[i];
        // 15 characters, the width of a client code. Every display below cuts the value to 15 too.
        c.entry = entry(clientNames[i], 15);
        ui::keepUpperCase(c.entry);
        ui::auto_entry::attach(c.entry, procedure(), clientNames[i]);
        c.lookup = ui::makeButton(panel, lookupNames[i], lookupKeys[i]);
        c.value = values[i];
        prompt(i == 0 ? "Cliente1:Prompt" : "Cliente2:Prompt",
               i == 0 ? "Filial/Cliente, de:" : "Até:", 0, i * 3);
        grid->addWidget(c.entry, 0, i * 3 + 1);
        grid->addWidget(c.lookup, 0, i * 3 + 2);
        connect(c.lookup, &QPushButton::clicked, this, [this, i] { lookupClient(i); });
        // The context limits F7 and F8 to focus inside this window. Each key clicks its own lookup
        // button.
        auto* key = new QShortcut(QKeySequence(i == 0 ? Qt::Key_F7 : Qt::Key_F8), this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, c.lookup, &QPushButton::click);
        // Runs only when the text changed since the last accept. The flag is cleared first, so
        // accepting again without editing does nothing.
        ui::onAccepted(c.entry, [this, i] {
            if (!lookingUp_ && !running_ && clients_[i].entry->isModified()) {
                clients_[i].entry->setModified(false);
                acceptClient(clients_[i]);
            }
        });
    }
    // The date fields receive this predicate, so they also hold back while a lookup or a run is
    // open.
    auto busy = [this] { return lookingUp_ || running_; };
    prompt("Data1:Prompt", "Data, de:", 1, 0);
    auto date1 =
        makeDateField(this, panel, "Data1", "DateButton", "Select date", criteria.data1, busy);
    prompt("Data2:Prompt", "Até:", 1, 3);
    auto date2 =
        makeDateField(this, panel, "Data2", "DateButton:2", "Select date", criteria.data2, busy);
    data1_ = date1.entry;
    data2_ = date2.entry;
    grid->addWidget(data1_, 1, 1);
    grid->addWidget(date1.button, 1, 2, Qt::AlignLeft);
    grid->addWidget(data2_, 1, 4);
    grid->addWidget(date2.button, 1, 5, Qt::AlignLeft);

    ok_ = ui::makeButton(this, "OkButton", "OK", "Confirma a ação", "ok.ico");
    cancel_ = ui::makeButton(this, "Cancel", "Cancela", "Cancela Esta Operação", "cancela.ico");
    // Set at opening, and reached with the mouse or their keys only.
    ok_->setText("&Sim");
    cancel_->setText("&Cancela");
    ok_->setFocusPolicy(Qt::ClickFocus);
    cancel_->setFocusPolicy(Qt::ClickFocus);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(panel);
    layout_->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &SelecionaSaldora::confirm);
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(ui::result::Cancelled); });
    redisplay();
}

SelecionaSaldora::~SelecionaSaldora() {
    CloseDataFile(cadfil1File());
}

void SelecionaSaldora::addBelowCriteria(QWidget* controls) {
    controls->setParent(this);
    // layout_ holds the panel and then the button row. Inserting at count() − 1, which is 1,
    // places the controls between them.
    layout_->insertWidget(layout_->count() - 1, controls);
}

void SelecionaSaldora::runWith(const Criteria& criteria,
                               std::function<void(const Criteria&)> done) {
    // With no run set, done gets the criteria back at once. OK then only clears running_ and
    // redisplays.
    if (run()) run()(*this, criteria, std::move(done));
    else done(criteria);
}

void SelecionaSaldora::redisplay() {
    for (const ClientEntry& c : clients_)
        c.entry->setText(shown(c.value->substr(0, 15)));
    data1_->setText(shownDate(globals().criteria.data1));
    data2_->setText(shownDate(globals().criteria.data2));
}

void SelecionaSaldora::acceptClient(ClientEntry& c) {
    // The typed code is stored upper-cased, even when it is blank.
    const std::string code = cp1252::upper(typed(c.entry));
    *c.value = code;
    // A blank code is a range's open end; a code on file is taken as it is.
    if (code.empty() || code == c.checked) return;
    // Both a read error and a code not on file fall through to the browse.
    if (auto client = ledger::findClient(cadfil1File().db(), code); client && *client) {
        c.checked = code;
        return;
    }
    callLookup(c);
}

void SelecionaSaldora::lookupClient(int which) {
    ClientEntry& c = clients_[which];
    *c.value = cp1252::upper(typed(c.entry));
    callLookup(c);
}

void SelecionaSaldora::callLookup(ClientEntry& c) {
    auto* browse = pesquisaFiliais(ui::Request::Select);
    browse->startAt({c.value->substr(0, 15)});
    lookingUp_ = true;
    // c refers to an element of clients_ inside this window, so it stays valid while the child is
    // open.
    openChild(browse, [this, browse, &c](int result) {
        lookingUp_ = false;
        // A pick replaces the typed value and marks it as checked. A cancel keeps the typed value
        // in the criteria and selects the entry so it can be retyped.
        if (result == ui::result::Completed && browse->selected()) {
            const auto client = fromRecord<files::Cadfil1>(*browse->selected());
            *c.value = client.codfil;
            c.checked = client.codfil;
            c.entry->setText(shown(c.value->substr(0, 15)));
        } else {
            c.entry->setText(shown(c.value->substr(0, 15)));
            c.entry->setFocus();
            c.entry->selectAll();
        }
    });
}

void SelecionaSaldora::confirm() {
    // Ignored while a lookup or any other child screen is open, or while a run is under way.
    if (openChildScreen() || running_) return;
    // The accept-all pass: the clients as typed (no lookup in this pass), the dates read through
    // their picture. The dates are not checked otherwise: blank dates run with 0.
    Criteria& criteria = globals().criteria;
    for (ClientEntry& c : clients_)
        *c.value = cp1252::upper(typed(c.entry));
    // A date that fails its picture stops OK before the run. The first date is read first, so a
    // bad first date leaves the second date unread.
    if (!acceptDate(data1_, criteria.data1) || !acceptDate(data2_, criteria.data2)) return;
    running_ = true;
    runWith(criteria, [this](const Criteria& after) {
        running_ = false;
        // Only Cliente1 is taken back from the run; the other criteria stay as OK set them.
        globals().criteria.cliente1 = after.cliente1; // a blank first client was filled in
        redisplay();
    });
}

} // namespace saldora::screens
