#pragma once
// MeuPapelParede, "Meu Papel de Parede": the user names a picture of his own for the frame's
// background, or ticks the box to go back to the program's. The path is written to WALLPAPER.INI
// whenever the window closes (OK, "Cancela" or the title bar); the frame shows it at the next
// start.
#include "ui/screen.h"

class QCheckBox;
class QFileDialog;
class QLineEdit;

namespace saldora::ui {

class MeuPapelParede : public Screen {
    Q_OBJECT
  public:
    MeuPapelParede();

    void lookupFile(); // "..."
    void confirm();    // "OK"

  protected:
    void opened() override;
    void closing() override;

  private:
    QLineEdit* path_;
    QCheckBox* previous_;
};

} // namespace saldora::ui
