/*
 * Builds the OK/Cancel row of a settings window and stacks it under the panel in a new vertical
 * layout on the window itself. The window therefore must not have a layout already.
 */
#include "ui/button_row.h"

#include "ui/pictures.h"
#include "ui/screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::ui {

void layOutOkCancel(Screen* window, QWidget* panel, std::function<void()> confirm,
                    const OkCancelTexts& texts) {
    auto* ok = makeButton(window, "OKBUTTON", texts.ok, texts.okTip, texts.okIcon);
    ok->setDefault(true);
    auto* cancel = makeButton(window, "CANCEL", texts.cancel, texts.cancelTip, texts.cancelIcon);
    // OK only runs `confirm`, which decides whether and how the window finishes. Cancel always
    // finishes it as Cancelled.
    QObject::connect(ok, &QPushButton::clicked, window, std::move(confirm));
    QObject::connect(cancel, &QPushButton::clicked, window,
                     [window] { window->finish(result::Cancelled); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(panel);
    layout->addLayout(buttons);
}

} // namespace saldora::ui
