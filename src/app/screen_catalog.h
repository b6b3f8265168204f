#pragma once
// Starting the program's commands (the table in commands.h): every start from a menu, the
// toolbar, the quick-access tree or a key goes through one place, which checks the right of area
// "Main" the command needs, so greying a menu is never the only guard. It also keeps the holds:
// a command held back while another window stands is greyed everywhere and does not start.
#include <cstdint>
#include <functional>
#include <map>

namespace saldora::app {

struct Command;

// The commands other code names: the screens, and the few commands started from more than one
// place or held back.
// clang-format off
enum class ScreenId {
    None,
    CompanyData, Clients, Accounts, Postings, Closing,          // A-Cadastros
    PrinterSetup, ClientListing, AccountListing, Statement, SendStatements, // C-Relatórios
    DeleteAll, DeleteOne, Wallpaper,                            // D-Outras Rotinas
    UpdateCheck, ExportClients,                                 // F-Saída
    About,                                                      // G-Ajuda
    Users, ChangePassword, LockScreen, ChangeLogin, WhoIsOn,    // H-Segurança
    QuickAccess, DataParameters, Themes, Fonts, Calculator, Agenda, Help, // the toolbar
};
// clang-format on

// Bits of the rights of area "Main", in the order given to the rights editor.
namespace main_right {
constexpr uint32_t Access = 1, Cadastros = 2, Relatorios = 4, Exclusao = 8, EnviarExtratos = 16;
} // namespace main_right

// The rights of area "Main" as the rights editor shows them: five names and 27 empty ones.
extern const char* const kMainRights;
extern const char* const kQuickAccessRights;

class ScreenCatalog {
  public:
    // Puts another starter in place of the one the table declares (a test's stand-in); an empty
    // one puts the declared starter back.
    void setStarter(ScreenId id, std::function<void()> start);
    bool exists(const Command& c) const;
    // Whether the logged-in user holds the command's rights now (read each time).
    bool allowed(const Command& c) const;
    // A command held back while another window stands (the statement while the posting
    // criteria are open): it is greyed everywhere and starting it does nothing. Holds count.
    void hold(ScreenId id, bool held);
    bool held(ScreenId id) const;
    // What the tree and the toolbar show: it exists and is not held. A refused right is told
    // when the user starts it.
    bool startable(const Command& c) const;
    // What the menu shows: startable, and the user holds its rights.
    bool available(const Command& c) const { return startable(c) && allowed(c); }
    // Runs whenever a hold or a starter changes, so the frame greys or restores the commands.
    void setChanged(std::function<void()> handler) { changed_ = std::move(handler); }
    // Starts the command when it exists, is not held and the user may; a refused right shows
    // the component's "AccessRestricted" message. True when started.
    bool start(const Command& c) const;
    bool start(ScreenId id) const;

  private:
    std::map<ScreenId, std::function<void()>> replaced_;
    std::map<ScreenId, int> holds_;
    std::function<void()> changed_;
};

ScreenCatalog& screens();

} // namespace saldora::app
