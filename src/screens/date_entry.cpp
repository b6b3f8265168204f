/*
 * Shows and reads dates through the @d06 picture, and wires an entry and a calendar button so that
 * accepting or picking a date writes the caller's int32_t. The callbacks hold a reference to that
 * value, so it must outlive the widgets. The file also lays out the two-button body of Sim/Não
 * windows.
 */
#include "screens/date_entry.h"

#include "data/picture.h"
#include "data/text.h"
#include "messages/qt_text.h"
#include "ui/calendar.h"
#include "ui/entry_check.h"
#include "ui/pictures.h"
#include "ui/screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::screens {

// A day the picture cannot format gives an empty string instead of an error.
QString shownDate(int32_t day) {
    auto text = picture::format("@d06", picture::Value(int64_t{day}));
    return text ? shown(*text) : QString();
}

// The text is converted from UTF-8 to cp1252 before the picture reads it, and a failed conversion
// is refused in the same way as a bad date.
bool acceptDate(QLineEdit* entry, int32_t& value) {
    auto bytes = cp1252::fromUtf8(entry->text().toStdString());
    auto day = bytes ? picture::readPlain("@d06", *bytes) : Result<std::string>(bytes.error());
    if (!day) {
        ui::refuseEntry(entry, day.error().text);
        return false;
    }
    // A blank entry gives an empty result and stores 0. The entry is then redrawn from the stored
    // value.
    value = day->empty() ? 0 : std::stoi(*day);
    entry->setText(shownDate(value));
    return true;
}

void pickDate(ui::Screen* window, QLineEdit* entry, QPushButton* button, int32_t& value) {
    // A date the entry refuses stops the calendar from opening.
    if (!acceptDate(entry, value)) return;
    // If the entry is destroyed before the calendar answers, the QPointer becomes null; the value
    // is still set, but nothing is shown.
    QPointer<QLineEdit> shownIn(entry);
    ui::pickDate(window, value, ui::placementUnder(button), [shownIn, &value](int32_t chosen) {
        value = chosen;
        if (!shownIn) return;
        shownIn->setText(shownDate(value));
        shownIn->setFocus();
    });
}

void layOutSimNao(ui::Screen* window, QWidget* panel, std::function<void()> confirm) {
    auto* ok = ui::makeButton(window, "OkButton", "&Sim", "Confirma a ação", "ok.ico");
    auto* cancel = ui::makeButton(window, "CancelButton", "&Não", "Cancela a ação", "Cancela.ico");
    ok->setDefault(true);
    cancel->setFocusPolicy(Qt::ClickFocus); // out of the Tab order
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, window, std::move(confirm));
    QObject::connect(cancel, &QPushButton::clicked, window,
                     [window] { window->finish(ui::result::Cancelled); });
}

DateField makeDateField(ui::Screen* window, QWidget* parent, const char* entryName,
                        const char* buttonName, const QString& buttonTip, int32_t& value,
                        std::function<bool()> busy) {
    auto* entry = new QLineEdit(parent);
    entry->setObjectName(entryName);
    entry->setMaxLength(10);
    auto* button = ui::makeButton(parent, buttonName, {}, buttonTip, "DATEPOP.ICO");
    // busy is asked on each accept, and the entry is read only while it returns false.
    ui::onAccepted(entry, [entry, &value, busy = std::move(busy)] {
        if (!busy()) acceptDate(entry, value);
    });
    QObject::connect(button, &QPushButton::clicked, window,
                     [window, entry, button, &value] { pickDate(window, entry, button, value); });
    return {entry, button};
}

} // namespace saldora::screens
