/*
 * Holds the program's table of commands and the starter functions those entries call. Each entry
 * describes a menu, separator, menu item or toolbar button, with its level, text, name, tip, icon,
 * right, tree presence and start function. Entries are ordered so that each one's level places it
 * under the last entry one level up, which quickAccessLines() relies on; the toolbar entries,
 * marked by tool, come last. commands() exposes the table, command() finds an entry by screen id,
 * and quickAccessLines() turns the table into the lines of the quick-access tree. Several starters
 * install a static run callback on a screen class before opening it, so that screen's OK runs the
 * report or deletion with the session's data.
 */
#include "app/commands.h"

#include "app/about_window.h"
#include "app/acesso_rapido.h"
#include "app/main_frame.h"
#include "app/program_setup.h"
#include "app/session.h"
#include "app/update_check.h"
#include "data/settings_keys.h"
#include "platform/programs.h"
#include "screens/company_data.h"
#include "screens/exclusao_lancamentos.h"
#include "screens/exporta_clientes.h"
#include "screens/fechamento.h"
#include "screens/filtra_movimento.h"
#include "screens/mass_deletion_run.h"
#include "screens/registers.h"
#include "screens/report_runs.h"
#include "screens/enviar_extratos.h"
#include "screens/seleciona_saldora.h"
#include "screens/statement_sending_run.h"
#include "screens/statement_run.h"
#include "security/component.h"
#include "security/troca_senha.h"
#include "ui/fontes.h"
#include "ui/meu_papel_parede.h"
#include "ui/temas.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>

