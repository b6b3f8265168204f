#include "ui/wallpaper.h"

#include "data/ini.h"
#include "ui/pictures.h"

#include <QImageReader>

namespace saldora::ui {

std::string readWallpaper(std::string_view file) {
    return ini::read(file, settings::wallpaper::picture);
}

Status saveWallpaper(const std::string& path, std::string_view file) {
    return ini::write(file, settings::wallpaper::picture, path);
}

Wallpaper wallpaperFor(const std::string& chosen, const std::string& themePicture) {
    for (const std::string* path : {&chosen, &themePicture}) {
        if (path->empty()) continue;
        // A file that is not a picture, or one too large to hold, reads as an empty image.
        QImageReader reader(QString::fromStdString(*path));
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull()) return {QPixmap::fromImage(image), false};
    }
    return {programPicture(kDefaultWallpaper), true};
}

} // namespace saldora::ui
