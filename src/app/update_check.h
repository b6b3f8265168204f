#pragma once
// The update check ("Existe uma nova versão ?"): the notice "Aviso" while the versions file
// VERSOES.INI is fetched by FTP off the GUI thread, then the published version (section "06",
// key "ver") compared with the program's own. Any difference, a blank one included, is a new
// version. Every failure of the transfer ends the check without a word. Where it asks (host,
// user, password, server folder, the web site named in the message, the time limits) is read
// from ATUALIZA.INI in the program folder at every check.
#include "data/message_service.h"
#include "messages/message_options.h"
#include "platform/ftp_download.h"
#include "ui/screen.h"

#include <functional>
#include <string>

namespace saldora::app {

namespace update_check {

// The request made of the FTP server, from ATUALIZA.INI; `localFolder` the current folder.
platform::FtpDownload request();
// The web site the new-version message sends the user to.
std::string site();

// The published version equals the program's, each left-aligned and without trailing blanks.
bool isCurrent(std::string_view published);
// The message after a completed transfer, and the one-shot options set just before it.
Message resultMessage(std::string_view published, std::string_view site);
message_box::MessageOptions resultOptions(bool current);

} // namespace update_check

// The notice window, open while the transfer runs. The frame and every other screen stay usable.
class UpdateCheck : public ui::Screen {
    Q_OBJECT
  public:
    enum Outcome { Failed, Current, NewVersion };

    // Opens the notice and starts the transfer.
    static UpdateCheck* start();

  signals:
    // After the message (when there was one) has been answered.
    void ended(int outcome);

  private:
    UpdateCheck();
    void transferEnded(const Status& status);
};

} // namespace saldora::app
