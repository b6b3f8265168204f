/*
 * Adds two groups to the criteria window: sending options, and e-mail settings loaded from the
 * program folder when the window is built. On running, the entries are read back over the loaded
 * settings, then checked and saved. Only after that does the shared Run, installed by setRun,
 * receive the window, the criteria and the choices. A failed check or save, or the absence of a
 * Run, calls done with the criteria directly.
 */
#include "screens/enviar_extratos.h"

#include "data/message_service.h"
#include "ui/pictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace saldora::screens {
namespace {

// This function-local static is shared by every window and stays empty until setRun is called.
EnviarExtratos::Run& run() {
    static EnviarExtratos::Run r;
    return r;
}

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Surrounding blanks are trimmed; the password and the body are read without this helper.
std::string s(const QString& text) {
    return text.trimmed().toStdString();
}

} // namespace

void EnviarExtratos::setRun(Run r) {
    run() = std::move(r);
}

EnviarExtratos::EnviarExtratos(std::string programFolder)
    : SelecionaSaldora(kProcedure, "Enviar Extratos"), programFolder_(std::move(programFolder)) {
    auto* controls = new QWidget;
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);

    auto* statements = new QGroupBox("Extratos", controls);
    statements->setObjectName("Extratos");
    auto* options = new QVBoxLayout(statements);
    // Check boxes appear in the order this helper is called.
    auto check = [&](const char* name, const char* text) {
        auto* c = new QCheckBox(text, statements);
        c->setObjectName(name);
        options->addWidget(c);
        return c;
    };
    omitWithoutPostings_ = check("OmiteSemLancamentos", "Omitir clientes sem lançamentos no período");
    omitZeroBalance_ = check("OmiteSaldoZero", "Omitir clientes com saldo final zero");
    sendAgain_ = check("Reenviar", "Enviar de novo os extratos já enviados neste período");
    auto* folderRow = new QHBoxLayout;
    folder_ = new QLineEdit(q(kDefaultFolder), statements);
    folder_->setObjectName("PastaExtratos");
    auto* browse = ui::makeButton(statements, "EscolhePasta", "...", "Escolhe a pasta dos arquivos");
    folderRow->addWidget(new QLabel("Pasta dos arquivos:", statements));
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    options->addLayout(folderRow);
    connect(browse, &QPushButton::clicked, this, &EnviarExtratos::chooseFolder);
    column->addWidget(statements);

    auto* mail = new QGroupBox("E-mail", controls);
    mail->setObjectName("Email");
    auto* form = new QFormLayout(mail);
    auto entry = [&](const char* name, const char* label) {
        auto* e = new QLineEdit(mail);
        e->setObjectName(name);
        form->addRow(label, e);
        return e;
    };
    server_ = entry("Servidor", "Servidor SMTP:");
    // The range bounds what the spin box accepts, so settings() never gets a port of 0.
    port_ = new QSpinBox(mail);
    port_->setObjectName("Porta");
    port_->setRange(1, 65535);
    form->addRow("Porta:", port_);
    user_ = entry("Usuario", "Usuário:");
    password_ = entry("Senha", "Senha:");
    password_->setEchoMode(QLineEdit::Password);
    sender_ = entry("Remetente", "E-mail do remetente:");
    senderName_ = entry("NomeRemetente", "Nome do remetente:");
    subject_ = entry("Assunto", "Assunto:");
    body_ = new QPlainTextEdit(mail);
    body_->setObjectName("Corpo");
    body_->setTabChangesFocus(true);
    body_->setMinimumHeight(90);
    form->addRow("Mensagem:", body_);
    auto* fields = new QLabel("Campos: {cliente} {codigo} {periodo} {saldo}", mail);
    form->addRow("", fields);
    column->addWidget(mail);
    addBelowCriteria(controls);

    // A load failure is reported but does not stop the window, which falls back to the defaults.
    auto loaded = mailing::MailSettings::load(programFolder_);
    if (!loaded)
        messages().show(Message::withButtons(loaded.error().text, "Atenção", Icon::Exclamation,
                                             button::Ok));
    // loaded_ keeps the values that have no entry, so settings() can carry them over.
    loaded_ = loaded ? *loaded : mailing::MailSettings::defaults();
    show(loaded_);
}

void EnviarExtratos::show(const mailing::MailSettings& m) {
    server_->setText(q(m.server));
    port_->setValue(m.port);
    user_->setText(q(m.user));
    password_->setText(q(m.password));
    sender_->setText(q(m.sender));
    senderName_->setText(q(m.senderName));
    subject_->setText(q(m.subject));
    body_->setPlainText(q(m.body));
}

SendingChoices EnviarExtratos::choices() const {
    SendingChoices c;
    c.omitWithoutPostings = omitWithoutPostings_->isChecked();
    c.omitZeroBalance = omitZeroBalance_->isChecked();
    c.sendAgain = sendAgain_->isChecked();
    c.folder = s(folder_->text());
    // A folder entry of only blanks trims to empty and becomes kDefaultFolder.
    if (c.folder.empty()) c.folder = kDefaultFolder;
    return c;
}

mailing::MailSettings EnviarExtratos::settings() const {
    // Starting from loaded_ preserves the values the window has no entry for.
    mailing::MailSettings m = loaded_;
    m.server = s(server_->text());
    m.port = port_->value();
    m.user = s(user_->text());
    m.password = password_->text().toStdString(); // as typed: blanks may belong to it
    m.sender = s(sender_->text());
    m.senderName = s(senderName_->text());
    m.subject = s(subject_->text());
    // The body is kept untrimmed, like the password.
    m.body = body_->toPlainText().toStdString();
    return m;
}

void EnviarExtratos::chooseFolder() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, "Pasta dos Extratos", folder_->text());
    // Cancelling the dialog returns an empty string, which leaves the folder unchanged.
    if (!chosen.isEmpty()) folder_->setText(chosen);
}

void EnviarExtratos::runWith(const Criteria& criteria, std::function<void(const Criteria&)> done) {
    // The settings are checked and kept before anything runs, so a mistake costs no pass.
    const mailing::MailSettings m = settings();
    Status problem = m.check();
    // Saving happens only when the check passes, so problem holds the first failure.
    if (problem) problem = m.save(programFolder_);
    if (!problem) {
        messages().show(Message::withButtons(problem.error().text, "Atenção", Icon::Exclamation,
                                             button::Ok));
        // done is still called with the criteria, so the caller's flow goes on even though nothing
        // was sent.
        done(criteria);
        return;
    }
    // loaded_ changes only after a successful save, so it holds the last settings that passed both
    // steps.
    loaded_ = m;
    // Without an installed Run, nothing is sent and done is called at once.
    if (run()) run()(*this, criteria, choices(), std::move(done));
    else done(criteria);
}

} // namespace saldora::screens
