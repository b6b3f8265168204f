#pragma once
// The main frame "Main": the multiple-document window with its menu, toolbar and status bar,
// inside which every screen opens. It runs the login loop before it opens and, when it closes,
// writes the settings, shows the backup reminder and may start the copier.
#include "app/commands.h"

#include <QMainWindow>
#include <QMdiArea>

#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace saldora {
class DataFile;
}

namespace saldora::app {

// The frame's workspace: the wallpaper the user chose, filling it, or "TelaDeFundo.jpg", tiled
// (ui/wallpaper.h), with the product's title and version drawn on it.
class Workspace : public QMdiArea {
    Q_OBJECT
  public:
    explicit Workspace(QWidget* parent = nullptr);
    // The chosen picture's path and the theme's picture; empty for none.
    void setWallpaper(const std::string& chosen, const std::string& themePicture = {});
    // Whether the picture shown is tiled (the program's own) rather than the user's.
    bool wallpaperTiled() const { return tiled_; }
    const QPixmap& wallpaper() const { return wallpaper_; }
    // Lines the minimised windows up along the bottom.
    void arrangeIcons();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fillBackground();

    QPixmap wallpaper_;
    bool tiled_ = true;
};

class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // Runs the login loop; when a user is let in, opens the frame. `ended` runs once the frame
    // has closed (or never opened).
    static void run(std::function<void()> ended);
    static MainFrame* current();

    // The frame's closing: settings, the backup reminder, the copier, the frame's state.
    void exitProgram();

    QAction* action(const QString& objectName) const;
    QToolButton* toolButton(const QString& objectName) const;
    Workspace* workspace() const { return workspace_; }
    // Enables and disables the commands in the menus, the toolbar and the quick-access tree by
    // their starters, holds and the user's rights, as they stand now.
    void refreshRights();
    void refreshNavigation();
    // "&3-Altera Login": another user logs in in place of this one.
    void changeLogin();
    // An item of "&X-Estilos de Menu": the style stored in MENUTHEME.INI and drawn at once.
    void chooseMenuStyle(std::string_view name);
    // The style the menu bar is drawn in.
    const std::string& menuStyle() const { return menuStyle_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    explicit MainFrame(std::function<void()> ended);
    ~MainFrame() override;
    static void loginAttempt(int attempt, std::function<void()> ended);
    static void loggedIn(std::function<void()> ended);

    void open();
    void buildMenus();
    void buildToolbar();
    void buildTray();
    void prepareScreens();
    void run(const Command& c);
    void refreshTools();
    // Ctrl+F8: the rights of the quick-access window while it is the active screen, else the
    // frame's.
    void editRights();
    void finishClosing(bool backupRequested);
    void applyMenuStyle();
    // The window theme as it stands now, on the frame, its open screens and its wallpaper.
    void applyTheme();

    std::function<void()> ended_;
    Workspace* workspace_;
    QLabel* dataFolderLabel_;
    QSystemTrayIcon* tray_ = nullptr;
    // The menus and menu items, and the toolbar's command buttons, each with its command.
    std::vector<std::pair<const Command*, QAction*>> menuActions_;
    std::vector<std::pair<const Command*, QToolButton*>> tools_;
    std::map<int, QToolButton*> navigation_;
    bool closing_ = false, closed_ = false;
    std::string menuStyle_;
};

} // namespace saldora::app