namespace saldora::app {
namespace {

// ---------------------------------------------------------------------------------------------
// The starters

// Edit commands go to the control with the focus.
void editCommand(const char* slot) {
    // Calls the slot by name through Qt's meta-object system, so any focused widget with a slot
    // called cut, copy or paste handles it. For a widget without such a slot, invokeMethod returns
    // false and nothing happens; with no focus widget the call is skipped.
    if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
}

// Every help menu entry and the toolbar Help button land here; the help file is looked up in the
// current folder.
void openHelpFile() {
    platform::openDocumentIn(".", "SALDORA.HLP");
}

// The holds on both statement commands last as long as the criteria window object does. They are
// set before open() and lifted from its destroyed signal, so closing the window without entering
// anything also lifts them.
void startPostings() {
    // No statement while postings are being entered in this copy of the program.
    auto* criteria = new screens::FiltraMovimento;
    // Nor statements sent to the clients: both run the day-balance passes.
    screens().hold(ScreenId::Statement, true);
    screens().hold(ScreenId::SendStatements, true);
    // The connection has no context object and the lambda captures nothing, so it runs when the
    // window is destroyed, long after this function has returned.
    QObject::connect(criteria, &QObject::destroyed, [] {
        screens().hold(ScreenId::Statement, false);
        screens().hold(ScreenId::SendStatements, false);
    });
    // open() comes after the holds and the connection, so the holds are already in place when the
    // window appears.
    criteria->open();
}

// setRun stores the callback in the screen class before the window is built, so the window's OK
// runs whatever was set last.
void startStatement() {
    // OK runs both passes and the statement, printing the logged-in user's name.
    screens::SelecionaSaldora::setRun([](ui::Screen& window, const Criteria& criteria,
                                         std::function<void(const Criteria&)> done) {
        // session().userName is read when OK runs, not when the window opened, so a login change
        // in between puts the new user's name on the statement.
        screens::runStatement(window, criteria, session().userName, std::move(done));
    });
    (new screens::SelecionaSaldora)->open();
}

void startStatementSending() {
    // The same criteria, then one PDF per client sent by e-mail; the settings in EXTRATOS.INI of
    // the program folder.
    screens::EnviarExtratos::setRun([](ui::Screen& window, const Criteria& criteria,
                                       const screens::SendingChoices& choices,
                                       std::function<void(const Criteria&)> done) {
        // The choices made in the window travel to the run along with the criteria. The current
        // folder is passed as where the sending settings live, and done gets the criteria back.
        screens::runStatementSending(window, criteria, choices, session().userName, ".",
                                     std::move(done));
    });
    (new screens::EnviarExtratos)->open();
}

void startClosing() {
    // data1 goes from the window to runClosing unchanged; as with the statement, the user name is
    // read when OK runs.
    screens::Fechamento::setRun([](ui::Screen& window, int32_t data1, std::function<void()> done) {
        screens::runClosing(window, data1, session().userName, std::move(done));
    });
    (new screens::Fechamento)->open();
}

// Listings run at once, with no criteria window; only the kind and the user name are passed.
void startListing(report::Listing::Kind kind) {
    screens::runListing(kind, session().userName);
}

// The deletion windows. The right is checked again when OK runs the deletion: it may have been
// taken away (or another user logged in) since the window opened.
void startDeletion(screens::ExclusaoLancamentos::Scope scope) {
    // The callback captures nothing and receives the scope as an argument, so the same callback
    // serves both the general and the individual deletion windows.
    screens::ExclusaoLancamentos::setRun([](ui::Screen& window,
                                            screens::ExclusaoLancamentos::Scope scope,
                                            const Criteria& criteria, std::function<void()> done) {
        // AllClients maps to DeleteAll and OneClient to DeleteOne. Both ids are present in
        // kCommands, so command() returns an entry here and the dereference below has a target.
        const Command* c =
            command(scope == screens::ExclusaoLancamentos::Scope::AllClients ? ScreenId::DeleteAll
                                                                             : ScreenId::DeleteOne);
        if (!screens().allowed(*c)) {
            // Uses the same "AccessRestricted" message that AcessoRapido::start shows.
            security::ds_SecurityMessage("AccessRestricted");
            // done() still runs on refusal, so the window is released just as it is after a
            // completed deletion.
            done();
            return;
        }
        // The count that runDeletion reports is dropped; only the completion is passed on.
        screens::runDeletion(window, scope, criteria, [done](int64_t) { done(); });
    });
    (new screens::ExclusaoLancamentos(scope))->open();
}

void startPrinterSetup() {
    // A function-local static, so the page setup chosen in one dialog is kept for the next while
    // the program runs.
    static QPrinter printer;
    auto* dialog = new QPageSetupDialog(&printer, MainFrame::current());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is parented to the main frame and deletes itself on close. open() shows it
    // window-modal and returns without waiting.
    dialog->open();
}

MainFrame& frame() {
    // Dereferences MainFrame::current() without a null test, so the menu-style, window-arranging,
    // exit and login entries may only run while a main frame exists.
    return *MainFrame::current();
}

// ---------------------------------------------------------------------------------------------
// The table

using S = ScreenId;
using C = Command;
namespace r = main_right;
// Items need Access plus their area's bit, while each area's menu entry carries only the area bit.
// For example, "1-Filiais/Clientes" has r::Access | r::Cadastros and its "A-Cadastros" menu has
// just r::Cadastros; "4-Enviar Extratos" adds r::EnviarExtratos on top of kRelatorios.
constexpr uint32_t kCadastros = r::Access | r::Cadastros, kRelatorios = r::Access | r::Relatorios,
                   kExclusao = r::Access | r::Exclusao;
namespace w = settings::window;

// One of the nineteen items of "&X-Estilos de Menu"; `choose` stores and draws its style.
constexpr Command menuStyle(const char* text, const char* name, void (*choose)()) {
    // Fills only level, text, name and start, leaving kind, id, tree, right, tip and icon at their
    // defaults, so the style entries carry no id, right or tip.
    return {.level = 3, .text = text, .name = name, .start = choose};
}

// clang-format off
const Command kCommands[] = {
    {.kind = C::Menu, .level = 1, .text = "&A-Cadastros", .name = "ACADASTROS", .tree = C::Line,
     .right = r::Cadastros},
    {.level = 2, .id = S::CompanyData, .procedure = w::pesquisaUsuarios.data(),
     .text = "&0-Usuários", .name = "USUARIOS", .tip = "Cadastro do usário do sistema",
     .tree = C::Line, .right = kCadastros, .start = [] { screens::pesquisaUsuarios()->open(); }},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::Clients, .procedure = w::pesquisaFiliais.data(),
     .text = "&1-Filiais/Clientes", .name = "ACADASTROS1FILIAIS", .tip = "Cadastra filiais.",
     .icon = "Users.ico", .tree = C::Line, .right = kCadastros,
     .start = [] { screens::pesquisaFiliais()->open(); }},
    {.level = 2, .id = S::Accounts, .procedure = w::pesquisaContas.data(), .text = "&2-Contas",
     .name = "ACADASTROS2CONTAS", .tip = "Cadastra Contas", .tree = C::Line, .right = kCadastros,
     .start = [] { screens::pesquisaContas()->open(); }},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::Postings, .procedure = w::filtraMovimento.data(), .text = "&3-Movimento",
     .name = "ACADASTROS3MOVIMENTO", .tip = "Permite lançamentos de Entrada/Saída.",
     .tree = C::Line, .right = kCadastros, .start = startPostings},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::Closing, .procedure = w::fechamento.data(), .text = "&4-Fechamento",
     .name = "ACADASTROS4FECHAMENTO", .tip = "Saldos anteriores + lançamentos = 0", .tree = C::Line,
     .right = kCadastros, .start = startClosing},

    {.kind = C::Menu, .level = 1, .text = "&B-Editar", .name = "BEDITAR", .tree = C::Line},
    {.level = 2, .text = "C&ortar", .name = "CUT",
     .tip = "Remove item para área de trasnferência do Windows", .icon = "EditCut.ico",
     .start = [] { editCommand("cut"); }},
    {.level = 2, .text = "&Copiar", .name = "COPY",
     .tip = "Copia item para área de transferência do Windows", .icon = "EditCopy.ico",
     .start = [] { editCommand("copy"); }},
    {.level = 2, .text = "Co&lar", .name = "PASTE",
     .tip = "Passa conteúdo da área de trabalho do Windows", .icon = "EditPaste.ico",
     .start = [] { editCommand("paste"); }},

    {.kind = C::Menu, .level = 1, .text = "&C-Relatórios", .name = "CRELATORIOS", .tree = C::Line,
     .right = r::Relatorios},
    {.level = 2, .id = S::PrinterSetup, .text = "&0-Configuração da Impressora",
     .name = "CRELATORIOS0CONFIGURACAODAIMPRESSORA",
     .tip = "Tipo de impressoa, tipo do papel, tamanho etc.", .icon = "print1.ico",
     .right = kRelatorios, .start = startPrinterSetup},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::ClientListing, .procedure = "RelatorioFiliais",
     .text = "&1-Relação de Filiais", .name = "CRELATORIOS0RELACAODEFILIAIS",
     .tip = "Listagem das filiais.", .tree = C::Line, .right = kRelatorios,
     .start = [] { startListing(report::Listing::Kind::Filiais); }},
    {.level = 2, .id = S::AccountListing, .procedure = "RelatorioContas",
     .text = "&2-Relação de Contas", .name = "CRELATORIOS2RELACAODECONTAS",
     .tip = "Listagem do plano de contas.", .tree = C::Line, .right = kRelatorios,
     .start = [] { startListing(report::Listing::Kind::Contas); }},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::Statement, .procedure = w::selecionaSaldora.data(), .text = "&3-Saldora",
     .name = "CRELATORIOS3SALDORA", .tip = "Movimento de Saldora.", .tree = C::Line,
     .right = kRelatorios, .start = startStatement},
    {.level = 2, .id = S::SendStatements, .procedure = screens::EnviarExtratos::kProcedure,
     .text = "&4-Enviar Extratos", .name = "CRELATORIOS4ENVIAREXTRATOS",
     .tip = "Envia a cada cliente o seu extrato do período por e-mail.", .tree = C::Line,
     .right = kRelatorios | r::EnviarExtratos, .start = startStatementSending},

    {.kind = C::Menu, .level = 1, .text = "&D-Outras Rotinas", .name = "DOUTRASROTINAS",
     .tree = C::Line},
    {.kind = C::Menu, .level = 2, .text = "&1-Exclusão dos Lançamentos",
     .name = "DOUTRASROTINAS1EXCLUSAODOSLANCAMENTOS", .tree = C::Line, .right = r::Exclusao},
    {.level = 3, .id = S::DeleteAll, .procedure = w::exclusaoLancamentosG.data(),
     .text = "&0-Geral", .name = "1EXCLUSAODOSLANCAMENTOS0GERAL", .tip = "Exclui por período.",
     .tree = C::Line, .right = kExclusao,
     .start = [] { startDeletion(screens::ExclusaoLancamentos::Scope::AllClients); }},
    {.level = 3, .id = S::DeleteOne, .procedure = w::exclusaoLancamentos.data(),
     .text = "&1-Individual", .name = "1EXCLUSAODOSLANCAMENTOS1INDIVIDUAL",
     .tip = "Exclui por período e por cliente.", .tree = C::Line, .right = kExclusao,
     .start = [] { startDeletion(screens::ExclusaoLancamentos::Scope::OneClient); }},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::Wallpaper, .procedure = w::meuPapelParede.data(),
     .text = "&2-Meu Papel de Parede", .name = "MEUPAPELDEPAREDE", .tree = C::Line,
     .right = r::Access, .start = [] { (new ui::MeuPapelParede)->open(); }},
    {.kind = C::Separator, .level = 2},
    {.kind = C::Menu, .level = 2, .text = "&X-Estilos de Menu", .name = "MENUSTYLES",
     .tree = C::Line},
    menuStyle("WindowsClassic", "MENUSTYLESWINDOWSCLASSIC",
              [] { frame().chooseMenuStyle("WindowsClassic"); }),
    menuStyle("WindowsClassicLight", "MENUWINDOWSCLASSICLIGHT",
              [] { frame().chooseMenuStyle("WindowsClassicLight"); }),
    menuStyle("WindowsClassicLightWhite", "WINDOWSCLASSICLIGHTWHITE",
              [] { frame().chooseMenuStyle("WindowsClassicLightWhite"); }),
    menuStyle("VistaBlack", "MENUSTYLESVISTABLACK",
              [] { frame().chooseMenuStyle("VistaBlack"); }),
    menuStyle("VistaAero", "MENUSTYLESVISTAAERO",
              [] { frame().chooseMenuStyle("VistaAero"); }),
    menuStyle("VistaAeroWhite", "VISTAAEROWHITE",
              [] { frame().chooseMenuStyle("VistaAeroWhite"); }),
    // "Window2K" also starts the calculator; in the tree it only starts the calculator.
    {.level = 3, .text = "Window2K", .name = "MENUSTYLESWINDOW2K", .tree = C::Line,
     .treeStarts = S::Calculator, .start = [] {
         // The menu runs this whole lambda. quickAccessLines() instead follows treeStarts to the
         // Calculator toolbar entry, whose start only calls platform::startCalculator(), so
         // activating "Window2K" in the tree leaves the menu style unchanged.
         frame().chooseMenuStyle("Windows2K");
         // Starts after the style has been chosen and drawn.
         platform::startCalculator();
     }},
    menuStyle("Luna Blue", "LUNABLUE",
              [] { frame().chooseMenuStyle("XPLunaBlue"); }),
    menuStyle("Luna Blue Light", "MENUSTYLELUNABLUELIGHT",
              [] { frame().chooseMenuStyle("XPLunaBlueLight"); }),
    menuStyle("Luna Green", "MENUSTYLESLUNAGREEN",
              [] { frame().chooseMenuStyle("XPLunaGreen"); }),
    menuStyle("Luna Green Light", "MENUSTYLELUNAGREENLIGHT",
              [] { frame().chooseMenuStyle("XPLunaGreenLight"); }),
    menuStyle("Luna Silver", "MENUSTYLESLUNASILVER",
              [] { frame().chooseMenuStyle("XPLunaSilver"); }),
    menuStyle("XP Energy Blue", "MENUSTYLESXPENERGYBLUE",
              [] { frame().chooseMenuStyle("XPEnergyBlue"); }),
    menuStyle("Vista Energy Blue", "MENUSTYLEVISTAENERGYBLUE",
              [] { frame().chooseMenuStyle("VistaEnergyBlue"); }),
    menuStyle("Energy Blue Light", "MENUSTYLEENERGYBLUELIGHT",
              [] { frame().chooseMenuStyle("EnergyBlueLight"); }),
    menuStyle("Baby Blue", "MENUSTYLESBABYBLUE",
              [] { frame().chooseMenuStyle("BabyBlue"); }),
    menuStyle("Baby Blue White", "BABYBLUEWHITE",
              [] { frame().chooseMenuStyle("BabyBlueWhite"); }),
    menuStyle("Base on Windows Theme", "MENUSTYLESAUTOMATIC",
              [] { frame().chooseMenuStyle("AUTO"); }),
    menuStyle("Base on Windows Theme No Bar", "MENUSTYLESAUTOMATICNOBAR",
              [] { frame().chooseMenuStyle("AUTONOBAR"); }),

    {.kind = C::Menu, .level = 1, .text = "&E-Window", .name = "EWINDOW",
     .tip = "Create and Arrange windows", .tree = C::Line},
    {.level = 2, .text = "&Lado a Lado", .name = "LADO", .tip = "Torna todas as janelas visíveis",
     .start = [] { frame().workspace()->tileSubWindows(); }},
    {.level = 2, .text = "&Cascata", .name = "CASCATA", .tip = "Sobrepõe todas as janelas abertas",
     .start = [] { frame().workspace()->cascadeSubWindows(); }},
    {.level = 2, .text = "&Reorganiza Ícones", .name = "REORGANIZA",
     .tip = "Alinha todos os ícones do windows",
     .start = [] { frame().workspace()->arrangeIcons(); }},

    {.kind = C::Menu, .level = 1, .text = "&F-Saída", .name = "FSAIDA", .tree = C::Line},
    {.level = 2, .id = S::UpdateCheck, .text = "&3-Existe uma nova versão ?",
     .name = "VERIFICAATUALIZACOES", .icon = "ABOUT.ICO", .tree = C::Line, .right = r::Access,
     .start = [] { UpdateCheck::start(); }},
    {.kind = C::Separator, .level = 2},
    {.kind = C::Menu, .level = 2, .text = "&4-Exporta Cadastros", .name = "EXPORTACADASTROS",
     .tip = "Exporta Cadastros para arquivos TXT", .tree = C::Line},
    {.level = 3, .id = S::ExportClients, .procedure = w::exportaClientes.data(),
     .text = "&0-Clientes", .name = "EXPORTACLIENTES", .tree = C::Line, .right = r::Access,
     .start = [] { (new screens::ExportaClientes)->open(); }},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .text = "&9-Saída do Sistema", .name = "SAIDASISTEMA", .tip = "Abandona o sistema",
     .icon = "exitsign.ico", .start = [] { frame().exitProgram(); }},

    {.kind = C::Menu, .level = 1, .text = "&G-Ajuda", .name = "GAJUDA", .tip = "Ajuda do windows",
     .tree = C::Line},
    {.level = 2, .text = "&Conteúdo", .name = "HELPINDEX",
     .tip = "Ver o conteúdo do arquivo de ajuda", .start = openHelpFile},
    {.level = 2, .text = "&Pesquisa Ajuda em...", .name = "HELPSEARCH",
     .tip = "Pesquisa ajuda sobre um assunto", .start = openHelpFile},
    {.level = 2, .text = "C&omo Usar a Ajuda", .name = "HELPONHELP",
     .tip = "Como usar a ajuda do windows", .start = openHelpFile},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::About, .procedure = "SobreOSistema", .text = "&Sobre o Sistema",
     .name = "SOBREOSISTEMA", .tree = C::Line, .right = r::Access,
     .start = [] { AboutWindow::start(); }},

    {.kind = C::Menu, .level = 1, .text = "&H-Segurança", .name = "HSEGURANCA", .tree = C::Line},
    {.level = 2, .id = S::Users, .text = "&0-Pesquisa Usuários", .name = "SECURITYBROWSEUSERS",
     .tree = C::InertLine, .right = r::Access,
     .start = [] { security::ds_operatorbrowse(session().handle, MainFrame::current()); }},
    {.level = 2, .id = S::ChangePassword, .text = "&1-Altera Senha",
     .name = "SECURITYCHANGEPASSWORD", .tree = C::Line, .right = r::Access,
     .start = [] { security::TrocaSenha::start(session().handle, MainFrame::current()); }},
    {.level = 2, .id = S::LockScreen, .text = "&2-Bloqueia Tela", .name = "SECURITYLOCKSCREEN",
     .right = r::Access,
     .start = [] { security::ds_LockScreen(session().handle, {}, MainFrame::current()); }},
    {.level = 2, .id = S::ChangeLogin, .text = "&3-Altera Login", .name = "SECURITYCHANGELOGIN",
     .right = r::Access, .start = [] { frame().changeLogin(); }},
    {.kind = C::Separator, .level = 2},
    {.level = 2, .id = S::WhoIsOn, .text = "&4-Quem está conectado...", .name = "QUEMESTACONECTADO",
     .tip = "Mostra os usuários conectados agora.", .right = r::Access,
     .start = [] { security::ds_CurrentlyLoggedIn(0, 0, MainFrame::current()); }},

    // The toolbar, after its record-navigation buttons.
    {.id = S::Calculator, .text = "Calculadora", .name = "CALCULADORA", .tip = "Calculadora",
     .icon = "calculadora.ico", .tool = true, .right = r::Access,
     .start = [] { platform::startCalculator(); }},
    {.id = S::Help, .text = "Ajuda do Sistema", .name = "AJUDASISTEMA",
     .tip = "Orientação sobre o uso dos sistema", .styleIcon = QStyle::SP_DialogHelpButton,
     .tool = true, .start = openHelpFile},
    {.id = S::Themes, .procedure = w::temas.data(), .text = "Temas", .name = "TEMAS",
     .tip = "Estilos", .icon = "temas.ico", .tool = true, .right = r::Access,
     .start = [] { (new ui::Temas)->open(); }},
    {.id = S::Agenda, .text = "Agenda", .name = "AGENDA", .tip = "Agenda", .icon = "agenda.ico",
     .tool = true, .right = r::Access,
     .start = [] { platform::startProgramIn(".", "Agenda.exe "); }},
    {.id = S::Fonts, .procedure = w::fontes.data(), .text = "Seleciona Fonte das Telas do Sistema",
     .name = "FONTES", .tip = "Seleciona Fonte das Telas do Sistema", .icon = "fontes.ico",
     .tool = true, .right = r::Access, .start = [] { (new ui::Fontes)->open(); }},
    {.id = S::QuickAccess, .procedure = w::acessoRapido.data(), .text = "Acesso Rápido",
     .name = "ROTINAPRINCIPAL", .icon = "acesso.ico", .tool = true, .right = r::Access,
     .start = [] { AcessoRapido::start(); }},
    {.id = S::DataParameters, .procedure = w::programSetup.data(), .text = "Parâmetros dos dados",
     .name = "BSETUP", .icon = "setup.ico", .tool = true, .right = r::Access,
     .start = [] { (new ProgramSetup)->open(); }},
};
// clang-format on

} // namespace

