#pragma once
// Fetching one file from an FTP server (the versions file of the update check), with libcurl:
// passive mode, ASCII transfer, a limit on the time to connect, on the whole transfer and on the
// file's size. Blocking: it runs off the GUI thread. The file arrives in a temporary file of the
// local folder and replaces the file of its name (matched without regard to case) only once it
// is complete; on any failure nothing is left behind and the old file stays as it was.
#include "data/result.h"

#include <cstdint>
#include <string>

namespace saldora::platform {

struct FtpDownload {
    std::string host;
    int port = 21;
    std::string user, password;
    std::string serverFolder;      // "public_html/VEXA"
    std::string fileName;          // "VERSOES.INI"
    std::string localFolder;       // where the file goes; nothing else is written
    int connectTimeoutMs = 10000;  // connecting and every answer of the server
    int transferTimeoutMs = 20000; // the whole exchange
    int64_t maxBytes = 64 * 1024;  // a larger file is refused
};

// Once, on the main thread, before the first download starts.
void initialiseFtp();

// Downloads the file; an error says what failed (in the engine's words).
Status ftpDownload(const FtpDownload& request);

} // namespace saldora::platform
