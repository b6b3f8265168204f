#pragma once
// The two mass-deletion windows, "Exclusão em Massa": Exclusao_lancamentos_G (every client, from
// Data1 to Data2) and Exclusao_lancamentos (the client Cliente1, looked up in CADFIL1 as it is
// accepted, F7 for the client list). Data2 is today when it is zero. OK takes the entries as they
// stand and runs the deletion process modal to the window, with no further question; the window
// closes when the process has ended. "&Não" closes it.
#include "data/globals.h"
#include "ledger/mass_deletion.h"
#include "ui/screen.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace saldora::screens {

class ExclusaoLancamentos : public ui::Screen {
  public:
    using Scope = ledger::PostingDeletion::Scope;
    // What OK runs, modal to the window; `done` when it has ended.
    using Run = std::function<void(ui::Screen& window, Scope scope, const Criteria& criteria,
                                   std::function<void()> done)>;
    static void setRun(Run run);

    explicit ExclusaoLancamentos(Scope scope);
    ~ExclusaoLancamentos() override;

    void confirm();
    // F7: the client list.
    void lookupClient();

  private:
    void acceptClient();
    void callLookup();
    void showClient();

    Scope scope_;
    QLineEdit* cliente1_ = nullptr;
    QLabel* name_ = nullptr;
    QLineEdit *data1_, *data2_;
    std::string checked_; // the client code last found
    bool lookingUp_ = false, running_ = false;
};

} // namespace saldora::screens
