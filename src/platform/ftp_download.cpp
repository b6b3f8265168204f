/*
 * Downloads one file over FTP with libcurl into a hidden temporary file in the local folder, then
 * renames it over the final file. The write callback counts bytes into a Target shared through
 * WRITEDATA and aborts the transfer once the size limit is passed. Every failure after the
 * temporary file exists closes and removes it, so only a complete, flushed file ever replaces the
 * old one.
 */
#include "platform/ftp_download.h"

#include "data/file_names.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace saldora::platform {
namespace {

struct Target {
    std::FILE* file = nullptr;
    int64_t written = 0, maxBytes = 0;
    bool tooLarge = false;
};

size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Target*>(user);
    const size_t n = size * count;
    // The count grows before the check, so the chunk that passes the limit is counted but never
    // written.
    t->written += static_cast<int64_t>(n);
    if (t->written > t->maxBytes) {
        t->tooLarge = true;
        // Returning fewer bytes than were handed over makes libcurl stop with a write error.
        return 0; // ends the transfer
    }
    return std::fwrite(data, 1, n, t->file);
}

} // namespace

void initialiseFtp() {
    static std::once_flag once;
    // call_once makes every call after the first do nothing.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Status ftpDownload(const FtpDownload& r) {
    initialiseFtp();
    namespace fs = std::filesystem;
    // A temporary file beside the one it replaces, so that the rename cannot cross file systems.
    std::string temporary = (fs::path(r.localFolder) / ".VERSOES-XXXXXX").string();
    // mkstemp replaces the XXXXXX in place, which is why the name is kept in a writable string.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Error{1, "não foi possível criar o arquivo temporário"};
    ::fchmod(fd, 0644);
    Target target;
    target.file = ::fdopen(fd, "wb");
    target.maxBytes = r.maxBytes;
    auto discard = [&](Error e) -> Status {
        if (target.file) std::fclose(target.file);
        target.file = nullptr;
        ::unlink(temporary.c_str());
        return e;
    };
    if (!target.file) {
        ::close(fd);
        return discard(Error{1, "não foi possível abrir o arquivo temporário"});
    }

    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return discard(Error{1, "o cliente FTP não pôde ser iniciado"});
    CURL* c = curl.get();
    std::string folder = r.serverFolder;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const std::string url = "ftp://" + r.host + ":" + std::to_string(r.port) + "/" +
                            (folder.empty() ? "" : folder + "/") + r.fileName;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERNAME, r.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, r.password.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L); // passive mode
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 1L); // ASCII
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutMs));
    // This option takes whole seconds: 10000 ms gives 10, and anything under 1000 ms would give 0,
    // so it is raised to 1.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, r.connectTimeoutMs / 1000L));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(r.transferTimeoutMs));
    // Refuses early when the server announces a size over the limit; the callback's count covers
    // servers that announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // timeouts without signals, off the main thread
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &target);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode rc = curl_easy_perform(c);
    // Checked before rc, since an oversized file also ends in a write error and this message says
    // more.
    if (target.tooLarge)
        return discard(Error{1, "arquivo maior que " + std::to_string(r.maxBytes) + " bytes"});
    if (rc != CURLE_OK)
        return discard(Error{static_cast<int>(rc), *errorText ? errorText : curl_easy_strerror(rc),
                             static_cast<int>(rc)});
    // Flushed and synced before the rename, so the file that replaces the old one is complete on
    // disk.
    if (std::fflush(target.file) != 0 || ::fsync(::fileno(target.file)) != 0)
        return discard(Error{1, "não foi possível gravar o arquivo recebido"});
    std::fclose(target.file);
    target.file = nullptr;
    const std::string final = file_names::resolveIn(r.localFolder, r.fileName);
    std::error_code ec;
    // Both paths lie in the same folder, so the rename replaces the final file in a single step.
    fs::rename(temporary, final, ec);
    if (ec) {
        ::unlink(temporary.c_str());
        return Error{1, "não foi possível substituir " + final + ": " + ec.message()};
    }
    return {};
}

} // namespace saldora::platform
