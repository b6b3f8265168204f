#pragma once
// SelecionaSaldora, "Informações para o movimento": the range of clients and of dates of a
// statement. Opening clears Cliente1 and both dates (Cliente2 keeps what it holds: forty "Z" at
// program start). A client typed is looked up as it is accepted (the client list when it is not
// on file); OK's accept-all pass takes the entries as they stand and then runs the statement:
// both preparation passes, then RelatorioSaldora. The window stays open for another run.
// A window that takes the same criteria for another run (the statements sent to every client)
// derives from it, adds its controls below the criteria and runs its own work.
#include "data/globals.h"
#include "ui/screen.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace saldora::screens {

class SelecionaSaldora : public ui::Screen {
    Q_OBJECT
  public:
    // What OK runs with the criteria, modal to this window; `done` gets the criteria as the run
    // leaves them (a blank Cliente1 filled in).
    using Run = std::function<void(ui::Screen& window, const Criteria& criteria,
                                   std::function<void(const Criteria&)> done)>;
    static void setRun(Run run);

    SelecionaSaldora();
    ~SelecionaSaldora() override;

    // OK: the accept-all pass, then the run.
    void confirm();
    // F7 and F8: the client list for the first or the last client of the range.
    void lookupClient(int which);

  protected:
    // A window of its own name and title over the same criteria.
    SelecionaSaldora(std::string procedure, const QString& title);
    // Controls of a derived window, placed between the criteria and the buttons.
    void addBelowCriteria(QWidget* controls);
    // What OK runs once the criteria are taken; by default the statement set with setRun.
    virtual void runWith(const Criteria& criteria, std::function<void(const Criteria&)> done);

  private:
    struct ClientEntry {
        QLineEdit* entry;
        QPushButton* lookup;
        std::string* value;  // Cliente1 or Cliente2
        std::string checked; // the code last accepted
    };
    void acceptClient(ClientEntry& c);
    void callLookup(ClientEntry& c);
    void redisplay();

    ClientEntry clients_[2];
    QLineEdit *data1_, *data2_;
    QPushButton *ok_, *cancel_;
    QVBoxLayout* layout_;
    bool lookingUp_ = false;
    bool running_ = false;
};

} // namespace saldora::screens
