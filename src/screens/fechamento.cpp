/*
 * Asks for the closing date, Data1 in the shared criteria (today when zero), and hands it to the
 * process installed through setRun. The window closes Completed when that process calls done; with
 * no process installed, OK does nothing.
 */
#include "screens/fechamento.h"

#include "data/date_time.h"
#include "data/globals.h"
#include "screens/date_entry.h"
#include "ui/entry_check.h"
#include "ui/pictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::screens {
namespace {

Fechamento::Run& run() {
    static Fechamento::Run r;
    return r;
}

} // namespace

void Fechamento::setRun(Run r) {
    run() = std::move(r);
}

Fechamento::Fechamento() : Screen("Fechamento") {
    setWindowTitle("Fechamento");
    setResizable(false);
    int32_t& data1 = globals().criteria.data1;
    if (data1 == 0) data1 = date::today();

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    auto* prompt = new QLabel("Data:", panel);
    prompt->setObjectName("Prompt2");
    auto date = makeDateField(this, panel, "Data1", "DateButton", "Select date", data1,
                              [this] { return running_; });
    data1_ = date.entry;
    row->addWidget(prompt);
    row->addWidget(data1_);
    row->addWidget(date.button);

    layOutSimNao(this, panel, [this] { confirm(); });
    data1_->setText(shownDate(data1));
}

void Fechamento::confirm() {
    if (openChildScreen() || running_) return;
    if (!acceptDate(data1_, globals().criteria.data1)) return;
    if (!run()) return;
    // Never cleared here, so the date field stays busy and OK stays ignored until done closes the
    // window.
    running_ = true;
    run()(*this, globals().criteria.data1, [this] { finish(ui::result::Completed); });
}

} // namespace saldora::screens
