#pragma once
// The login of the run: the security component's handle (0 while nobody is logged in) and the
// current user's name, as the reports print it.
#include "platform/single_instance.h"

#include <cstdint>
#include <string>

namespace saldora::app {

struct Session {
    int32_t handle = 0;
    std::string userName; // 40 characters at most, UTF-8
    // The code the program ends with when the frame has ended: 2 after the security component
    // refused the user access to the frame.
    int exitCode = 0;
};

Session& session();

// The application name and the caption of the security component's calls.
inline constexpr const char* kApplicationName = "KVELT";
inline constexpr const char* kSecurityCaption = "KVELT | Menu Principal";
// The mark that keeps a second copy of the program from logging in on this machine.
inline constexpr const char* kSingleInstanceName = platform::kProgramInstance;

} // namespace saldora::app
