/*
 * A fixed-size Screen where the user chooses the font that windows take from the screen-font
 * settings, or switches that choice off. The settings object from message_box::screenFont() is
 * shared by the constructor, both buttons and the dialog's handler. The toggle button's caption is
 * read from its disable flag, so the constructor loads the settings before showToggleText.
 * selectFont disables the window while a non-native QFontDialog is open and re-enables it when the
 * dialog finishes. An accepted font is applied to this window, the frame is refitted, and the
 * settings are saved.
 */
#include "ui/fontes.h"

#include "data/message_service.h"
#include "data/settings_keys.h"
#include "messages/screen_font.h"
#include "ui/button_row.h"
#include "ui/pictures.h"

#include <QFontDialog>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace saldora::ui {
namespace {

constexpr const char* kExplanation =
    "A tela seguinte permite a escolha de um tipo de fonte que será usada em todas as telas do "
    "sistema.||As telas serão aumentadas ou diminuídas para acomodar o tamanho da fonte "
    "selecionada. Se for o caso, faça testes com diversos tipos de fontes e tamanhos para ver qual "
    "lhe dá uma melhor visibilidade.||Pode ser necessário aumentar ou diminuir mais as telas "
    "manualmente. Para isso utilize as guias laterais de cada tela. Essas guias aparecem quando se "
    "pousa o cursor sobre as linhas laterais da tela.Ao fazer isso uma seta de ponta dupla irá "
    "aparecer indicando que a tela pode ter aumentada ou diminuida arrastando-se o cursor.";

} // namespace

Fontes::Fontes() : Screen(std::string(settings::window::fontes)) {
    setWindowTitle("Seleção de Fontes da Telas do Sistema");
    setResizable(false);
    setFont(QFont("MS Sans Serif", 8));

    auto* panel = new QFrame(this);
    panel->setObjectName("PANEL1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* select = makeButton(panel, "SELECIONAFONTE", " Seleciona uma Fonte");
    select->setFont(QFont("Arial", 10));
    connect(select, &QPushButton::clicked, this, [this] { selectFont(); });
    toggle_ = makeButton(panel, "ATIVADESATIVAFONTE", {});
    toggle_->setFont(QFont("Arial", 10));
    connect(toggle_, &QPushButton::clicked, this, [this] { toggle(); });
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(select);
    inner->addWidget(toggle_);

    // OK only completes the window; nothing is left to confirm.
    layOutOkCancel(this, panel, [this] { finish(result::Completed); });

    // The settings are read here already, for the button's text; open() applies the font.
    message_box::loadScreenFont(message_box::screenFont());
    showToggleText();
}

// A nonzero disable flag means the choice is switched off, so the button offers to switch it on.
void Fontes::showToggleText() {
    toggle_->setText(message_box::screenFont().disable != 0 ? " Ativa Seleção de Fontes"
                                                            : " Desativa Seleção de Fontes");
}

void Fontes::hintOptions() {
    auto& o = messageOptions();
    o.align = std::string(1, 'L'); // (assigning the literal trips a false -Wrestrict in GCC 12)
    o.useColor = true;
    o.color = 0xFFFFFF;
    o.fontStyle = 700;
}

void Fontes::selectFont() {
    // The window is disabled while the font dialog is open, so a second click does nothing.
    if (!isEnabled()) return;
    auto& settings = message_box::screenFont();
    // With the choice switched off, only a hint is shown and no dialog opens.
    if (settings.disable != 0) {
        hintOptions();
        messages().show(Message::withButtons("Clique no botão \"Ativa Seleção de Fontes\" primeiro "
                                             "e depois volte a clicar neste botão.",
                                             "Aviso", Icon::Question, button::Ok));
        return;
    }
    hintOptions();
    messages().show(Message::withButtons(kExplanation, "Aviso", Icon::Asterisk, button::Ok));

    // The dialog opens on the font in force, what the settings leave unset taken from this
    // window; it stands for this window only.
    auto* dialog = new QFontDialog(message_box::screenFontFor(font(), settings), this);
    dialog->setWindowTitle("Selecione uma Fonte");
    dialog->setWindowFlag(Qt::Dialog);
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    // The dialog deletes itself once closed, so each click builds a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The window stays disabled until finished fires, whether the dialog was accepted or not.
    setEnabled(false);
    connect(dialog, &QFontDialog::finished, this, [this, dialog](int accepted) {
        setEnabled(true);
        if (accepted != QDialog::Accepted) return; // nothing written
        auto& settings = message_box::screenFont();
        message_box::chooseScreenFont(settings, dialog->selectedFont());
        // The font is applied before saving, so a failed save still leaves this window in the new
        // font, with a warning shown.
        message_box::applyScreenFont(*this, settings);
        // The window cannot be resized by the user, so its frame is fitted here to the size the
        // new font gives.
        frameWindow()->adjustSize();
        if (Status s = message_box::saveScreenFont(settings); !s.ok())
            messages().show(
                Message::withButtons("A fonte não pôde ser gravada em KVELT.INI:|" + s.error().text,
                                     "Aviso", Icon::Exclamation, button::Ok));
    });
    dialog->show();
}

void Fontes::toggle() {
    if (!isEnabled()) return;
    // toggleScreenFont flips the settings and returns whether the choice is now on; the caption
    // then follows the new flag.
    const bool on = message_box::toggleScreenFont(message_box::screenFont());
    showToggleText();
    messages().show(
        Message::withButtons(on ? "Seleção de Fontes Ativada !" : "Seleção de Fontes Desativada !",
                             "", Icon::None, button::Ok));
}

} // namespace saldora::ui
