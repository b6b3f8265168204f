#pragma once
// The vendor's web addresses the launcher shows and opens, from MENU_KVELT.INI in the program
// folder (section "Enderecos"): the home page, the announcement page shown in the window, the
// page of video lessons and the page on network installation.
#include "data/settings_keys.h"

#include <string>
#include <string_view>

namespace saldora::launcher {

struct Addresses {
    std::string site;         // the home page
    std::string announcement; // by default the site's "/menu_anuncio.php"
    std::string videos;
    std::string network; // by default the site's "/Rede.html"
};

Addresses readAddresses(std::string_view file = settings::menu_kvelt::file);

// The home page as its button shows it: without the scheme and the final slash.
std::string shownAddress(std::string_view address);

} // namespace saldora::launcher
