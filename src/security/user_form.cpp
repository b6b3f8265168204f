/*
 * Edits one user, new or existing, in a window-modal form and leaves the storing to the Save
 * callback the caller passes in. OK hands it the login, name and administrator box; a failure is
 * shown and the form stays open for another try, while success accepts the form, which runs the
 * saved callback and deletes the form.
 */
#include "security/user_form.h"

#include "messages/enter_as_tab.h"
#include "security/appearance.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::security {

UserForm* UserForm::start(const User& user, bool adding, Save save, std::function<void()> saved,
                          QWidget* parent) {
    // open() makes the form window-modal without blocking; saved runs only on acceptance, never on
    // Cancela.
    auto* form = new UserForm(user, adding, std::move(save), parent);
    connect(form, &QDialog::accepted, form, [saved = std::move(saved)] {
        if (saved) saved();
    });
    form->open();
    return form;
}

UserForm::UserForm(const User& user, bool adding, Save save, QWidget* parent)
    : QDialog(parent), save_(std::move(save)) {
    setObjectName("CadastraUsuario");
    setAttribute(Qt::WA_DeleteOnClose);
    dress(*this, adding ? "Registo será incluido" : "Registro será alterado");

    // Entries are held to the files' login and name widths.
    login_ = namedEntry(*this, "LOGIN", files::kLoginWidth, false);
    login_->setText(QString::fromStdString(user.login));
    // An existing user's login cannot be edited; only name and administrator change.
    login_->setReadOnly(!adding);
    name_ = namedEntry(*this, "NOME", files::kNameWidth, false);
    name_->setText(QString::fromStdString(user.name));
    administrator_ = new QCheckBox("Administrador (todos os direitos)", this);
    administrator_->setObjectName("ADMINISTRADOR");
    administrator_->setChecked(user.administrator);

    auto* form = new QFormLayout;
    auto addRow = [&](const char* prompt, QWidget* control) {
        auto* label = new QLabel(prompt, this);
        label->setObjectName(control->objectName() + ":Prompt");
        label->setBuddy(control);
        form->addRow(label, control);
    };
    addRow("&Login:", login_);
    addRow("&Nome:", name_);
    form->addRow(administrator_);
    // Only a new user gets this hint, since his first password is his login.
    if (adding) {
        auto* hint = new QLabel("A senha inicial do novo usuário é o próprio login.", this);
        hint->setObjectName("AVISO");
        form->addRow(hint);
    }

    auto* ok = namedButton(*this, "OK", "OK", "Grava e Fecha a Tela");
    ok->setDefault(true);
    auto* cancel = namedButton(*this, "CANCELA", "&Cancela", "Cancela Esta Operação");
    connect(ok, &QPushButton::clicked, this, &UserForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    keys::followEnterAsTab(this);
    (adding ? login_ : name_)->setFocus();
}

void UserForm::confirm() {
    Status s = save_(login_->text().toStdString(), name_->text().toStdString(),
                     administrator_->isChecked());
    // The error is shown and the entries stay, so the user can correct them and press OK again.
    if (!s) return tellFailure(s.error());
    accept();
}

} // namespace saldora::security
