#pragma once
// Popup help: F12 (and a window's "&Ajuda" button) shows the help card of the focused control,
// Ctrl+F12 opens the editor of its text. Every window reaches it through the screen framework;
// windows below the framework (the security windows) through one filter of the application.
#include "ui/help_book.h"
#include "ui/help_card_layout.h"
#include "ui/screen.h"

#include <QFrame>

#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QScrollArea;

namespace saldora::ui {

// Installs the card and the editor behind F12 and Ctrl+F12 of every window, with the help file
// at `helpFile` (empty: "kvelt.lhl" in the program's folder).
void installPopupHelp(std::string helpFile = {});

// What F12 and Ctrl+F12 do: the card near `near` (edit false), or the editor (edit true), modal
// to `screen` when there is one.
void PopupHelp(bool edit, const std::string& helpFile, const help::HelpKey& key,
               QWidget* near = nullptr, Screen* screen = nullptr);

namespace help {

// Card units on the screen: the dialog units of the program's small window font.
constexpr double PixelsPerUnitX = 1.5, PixelsPerUnitY = 1.625;

// The font a card item is drawn in, and text measured in it.
QFont cardFont(const TextStyle& style);
const CardMeasure& screenMeasure();

// The card: the items drawn in order on a light yellow sheet; scrolls when taller than its
// maximum; Page Up/Down move eleven lines, Up/Down one, Ctrl+Home/End to the ends; a left click
// closes it.
class HelpCard : public QFrame {
    Q_OBJECT
  public:
    explicit HelpCard(std::vector<CardItem> items, QWidget* near = nullptr);
    const std::vector<CardItem>& items() const { return items_; }
    void tint(int32_t bgr);
    QScrollArea* scrollArea() const { return scroll_; }
    int lineStep() const { return lineStep_; } // pixels the arrow keys move

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::vector<CardItem> items_;
    QScrollArea* scroll_ = nullptr;
    QWidget* sheet_ = nullptr;
    int lineStep_ = 1;
};

// The editor of one help item (a window without a title).
class HelpEditor : public Screen {
    Q_OBJECT
  public:
    HelpEditor(std::string helpFile, HelpKey key);
    // The item could not be read or added: the editor closes once open.
    bool failed() const { return failed_; }

  protected:
    void opened() override;
    void helpKey(bool edit, QWidget* control) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void insertTag(const QString& tag);
    void numberedBullet();
    std::optional<std::string> typedText(); // the text as the file keeps it, or refused
    bool write(const std::string& text, int16_t quickhelp);
    void test();
    void accept();
    void removeItem();

    std::string helpFile_;
    HelpKey key_;
    std::unique_ptr<HelpBook> book_;
    files::HelpFile item_;
    std::string openingText_, storedText_; // as read at opening, as the file holds it now
    int16_t openingState_ = 0;
    int bulletNumber_ = 1;
    bool decided_ = false, failed_ = false;
    QPlainTextEdit* text_ = nullptr;
    QLabel* bulletShown_ = nullptr;
};

} // namespace help
} // namespace saldora::ui
