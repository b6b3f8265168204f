#pragma once
// The date entries of the criteria windows (`@d06`): shown, read back when accepted, and the
// calendar of their date button, opened just below the button. The value is one of the shared
// criteria (Data1, Data2), so a date chosen in one window is the default of the next.
#include <QString>

#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace saldora::ui {
class Screen;
}

namespace saldora::screens {

QString shownDate(int32_t day);
// Reads the entry through its picture into `value` and shows it again; an impossible date is
// refused in the entry and leaves `value` alone.
bool acceptDate(QLineEdit* entry, int32_t& value);
// The date button: accepts the entry, then the calendar on its date; the chosen date is shown
// and the focus goes back to the entry.
void pickDate(ui::Screen* window, QLineEdit* entry, QPushButton* button, int32_t& value);

// A date entry and its calendar button, named as the window names them: the entry is read back
// into `value` when accepted (not while `busy` says the window is at something else), the button
// opens the calendar on it.
// The body of a window that asks "&Sim" / "&Não": its panel above, the two buttons below ("&Sim"
// the default, "&Não" out of the Tab order and closing the window as cancelled); "&Sim" runs
// `confirm`.
void layOutSimNao(ui::Screen* window, QWidget* panel, std::function<void()> confirm);

struct DateField {
    QLineEdit* entry;
    QPushButton* button;
};
DateField makeDateField(ui::Screen* window, QWidget* parent, const char* entryName,
                        const char* buttonName, const QString& buttonTip, int32_t& value,
                        std::function<bool()> busy);

} // namespace saldora::screens
