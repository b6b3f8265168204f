/*
 * Shows a dialog that switches the logged-in user without giving up the handle: it takes a login
 * and password and hands them to Security::changeLogin. start builds the window, ties its finished
 * signal to the caller's callback and opens it window-modal, then returns at once. The window
 * deletes itself when closed, so the returned pointer is only good until then. On success confirm
 * accepts; on a refused login it clears the password and keeps the dialog open; on any other
 * failure it shows the error and closes when the handle is no longer logged in.
 */
#include "security/login_change_window.h"

#include "messages/enter_as_tab.h"
#include "security/appearance.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace saldora::security {

LoginChangeWindow* LoginChangeWindow::start(Security& security, Handle handle,
                                            const std::string& login, const std::string& password,
                                            std::function<void(bool changed)> done,
                                            QWidget* parent) {
    auto* window = new LoginChangeWindow(security, handle, login, password, parent);
    // The callback gets true only for Accepted; closing by Cancela, reject or the window's close
    // gives false.
    connect(window, &QDialog::finished, window, [done = std::move(done)](int result) {
        if (done) done(result == QDialog::Accepted);
    });
    // open() returns at once, so the result reaches the caller only through `done`.
    window->open();
    return window;
}

LoginChangeWindow::LoginChangeWindow(Security& security, Handle handle, const std::string& login,
                                     const std::string& password, QWidget* parent)
    : QDialog(parent), security_(security), handle_(handle) {
    setObjectName("AlteraLogin");
    // The dialog frees itself on close; nothing may use `window` after `done` has run.
    setAttribute(Qt::WA_DeleteOnClose);
    dress(*this, "Altera Login");

    login_ = namedEntry(*this, "LOGIN", files::kLoginWidth, false);
    // Prefilled values are trimmed, so padded fields from fixed-width records arrive without the
    // trailing spaces.
    login_->setText(QString::fromStdString(login).trimmed());
    password_ = namedEntry(*this, "SENHA", kPasswordWidth, true);
    password_->setText(QString::fromStdString(password).trimmed());
    auto* form = new QFormLayout;
    auto addRow = [&](const char* prompt, QLineEdit* entry) {
        auto* label = new QLabel(prompt, this);
        // Prompts are named after their entries, e.g. "LOGIN:Prompt", and the buddy makes the &
        // shortcut focus the entry.
        label->setObjectName(entry->objectName() + ":Prompt");
        label->setBuddy(entry);
        form->addRow(label, entry);
    };
    addRow("&Login:", login_);
    addRow("&Senha:", password_);

    auto* ok = namedButton(*this, "OK", "&Sim", "Confirma a ação");
    ok->setDefault(true);
    auto* cancel = namedButton(*this, "CANCELA", "&Cancela", "Cancela Esta Operação");
    connect(ok, &QPushButton::clicked, this, &LoginChangeWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    keys::followEnterAsTab(this);
    login_->setFocus();
}

void LoginChangeWindow::confirm() {
    Status s = security_.changeLogin(handle_, login_->text().toStdString(),
                                     password_->text().toStdString());
    // On success the handle now belongs to the new user; accept() fires finished with Accepted.
    if (s) return accept();
    // The password is cleared on every failure so it is never left in the box.
    password_->clear();
    if (s.error().code == errc::Refused) {
        tell("Login ou senha inválidos.");
        login_->setFocus();
        login_->selectAll();
        return;
    }
    tellFailure(s.error());
    // NotLoggedIn means the handle is gone, so retrying cannot work and the window closes as not
    // changed.
    if (s.error().code == errc::NotLoggedIn) reject();
}

} // namespace saldora::security
