#pragma once
// Fontes, "Seleção de Fontes da Telas do Sistema": the user chooses the screen font every window
// takes as it opens (KVELT.INI), and switches the feature on or off. Windows already open keep
// theirs; this window takes a new font at once.
#include "ui/screen.h"

class QPushButton;

namespace saldora::ui {

class Fontes : public Screen {
    Q_OBJECT
  public:
    Fontes();

    void selectFont(); // " Seleciona uma Fonte"
    void toggle();     // " Ativa/Desativa Seleção de Fontes"

  private:
    void showToggleText();
    // The look of the hints about the font dialog.
    void hintOptions();

    QPushButton* toggle_;
};

} // namespace saldora::ui
