#pragma once
// The copier's window: the data folder, the destination (mounted media offered first, the last
// one remembered), the archives found there, and "Fazer Backup", "Verificar", "Restaurar" and
// "Sair". The work runs on a thread of its own, its progress shown with the file being copied;
// the window stays drawn meanwhile.
#include "copier/copier_settings.h"
#include "ui/screen.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace saldora::copier {

class CopierWindow : public ui::Screen {
    Q_OBJECT
  public:
    explicit CopierWindow(CopierSettings settings);
    ~CopierWindow() override;

    bool busy() const { return worker_.joinable(); }
    // The folders offered as destinations: mounted media first, then the remembered one.
    static QStringList destinationChoices(const std::string& remembered);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::string destination() const;
    void chooseDestination();
    void listArchives();
    std::string selectedArchive() const;
    void backup();
    void verify();
    void restore();
    // Runs `work` off the GUI thread; `done` runs back on it with the work's message.
    void run(const QString& what, std::function<std::pair<bool, std::string>()> work);
    void progress(const std::string& file, int percent);
    void setWorking(bool working);

    CopierSettings settings_;
    QLineEdit* dataFolder_ = nullptr;
    QComboBox* destination_ = nullptr;
    QTreeWidget* archives_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* current_ = nullptr;
    QList<QPushButton*> buttons_;
    std::thread worker_;
};

} // namespace saldora::copier
