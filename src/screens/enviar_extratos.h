#pragma once
// EnviarExtratos, "Enviar Extratos": the statement's criteria (the same window and rules as
// SelecionaSaldora) with what sending each client its own statement needs: leaving out clients
// without postings in the period or whose balance ends at zero, sending again what went already,
// the folder the PDFs are written to, and the e-mail settings of EXTRATOS.INI. OK writes the
// settings and runs: both preparation passes, one PDF per client, each sent by e-mail, and the
// list of what was sent and what was not.
#include "mailing/mail_settings.h"
#include "screens/seleciona_saldora.h"

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace saldora::screens {

// What the window adds to the criteria.
struct SendingChoices {
    bool omitWithoutPostings = false, omitZeroBalance = false, sendAgain = false;
    std::string folder; // UTF-8
};

class EnviarExtratos : public SelecionaSaldora {
    Q_OBJECT
  public:
    static constexpr const char* kProcedure = "EnviarExtratos";
    // The folder of the PDFs when none was chosen, beside the program.
    static constexpr const char* kDefaultFolder = "./EXTRATOS";

    using Run = std::function<void(ui::Screen& window, const Criteria& criteria,
                                   const SendingChoices& choices,
                                   std::function<void(const Criteria&)> done)>;
    static void setRun(Run run);

    // The e-mail settings are read from EXTRATOS.INI of `programFolder` (the current folder).
    explicit EnviarExtratos(std::string programFolder = ".");

    SendingChoices choices() const;
    // The settings as the window's entries hold them.
    mailing::MailSettings settings() const;

  protected:
    void runWith(const Criteria& criteria, std::function<void(const Criteria&)> done) override;

  private:
    void chooseFolder();
    void show(const mailing::MailSettings& s);

    std::string programFolder_;
    mailing::MailSettings loaded_; // what the entries do not show (time limit, CA file)
    QCheckBox *omitWithoutPostings_, *omitZeroBalance_, *sendAgain_;
    QLineEdit* folder_;
    QLineEdit *server_, *user_, *password_, *sender_, *senderName_, *subject_;
    QSpinBox* port_;
    QPlainTextEdit* body_;
};

} // namespace saldora::screens
