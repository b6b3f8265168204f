#pragma once
// The layout of the small settings windows: a panel holding the window's controls, and under it,
// at the right, "OKBUTTON" (the default button) and "CANCEL". OK runs the window's `confirm`;
// CANCEL finishes the window as cancelled.
#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace saldora::ui {

class Screen;

struct OkCancelTexts {
    QString ok = "OK", okTip;
    std::string_view okIcon;
    QString cancel = "Cancela", cancelTip;
    std::string_view cancelIcon;
};

void layOutOkCancel(Screen* window, QWidget* panel, std::function<void()> confirm,
                    const OkCancelTexts& texts = {});

} // namespace saldora::ui
