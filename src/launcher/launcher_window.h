#pragma once
// The launcher's window "Saldora - Vexa": a column of buttons that start the program, open the
// tutorial and two text files and the vendor's pages, beside the vendor's announcement page in
// the embedded browser. The browser area is never blank: a notice of ours stands in its place
// while the page loads, and says so when the page cannot be loaded (no network) or the engine
// cannot run.
#include "launcher/addresses.h"

#include <QTimer>
#include <QWidget>

class QPushButton;

namespace saldora::browser {
class BrowserPanel;
}

namespace saldora::launcher {

// What the browser area shows in place of the announcement page.
inline constexpr const char* kLoadingNotice = "Carregando as notificações...";
inline constexpr const char* kOfflineTitle = "Não foi possível carregar as notificações.";
inline constexpr const char* kOfflineText =
    "Verifique a conexão deste computador com a internet. O sistema pode ser usado "
    "normalmente: clique em \"Acesso ao Sistema\".";

class LauncherWindow : public QWidget {
    Q_OBJECT
  public:
    // `folder`: where the buttons' files are found (the program folder).
    LauncherWindow(std::string folder, Addresses addresses);

    enum class Area { Loading, Page, Notice };
    Area area() const { return area_; }
    // How long the page may take before the notice says it could not be loaded; a page that
    // arrives later still takes the notice's place.
    static constexpr int kPatienceMs = 1500;

  signals:
    // The browser area shows the page or the notice that it could not be shown.
    void areaFilled(LauncherWindow::Area area);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QPushButton* button(const char* name, const QString& text, const QString& tip);
    void startFile(std::string_view command);
    void loadAnnouncement();
    void setArea(Area area);

    std::string folder_;
    Addresses addresses_;
    QPixmap background_;
    browser::BrowserPanel* panel_ = nullptr;
    QTimer patience_;
    Area area_ = Area::Loading;
    bool loadStarted_ = false;
};

} // namespace saldora::launcher
