#pragma once
// The program's global variables: one copy for the whole process, the value one window leaves
// being what the next one finds.
#include <cstdint>
#include <string>

namespace saldora {

// The criteria of the posting screens, processes and reports. The windows share one set for the
// whole process (what one window leaves is the next one's default); the code below the windows
// receives a copy, so a batch command or a test runs it without touching the process's set.
struct Criteria {
    std::string cliente1; // Cliente1, Cliente2: client codes (cp1252)
    std::string cliente2 = std::string(40, 'Z');
    int32_t data1 = 0; // Data1, Data2: day numbers, 0 for none
    int32_t data2 = 0;
};

struct Globals {
    std::string defaultPath;    // GLO:DefaultPath: the data folder last chosen
    uint8_t setDefaultPath = 0; // GLO:SetDefaultPath: 1 = open it without asking
    std::string login;          // GLO:Login, as typed in the login window (UTF-8)
    std::string password;       // GLO:Password
    std::string meuPapelParede; // GLO:MeuPapelParede: wallpaper of the main frame; blank = none
    uint8_t enterTab = 0;       // GLO:EnterTab: Enter moves to the next control
    Criteria criteria;          // Cliente1, Cliente2, Data1, Data2 of the windows
};

Globals& globals();

} // namespace saldora
