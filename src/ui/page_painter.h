#pragma once
// Draws a report page with QPainter, for the preview and the printer: the painter's coordinates
// are set to thousandths of an inch, so the page is drawn from its items (never from a picture of
// it) and stays crisp at every zoom and on every printer. Text is placed with the same font
// metrics as the files a report is saved to, so the screen, the paper and the PDF agree.
#include "reports/page.h"

#include <QImage>
#include <QString>

#include <map>
#include <string>

class QPainter;

namespace saldora::ui {

class PagePainter {
  public:
    // Pictures named by image items are read from `pictureFolder` (blank: the current folder).
    explicit PagePainter(std::string pictureFolder = {});

    // Draws `page` with its top-left corner at the painter's origin, `dotsPerInch` device pixels
    // to the inch.
    void paint(QPainter& painter, const report::Page& page, double dotsPerInch);

  private:
    const QImage& picture(const std::string& name);

    std::string pictureFolder_;
    std::map<std::string, QImage> pictures_;
};

} // namespace saldora::ui
