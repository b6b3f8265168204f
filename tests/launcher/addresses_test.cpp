// The vendor's addresses from MENU_KVELT.INI: defaults, the pages that follow the home page's
// server, and keys left blank.
#include "data/ini.h"
#include "launcher/addresses.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

using namespace saldora;
using saldora::testing::WorkFolder;

// Keys are written to ./menu_kvelt.ini by a relative path, and readAddresses takes no path. Each
// case therefore relies on the fresh WorkFolder it creates, so keys from one case never reach the
// next.
TEST(LauncherAddresses, DefaultsAndWhatTheFileSays) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> keys; // written to section Enderecos
        launcher::Addresses expected;
    };
    const std::vector<Case> cases = {
        {"no file",
         {},
         {"https://www.saldora.com.br", "https://www.saldora.com.br/menu_anuncio.php",
          "https://www.youtube.com/@saldora/playlists", "https://www.saldora.com.br/Rede.html"}},
        {"another server: the announcement and network pages follow it",
         {{"site", "http://intranet.local/vexa/"}},
         {"http://intranet.local/vexa/", "http://intranet.local/vexa/menu_anuncio.php",
          "https://www.youtube.com/@saldora/playlists", "http://intranet.local/vexa/Rede.html"}},
        {"every page named; blanks around values do not count",
         {{"Site", "http://a.example"},
          {"ANUNCIO", "  http://b.example/avisos.html "},
          {"Videos", "http://c.example/v"},
          {"Rede", "http://d.example/r.html"}},
         {"http://a.example", "http://b.example/avisos.html", "http://c.example/v",
          "http://d.example/r.html"}},
        {"blank keys stand for their defaults",
         {{"Site", ""}, {"Anuncio", "  "}, {"Videos", ""}},
         {"https://www.saldora.com.br", "https://www.saldora.com.br/menu_anuncio.php",
          "https://www.youtube.com/@saldora/playlists", "https://www.saldora.com.br/Rede.html"}},
    };
    // Key names are written as "site", "Site" and "ANUNCIO", so the expected results show keys are
    // matched without case. Values are trimmed, and a value left blank after trimming counts as
    // absent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        for (auto [key, value] : c.keys)
            ASSERT_TRUE(ini::write("./menu_kvelt.ini", "Enderecos", key, value).ok());
        launcher::Addresses a = launcher::readAddresses();
        EXPECT_EQ(a.site, c.expected.site);
        EXPECT_EQ(a.announcement, c.expected.announcement);
        EXPECT_EQ(a.videos, c.expected.videos);
        EXPECT_EQ(a.network, c.expected.network);
    }
}

TEST(LauncherAddresses, TheHomePageButtonShowsTheAddressWithoutSchemeOrFinalSlash) {
    EXPECT_EQ(launcher::shownAddress("https://www.saldora.com.br/"), "www.saldora.com.br");
    EXPECT_EQ(launcher::shownAddress("http://intranet.local/vexa"), "intranet.local/vexa");
    EXPECT_EQ(launcher::shownAddress("www.saldora.com.br"), "www.saldora.com.br");
}
