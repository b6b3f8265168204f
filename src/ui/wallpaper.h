#pragma once
// The frame's wallpaper: the picture the user chose (GLO:MeuPapelParede, kept in WALLPAPER.INI),
// shown filling the frame's workspace; without one, or when it cannot be read, the picture of the
// theme in force, filling it too; else the program's "TelaDeFundo.jpg", tiled. The user's choice
// is read when the frame opens and stays for the run.
#include "data/result.h"
#include "data/settings_keys.h"

#include <QPixmap>

#include <string>
#include <string_view>

namespace saldora::ui {

std::string readWallpaper(std::string_view file = settings::wallpaper::file);
Status saveWallpaper(const std::string& path, std::string_view file = settings::wallpaper::file);

inline constexpr std::string_view kDefaultWallpaper = "TelaDeFundo.jpg";

struct Wallpaper {
    QPixmap picture; // empty when neither picture can be read
    bool tiled = true;
};

// The picture the frame shows for the chosen path and the theme's picture (empty: none).
Wallpaper wallpaperFor(const std::string& chosen, const std::string& themePicture = {});

} // namespace saldora::ui
