#pragma once
// Temas, "Seleção de Estilos": the user picks the theme file every window takes as it opens
// (ESTILOS.INI in the styles folder), and switches themes off or on; saldora.INI keeps whether
// the frame starts with the theme on. After a choice, and after switching on, the frame is told
// to take the theme again (kThemeRefresh posted to the workspace's window).
#include "data/ini.h"
#include "ui/screen.h"

#include <QEvent>

namespace saldora::ui {

inline constexpr QEvent::Type kThemeRefresh = QEvent::Type(QEvent::User + 25); // 1025

class Temas : public Screen {
    Q_OBJECT
  public:
    Temas();

    void chooseTheme(); // "1-Seleciona um tema"
    void switchOff();   // "2-Desativa o tema selecionado"
    void switchOn();    // "3-Ativa o tema selecionado"

  private:
    void refreshFrame();
    // Writes one setting; a failure is told.
    bool store(std::string_view file, const ini::Setting& setting, std::string_view value);
};

} // namespace saldora::ui
