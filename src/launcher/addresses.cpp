/*
 * Reads the launcher's web addresses from an INI file. A blank key falls back to the key's
 * default. The announcement and network pages, when still blank after that, are built from the
 * home page. shownAddress trims an address for its button.
 */
#include "launcher/addresses.h"

#include "data/ini.h"

namespace saldora::launcher {
namespace {

// Drops blanks and tabs at both ends; a value made only of them becomes the empty string.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

// A blank key stands for its default.
std::string value(std::string_view file, const ini::Setting& setting) {
    std::string v = trimmed(ini::read(file, setting));
    return v.empty() ? std::string(setting.defaultValue) : v;
}

} // namespace

Addresses readAddresses(std::string_view file) {
    namespace k = settings::menu_kvelt;
    Addresses a;
    a.site = value(file, k::site);
    // Trailing slashes go so that the appended page path does not follow the site's own slash.
    std::string server = a.site;
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    a.announcement = value(file, k::announcement);
    // Only a blank key with a blank default reaches this; with a blank site too, the address is
    // the bare path.
    if (a.announcement.empty()) a.announcement = server + std::string(k::announcementPath);
    a.videos = value(file, k::videos);
    a.network = value(file, k::network);
    if (a.network.empty()) a.network = server + std::string(k::networkPath);
    return a;
}

std::string shownAddress(std::string_view address) {
    std::string s(address);
    // Everything up to and including the first "://" goes.
    if (auto scheme = s.find("://"); scheme != std::string::npos) s.erase(0, scheme + 3);
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace saldora::launcher
