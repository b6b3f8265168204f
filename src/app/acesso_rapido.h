#pragma once
// Acesso_rapido, "Rotina Principal": the frame's menu as a tree (its lines come from the table of
// commands); a double click on a line starts its command through the same rights check as the
// menu. One such window at a time.
#include "app/commands.h"
#include "ui/screen.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace saldora::app {

class AcessoRapido : public ui::Screen {
    Q_OBJECT
  public:
    // Opens the window, or brings the open one to the front.
    static void start();
    static AcessoRapido* openWindow();

    AcessoRapido();
    ~AcessoRapido() override;

    QTreeWidget* tree() const { return tree_; }
    void expandAll();
    void contractAll();
    void activate(QTreeWidgetItem* item);
    // Greys the lines whose command cannot start now (none yet, or held).
    void refreshLines();
    // Ctrl+F8 while this window is active (the frame owns the key): the rights of its area.
    void editRights();

  protected:
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTreeWidget* tree_;
    QLabel* current_;
    std::vector<QuickAccessLine> lines_;
};

} // namespace saldora::app
