/*
 * Decides whether and how a command starts. A command exists if its table entry has a starter or
 * one was set for its id by setStarter; a set starter takes precedence over the table's. A command
 * is startable if it is an item, exists and its id is not held. It is allowed if the user holds
 * every one of its right bits in area Main. Each change of starters or holds calls the changed
 * callback.
 */
#include "app/screen_catalog.h"

#include "app/commands.h"
#include "app/session.h"
#include "security/component.h"

#include <algorithm>

namespace saldora::app {

const char* const kMainRights =
    "Access|Cadastros|Relatórios|Exclusão de lançamen|Envio de extratos|||||||||||||||||||||||||||";
const char* const kQuickAccessRights = "Access|||||||||||||||||||||||||||||||";

ScreenCatalog& screens() {
    static ScreenCatalog catalog;
    return catalog;
}

void ScreenCatalog::setStarter(ScreenId id, std::function<void()> start) {
    if (start)
        replaced_[id] = std::move(start);
    else
        replaced_.erase(id);
    if (changed_) changed_();
}

bool ScreenCatalog::exists(const Command& c) const {
    if (c.id != ScreenId::None)
        if (replaced_.count(c.id)) return true;
    return c.start != nullptr;
}

bool ScreenCatalog::allowed(const Command& c) const {
    if (c.right == 0) return true;
    uint32_t have = security::ds_Allowed(session().handle, "Main", 0);
    // Every required bit must be held. For right 0b110, having 0b100 is refused.
    return (have & c.right) == c.right;
}

void ScreenCatalog::hold(ScreenId id, bool held) {
    int& n = holds_[id];
    // Holds are counted: two holds and one release still leave the id held, and a release below
    // zero stays at zero.
    n = held ? n + 1 : std::max(0, n - 1);
    if (changed_) changed_();
}

bool ScreenCatalog::held(ScreenId id) const {
    auto it = holds_.find(id);
    return id != ScreenId::None && it != holds_.end() && it->second > 0;
}

bool ScreenCatalog::startable(const Command& c) const {
    return c.kind == Command::Item && exists(c) && !held(c.id);
}

bool ScreenCatalog::start(const Command& c) const {
    if (!startable(c)) return false;
    // A command can be startable but not allowed: the user is then told access is restricted and
    // nothing starts.
    if (!allowed(c)) {
        security::ds_SecurityMessage("AccessRestricted");
        return false;
    }
    if (c.id != ScreenId::None)
        if (auto it = replaced_.find(c.id); it != replaced_.end()) {
            auto replaced = it->second; // it may replace itself
            replaced();
            return true;
        }
    c.start();
    return true;
}

bool ScreenCatalog::start(ScreenId id) const {
    const Command* c = command(id);
    return c && start(*c);
}

} // namespace saldora::app