// The span covers the whole table in its written order; kCommands is a namespace-scope array, so
// the span stays valid for the life of the program.
std::span<const Command> commands() {
    return kCommands;
}

// Rejects ScreenId::None before searching rather than matching an entry whose id equals it.
// Otherwise the linear scan returns the first entry with the id, or null when none has it.
const Command* command(ScreenId id) {
    if (id == ScreenId::None) return nullptr;
    for (const Command& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

QString plainText(const Command& c) {
    // Removes every '&': "&A-Cadastros" becomes "A-Cadastros" and "C&ortar" becomes "Cortar"; a
    // doubled "&&" loses both characters.
    return QString::fromUtf8(c.text).remove('&');
}

std::vector<QuickAccessLine> quickAccessLines() {
    // The root line has level 0, icon 3 and no action. It is always first, which AcessoRapido
    // relies on when it selects topLevelItem(0).
    std::vector<QuickAccessLine> lines{{"Rotina Principal", 0, 3, nullptr}};
    for (const Command& c : kCommands) {
        // Entries marked NoLine are left out, and so are level-0 entries, so only the root sits at
        // level 0.
        if (c.tree == Command::NoLine || c.level == 0) continue;
        const Command* action = nullptr;
        // Only items get an action. A Line item starts its own command unless treeStarts sends it
        // elsewhere. An InertLine item, such as "0-Pesquisa Usuários", is listed with no action:
        // it shows in the tree, is never greyed, and does nothing when activated.
        if (c.kind == Command::Item && c.tree == Command::Line)
            action = c.treeStarts != ScreenId::None ? command(c.treeStarts) : &c;
        // Menus get icon 1 and items icon 2; for the AcessoRapido icon array, 1 is the menu
        // picture and 2 the item arrow.
        lines.push_back({plainText(c), c.level, c.kind == Command::Menu ? 1 : 2, action});
    }
    // Lines come back in table order, and each line's level alone gives its nesting in the tree.
    return lines;
}

} // namespace saldora::app
