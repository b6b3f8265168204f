/*
 * Keeps one shared set of appearance settings and dresses windows from it: each window gets the
 * title, the logo icon found in the program folder (when it exists), the message theme and the
 * screen font. Builder helpers create buttons and entries owned by their parent widget and give
 * them object names. The messages here show in a box whose caption comes from the same settings.
 */
#include "security/appearance.h"

#include "data/file_names.h"
#include "messages/window_theme.h"
#include "security/security.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace saldora::security {

Appearance& appearance() {
    // Function-local static: every caller reads and changes the same Appearance, built on first
    // call.
    static Appearance a;
    return a;
}

void dress(QWidget& window, const QString& title) {
    const Appearance& a = appearance();
    window.setWindowTitle(title);
    if (!a.logo.empty()) {
        // A logo whose file is missing gives a null icon, so the window keeps its current icon.
        QIcon icon = programPicture(a.logo);
        if (!icon.isNull()) window.setWindowIcon(icon);
    }
    message_box::applyWindowTheme(window, message_box::windowTheme());
    message_box::applyScreenFont(window, a.font);
}

QIcon programPicture(const std::string& name) {
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    const QString file = QString::fromStdString(file_names::resolveIn(folder, name));
    // An empty icon, not an error, when the file is absent: callers test isNull().
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

QPushButton* namedButton(QWidget& parent, const char* name, const QString& text,
                         const QString& tip) {
    auto* b = new QPushButton(text, &parent);
    b->setObjectName(name);
    // Without this, a focused button becomes the default and Enter would press it.
    b->setAutoDefault(false);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

QLineEdit* namedEntry(QWidget& parent, const char* name, int maxLength, bool password) {
    auto* e = new QLineEdit(&parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (password) e->setEchoMode(QLineEdit::Password);
    return e;
}

Message accessRestrictedMessage() {
    return Message::withButtons("Acesso restrito.|Você não tem permissão para usar esta parte do "
                                "sistema. Peça ao administrador que lhe conceda o acesso.",
                                appearance().caption, Icon::Hand, button::Ok);
}

void tell(const std::string& text, Icon icon) {
    messages().show(Message::withButtons(text, appearance().caption, icon, button::Ok));
}

void tellFailure(const Error& error) {
    // A refusal is shown without a number and with the default icon.
    if (isRefusal(error)) return tell(error.text);
    // The engine's code wins over the program's own: text "X" with engineCode 0 and code 7 shows
    // "X (7)".
    const int number = error.engineCode != 0 ? error.engineCode : error.code;
    tell(error.text + " (" + std::to_string(number) + ")", Icon::Hand);
}

} // namespace saldora::security
