#pragma once
// Fechamento: the date of the daily closing (Data1, today when it is zero, shared with the other
// bookkeeping windows). OK takes the date and runs RelatorioFechamento modal to the window; the
// window closes when the report has ended. "&Não" closes it.
#include "ui/screen.h"

#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace saldora::screens {

class Fechamento : public ui::Screen {
  public:
    // What OK runs with the date, modal to this window; `done` when it has ended.
    using Run = std::function<void(ui::Screen& window, int32_t data1, std::function<void()> done)>;
    static void setRun(Run run);

    Fechamento();

    void confirm();

  private:
    QLineEdit* data1_;
    bool running_ = false;
};

} // namespace saldora::screens
