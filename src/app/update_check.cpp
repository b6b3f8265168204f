/*
 * Fetches the versions file by FTP and tells the user whether the program is up to date. start
 * opens the notice and builds the request on the GUI thread from ATUALIZA.INI. It then runs the
 * download on a thread of its own, which shares only a status object with the handler. When the
 * thread ends, transferEnded runs on the notice's thread: it closes the notice, reads the
 * published version from the fetched file and shows the result with options set just before the
 * message.
 */
#include "app/update_check.h"

#include "data/program_version.h"
#include "data/ini.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "ui/pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QThread>

#include <filesystem>
#include <memory>

namespace saldora::app {

namespace update_check {
namespace {
namespace keys = settings::atualiza;

std::string setting(const ini::Setting& s) {
    return ini::read(keys::file, s);
}

// A missing, zero or negative value falls back to the setting's default; the result is capped at
// 600 s and given in milliseconds: 30 gives 30000, 900 gives 600000.
int seconds(const ini::Setting& s) {
    long n = ini::readNumber(keys::file, s);
    if (n <= 0) n = std::stol(std::string(s.defaultValue));
    return static_cast<int>(std::min(n, 600L)) * 1000;
}

std::string_view trimmed(std::string_view s) {
    s = fixed::clip(s);
    // Drops the leading spaces left after clip; for an all-blank string find_first_not_of gives
    // npos, min turns that into the size, and the string becomes empty.
    s.remove_prefix(std::min(s.size(), s.find_first_not_of(' ')));
    return s;
}

} // namespace

platform::FtpDownload request() {
    platform::FtpDownload r;
    r.host = setting(keys::host);
    r.port = static_cast<int>(ini::readNumber(keys::file, keys::port));
    // A port outside 1 to 65535, or none set, becomes 21, the usual FTP port.
    if (r.port <= 0 || r.port > 65535) r.port = 21;
    r.user = setting(keys::user);
    r.password = setting(keys::password);
    r.serverFolder = setting(keys::folder);
    r.fileName = "VERSOES.INI";
    // The file is saved into the process's current folder as it is at the time of the check.
    r.localFolder = std::filesystem::current_path().string();
    r.connectTimeoutMs = seconds(keys::connectTimeout);
    r.transferTimeoutMs = seconds(keys::transferTimeout);
    return r;
}

std::string site() {
    return setting(keys::site);
}

bool isCurrent(std::string_view published) {
    return trimmed(published) == trimmed(version::paddedText());
}

Message resultMessage(std::string_view published, std::string_view site) {
    // Equal versions get the short message; otherwise both versions are shown, with the site to go
    // to.
    if (isCurrent(published))
        return Message::withButtons("Sua versão já é a mais recente.", "Aviso", Icon::None,
                                    button::Ok);
    return Message::withButtons("Sua versão atual é: " + version::paddedText() +
                                    "|Nova versão.......: " + std::string(trimmed(published)) +
                                    "||Saia do programa e entre no site \"" + std::string(site) +
                                    "\" e faça a atualização usando o link \"atualizações\".",
                                "Aviso", Icon::None, button::Ok);
}

message_box::MessageOptions resultOptions(bool current) {
    message_box::MessageOptions o;
    o.align = "C";
    o.fontStyle = 700;
    o.useColor = true;
    // BGR: white for a new version, light green RGB(152, 251, 152) when up to date.
    o.color = current ? (152 | 251 << 8 | 152 << 16) : 0xFFFFFF;
    return o;
}

} // namespace update_check

UpdateCheck::UpdateCheck() : ui::Screen("VerificaAtualizacoes") {
    setWindowTitle("Aviso");
    setResizable(false);
    setSavesState(false);
    setClosable(false); // it ends when the transfer does
    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setPixmap(ui::programPicture("Atualizacoes.gif"));
    auto* text = new QLabel("Verificando atualizações. Aguarde ...", this);
    text->setObjectName("String1");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(image);
    layout->addWidget(text, 1);
}

UpdateCheck* UpdateCheck::start() {
    platform::initialiseFtp();
    auto* notice = new UpdateCheck;
    notice->open();
    // The transfer on a thread of its own. Its result comes back to the notice through a queued
    // signal; when the notice is gone first (the frame closed), nobody hears it.
    auto status = std::make_shared<Status>();
    // The request is built now, on the GUI thread, and moved into the lambda, so the thread only
    // writes the shared status.
    auto* thread = QThread::create(
        [status, request = update_check::request()] { *status = platform::ftpDownload(request); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The notice is the context object: the handler runs on its thread and is disconnected if the
    // notice is deleted before the thread ends.
    connect(thread, &QThread::finished, notice,
            [notice, status] { notice->transferEnded(*status); });
    thread->start();
    return notice;
}

void UpdateCheck::transferEnded(const Status& status) {
    // The notice closes before any message is shown.
    finish(ui::result::Completed);
    // A failed transfer emits Failed and shows no message.
    if (!status) {
        emit ended(Failed);
        return;
    }
    // A field of 32 characters holds the published version.
    const std::string published =
        ini::read(settings::versoes::file, settings::versoes::version).substr(0, 32);
    const bool current = update_check::isCurrent(published);
    // Set just before show, so they apply to this message: bold, centred, and coloured by the
    // result.
    message_box::currentMessageOptions() = update_check::resultOptions(current);
    messages().show(update_check::resultMessage(published, update_check::site()));
    emit ended(current ? Current : NewVersion);
}

} // namespace saldora::app
