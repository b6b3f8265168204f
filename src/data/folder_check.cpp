#include "data/folder_check.h"

#include "data/system_error.h"

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace saldora {

std::optional<std::string> folderWriteRefusal(const std::string& folder) {
    // About what the first start writes: the security file and a data file or two.
    constexpr size_t kProbeBytes = 64 * 1024;
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/~saldora-gravacao-" +
                             std::to_string(getpid());
    auto refusal = [](int error) {
        return systemErrorText(error) + " (" + std::to_string(error) + ")";
    };
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return refusal(errno);
    // A file size limit would otherwise end the process with a signal instead of an error.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<char> zeros(kProbeBytes, 0);
    int error = 0;
    for (size_t done = 0; done < zeros.size() && error == 0;) {
        ssize_t n = ::write(fd, zeros.data() + done, zeros.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    std::signal(SIGXFSZ, previous);
    ::unlink(path.c_str());
    if (error != 0) return refusal(error);
    return std::nullopt;
}

} // namespace saldora
