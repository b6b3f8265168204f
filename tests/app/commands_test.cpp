// The table of commands and what the frame builds from it: the menus, the quick-access tree, the
// toolbar, their greying, the rights check on every way of starting a command, and Ctrl+F8.
#include "app/program_run.h"

#include "app/commands.h"
#include "security/component.h"
#include "ui/process_window.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <set>

using namespace saldora;
using app::Command;
using app::ScreenId;
using saldora::testing::Program;

namespace {

// The menu bar as text: one line per entry, indented by depth, "-" for a separator.
void describe(const QList<QAction*>& actions, int depth, QStringList& out) {
    // Walks depth first, so a submenu's entries follow its own line, two spaces deeper per level;
    // the text keeps its & mnemonics.
    for (QAction* a : actions) {
        QString indent(depth * 2, ' ');
        if (a->isSeparator())
            out << indent + "-";
        else
            out << indent + a->text();
        if (a->menu()) describe(a->menu()->actions(), depth + 1, out);
    }
}

// Searches the whole tree for an exact text and takes the first match; nullptr tells a command
// that has no line.
QTreeWidgetItem* treeLine(const QString& text) {
    auto found = app::AcessoRapido::openWindow()->tree()->findItems(text, Qt::MatchExactly |
                                                                              Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Separators have no name, hence the null check. An unknown name throws, so the test fails with
// that name.
const Command& byName(const char* name) {
    for (const Command& c : app::commands())
        if (c.name && std::string_view(c.name) == name) return c;
    throw std::runtime_error(name);
}

// A command's state in the three places it can show: menu item, tree line, toolbar button
// (each only where the command has one).
struct Shown {
    // Each is empty where the command has no such place, so the checks can skip it.
    std::optional<bool> menu, tree, tool;
};
Shown shown(const Command& c) {
    app::MainFrame* frame = app::MainFrame::current();
    Shown s;
    // A command of level 0 has no menu item, and the tree is looked at only for commands marked
    // Line; a line that is not found leaves tree empty.
    if (c.level > 0) s.menu = frame->action(c.name)->isEnabled();
    if (c.tool) s.tool = frame->toolButton(c.name)->isEnabled();
    if (c.tree == Command::Line)
        if (QTreeWidgetItem* line = treeLine(app::plainText(c))) s.tree = !line->isDisabled();
    return s;
}
// Greyed (or not) wherever the command shows.
void expectEverywhere(const Command& c, bool enabled) {
    Shown s = shown(c);
    // A command shown nowhere would pass the three checks below without testing anything, so at
    // least one place must be present.
    EXPECT_TRUE(s.menu || s.tree || s.tool) << c.name;
    // value_or(enabled) turns an absent place into a pass.
    EXPECT_EQ(s.menu.value_or(enabled), enabled) << c.name << " in the menu";
    EXPECT_EQ(s.tree.value_or(enabled), enabled) << c.name << " in the tree";
    EXPECT_EQ(s.tool.value_or(enabled), enabled) << c.name << " on the toolbar";
}

// A data folder whose security files hold the administrator ZUK and the user JOAO with every
// right of the frame and of quick access; JOAO's id in `joaoId`.
void userWithEveryRight(Program& p, int32_t& joaoId) {
    // Creates DADOS in the program's folder and points security at it, so the security files are
    // made fresh for each test.
    std::filesystem::create_directory(p.folder.path() / "DADOS");
    security::setDataFolder("./DADOS");
    auto& c = security::component();
    // The first user is the administrator, whose login then registers both rights areas and adds
    // JOAO.
    ASSERT_TRUE(c.insertFirstUser("ZUK", "Vexa", "ZUK").ok());
    auto admin = c.login("ZUK", "ZUK");
    ASSERT_TRUE(admin.ok());
    ASSERT_TRUE(c.registerArea("Main", app::kMainRights).ok());
    ASSERT_TRUE(c.registerArea("Acesso_rapido", app::kQuickAccessRights).ok());
    auto joao = c.addUser(*admin, "JOAO", "João", false);
    ASSERT_TRUE(joao.ok());
    namespace r = app::main_right;
    // Every Main right the tests use, EnviarExtratos included; in the quick-access area JOAO gets
    // the single right 1.
    const uint32_t all = r::Access | r::Cadastros | r::Relatorios | r::Exclusao | r::EnviarExtratos;
    ASSERT_TRUE(c.changeRights(*admin, "Main", {{joao->id, all, 0}}).ok());
    ASSERT_TRUE(c.changeRights(*admin, "Acesso_rapido", {{joao->id, 1, 0}}).ok());
    // The administrator is logged out so each test logs in again when it needs to change rights.
    security::ds_Logout(*admin);
    joaoId = joao->id;
}

} // namespace

TEST(Commands, EveryCommandHasItsOwnNameAndIdAndNeedsTheRightsOfItsMenus) {
    std::set<std::string> names;
    std::set<ScreenId> ids;
    // The rights of the last menu seen at each level, indexed by level 1 to 3.
    uint32_t menuRights[4] = {};
    for (const Command& c : app::commands()) {
        if (c.kind == Command::Separator) continue;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        // ScreenId::None may repeat; any other id may appear only once.
        EXPECT_TRUE(c.id == ScreenId::None || ids.insert(c.id).second) << c.name;
        if (c.level == 0) continue;
        uint32_t enclosing = 0;
        // For an item at level 3 under a level-1 menu needing Cadastros and a level-2 menu needing
        // nothing, enclosing is Cadastros, so the item must carry Cadastros | Access. An item at
        // level 1 has no enclosing menu and needs nothing.
        for (int l = 1; l < c.level; ++l)
            enclosing |= menuRights[l];
        // An item under a menu greyed for want of a right cannot be started without it.
        const uint32_t needed = enclosing ? enclosing | app::main_right::Access : 0;
        EXPECT_TRUE(c.kind != Command::Item || (c.right & needed) == needed) << c.name;
        // A later menu at the same level overwrites the earlier one's rights.
        if (c.kind == Command::Menu) menuRights[c.level] = c.right;
    }
}

// Icons as listed: 3 for the root, 1 for a menu's line, 2 for a command's line. Lines are compared
// one to one, in order.
TEST(Commands, TheQuickAccessTreeShowsTheMenusLinesWithTheirIconsAndActions) {
    struct Line {
        const char* text;
        int level, icon;
        const char* starts; // the command's control name
    };
    const Line expected[] = {
        {"Rotina Principal", 0, 3, nullptr},
        {"A-Cadastros", 1, 1, nullptr},
        {"0-Usuários", 2, 2, "USUARIOS"},
        {"1-Filiais/Clientes", 2, 2, "ACADASTROS1FILIAIS"},
        {"2-Contas", 2, 2, "ACADASTROS2CONTAS"},
        {"3-Movimento", 2, 2, "ACADASTROS3MOVIMENTO"},
        {"4-Fechamento", 2, 2, "ACADASTROS4FECHAMENTO"},
        {"B-Editar", 1, 1, nullptr},
        {"C-Relatórios", 1, 1, nullptr},
        {"1-Relação de Filiais", 2, 2, "CRELATORIOS0RELACAODEFILIAIS"},
        {"2-Relação de Contas", 2, 2, "CRELATORIOS2RELACAODECONTAS"},
        {"3-Saldora", 2, 2, "CRELATORIOS3SALDORA"},
        {"4-Enviar Extratos", 2, 2, "CRELATORIOS4ENVIAREXTRATOS"},
        {"D-Outras Rotinas", 1, 1, nullptr},
        {"1-Exclusão dos Lançamentos", 2, 1, nullptr},
        {"0-Geral", 3, 2, "1EXCLUSAODOSLANCAMENTOS0GERAL"},
        {"1-Individual", 3, 2, "1EXCLUSAODOSLANCAMENTOS1INDIVIDUAL"},
        {"2-Meu Papel de Parede", 2, 2, "MEUPAPELDEPAREDE"},
        {"X-Estilos de Menu", 2, 1, nullptr},
        {"Window2K", 3, 2, "CALCULADORA"},
        {"E-Window", 1, 1, nullptr},
        {"F-Saída", 1, 1, nullptr},
        {"3-Existe uma nova versão ?", 2, 2, "VERIFICAATUALIZACOES"},
        {"4-Exporta Cadastros", 2, 1, nullptr},
        {"0-Clientes", 3, 2, "EXPORTACLIENTES"},
        {"G-Ajuda", 1, 1, nullptr},
        {"Sobre o Sistema", 2, 2, "SOBREOSISTEMA"},
        {"H-Segurança", 1, 1, nullptr},
        {"0-Pesquisa Usuários", 2, 2, nullptr},
        {"1-Altera Senha", 2, 2, "SECURITYCHANGEPASSWORD"},
    };
    auto lines = app::quickAccessLines();
    // The sizes are checked first, so the loop never reads past expected.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(lines[i].level, expected[i].level);
        EXPECT_EQ(lines[i].icon, expected[i].icon);
        // A line without an action compares as an empty name.
        EXPECT_EQ(lines[i].action ? std::string(lines[i].action->name) : std::string(),
                  expected[i].starts ? expected[i].starts : "");
    }
}

TEST(Commands, TheFramesMenusToolbarAndTreeAreBuiltFromTheTable) {
    Program p;
    ASSERT_TRUE(p.openFrame());
    app::MainFrame* frame = app::MainFrame::current();

    // The menu bar, in order, with its separators and submenus.
    QStringList bar;
    describe(frame->menuBar()->actions(), 0, bar);
    const QStringList expectedBar = {
        "&A-Cadastros",
        "  &0-Usuários",
        "  -",
        "  &1-Filiais/Clientes",
        "  &2-Contas",
        "  -",
        "  &3-Movimento",
        "  -",
        "  &4-Fechamento",
        "&B-Editar",
        "  C&ortar",
        "  &Copiar",
        "  Co&lar",
        "&C-Relatórios",
        "  &0-Configuração da Impressora",
        "  -",
        "  &1-Relação de Filiais",
        "  &2-Relação de Contas",
        "  -",
        "  &3-Saldora",
        "  &4-Enviar Extratos",
        "&D-Outras Rotinas",
        "  &1-Exclusão dos Lançamentos",
        "    &0-Geral",
        "    &1-Individual",
        "  -",
        "  &2-Meu Papel de Parede",
        "  -",
        "  &X-Estilos de Menu",
        "    WindowsClassic",
        "    WindowsClassicLight",
        "    WindowsClassicLightWhite",
        "    VistaBlack",
        "    VistaAero",
        "    VistaAeroWhite",
        "    Window2K",
        "    Luna Blue",
        "    Luna Blue Light",
        "    Luna Green",
        "    Luna Green Light",
        "    Luna Silver",
        "    XP Energy Blue",
        "    Vista Energy Blue",
        "    Energy Blue Light",
        "    Baby Blue",
        "    Baby Blue White",
        "    Base on Windows Theme",
        "    Base on Windows Theme No Bar",
        "&E-Window",
        "  &Lado a Lado",
        "  &Cascata",
        "  &Reorganiza Ícones",
        "&F-Saída",
        "  &3-Existe uma nova versão ?",
        "  -",
        "  &4-Exporta Cadastros",
        "    &0-Clientes",
        "  -",
        "  &9-Saída do Sistema",
        "&G-Ajuda",
        "  &Conteúdo",
        "  &Pesquisa Ajuda em...",
        "  C&omo Usar a Ajuda",
        "  -",
        "  &Sobre o Sistema",
        "&H-Segurança",
        "  &0-Pesquisa Usuários",
        "  &1-Altera Senha",
        "  &2-Bloqueia Tela",
        "  &3-Altera Login",
        "  -",
        "  &4-Quem está conectado...",
    };
    // Joined into one string, so a failure prints both bars whole.
    EXPECT_EQ(bar.join('\n').toStdString(), expectedBar.join('\n').toStdString());

    // Every entry of the table shows with its text, tip and icon, and one state everywhere:
    // the menu adds the user's rights (all of them, for the first user) to the tree's and the
    // toolbar's rule.
    for (const Command& c : app::commands()) {
        if (c.kind == Command::Separator) continue;
        SCOPED_TRACE(c.name);
        if (c.level > 0) {
            QAction* a = frame->action(c.name);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(a->statusTip(), c.tip ? QString::fromUtf8(c.tip) : QString());
            EXPECT_EQ(a->icon().isNull(), c.icon == nullptr);
        }
        if (c.tool) {
            QToolButton* b = frame->toolButton(c.name);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(b->toolTip(), c.tip ? QString::fromUtf8(c.tip) : QString());
        }
        EXPECT_EQ(treeLine(app::plainText(c)) != nullptr, c.tree != Command::NoLine);
        if (c.kind != Command::Item) continue;
        Shown s = shown(c);
        // Only items are checked here. A menu item is enabled exactly when the command is
        // available, and a toolbar button exactly when it is startable.
        EXPECT_EQ(s.menu.value_or(false), c.level > 0 && app::screens().available(c));
        EXPECT_EQ(s.tool.value_or(false), c.tool && app::screens().startable(c));
    }
    for (const auto& line : app::quickAccessLines()) {
        QTreeWidgetItem* item = treeLine(line.text);
        ASSERT_NE(item, nullptr);
        // A line without an action, a menu's, is never greyed.
        EXPECT_EQ(!item->isDisabled(), !line.action || app::screens().startable(*line.action))
            << line.text.toStdString();
    }
    // The toolbar's commands follow its navigation buttons, in the table's order.
    QStringList tools;
    // TBARBRW buttons are the navigation ones, and Qt's own buttons, such as the toolbar's
    // extension button, have names that start with qt_; what is left are the table's commands.
    for (QToolButton* b : frame->findChild<QToolBar*>("Toolbar")->findChildren<QToolButton*>())
        if (!b->objectName().startsWith("TBARBRW") && !b->objectName().startsWith("qt_"))
            tools << b->objectName();
    EXPECT_EQ(tools.join(' ').toStdString(),
              "CALCULADORA AJUDASISTEMA TEMAS AGENDA FONTES ROTINAPRINCIPAL BSETUP");

    // Built and still to come, as they stand today.
    expectEverywhere(byName("ACADASTROS2CONTAS"), true);
    expectEverywhere(byName("ACADASTROS4FECHAMENTO"), true);
    expectEverywhere(byName("CRELATORIOS0RELACAODEFILIAIS"), true);
    expectEverywhere(byName("1EXCLUSAODOSLANCAMENTOS0GERAL"), true);
    expectEverywhere(byName("CRELATORIOS3SALDORA"), true);
    expectEverywhere(byName("MENUSTYLESVISTABLACK"), true);
    expectEverywhere(byName("ROTINAPRINCIPAL"), true);
    expectEverywhere(byName("TEMAS"), true);
    EXPECT_TRUE(shown(byName("MENUSTYLESWINDOW2K")).tree.value_or(false)); // the calculator
    EXPECT_TRUE(shown(byName("MENUSTYLESWINDOW2K")).menu.value_or(false)); // the menu style
    // Closing the frame must succeed too, or the test fails.
    ASSERT_TRUE(p.closeFrame());
}

TEST(Commands, AStarterUngreysACommandEverywhereAndAHoldGreysItAndStopsItFromEveryPath) {
    Program p;
    ASSERT_TRUE(p.openFrame());
    app::MainFrame* frame = app::MainFrame::current();
    auto* quick = app::AcessoRapido::openWindow();
    int closing = 0, themes = 0;
    const Command& fechamento = byName("ACADASTROS4FECHAMENTO");
    const Command& temas = byName("TEMAS");
    p.standIn(ScreenId::Closing, [&] { ++closing; });
    p.standIn(ScreenId::Themes, [&] { ++themes; });
    expectEverywhere(fechamento, true);
    expectEverywhere(temas, true);

    // Holding a screen must grey its commands in every place they show.
    app::screens().hold(ScreenId::Closing, true);
    app::screens().hold(ScreenId::Themes, true);
    expectEverywhere(fechamento, false);
    expectEverywhere(temas, false);
    frame->action(fechamento.name)->trigger();
    quick->activate(treeLine("4-Fechamento"));
    EXPECT_FALSE(app::screens().start(ScreenId::Closing));
    frame->toolButton(temas.name)->click();
    EXPECT_FALSE(app::screens().start(ScreenId::Themes));
    EXPECT_EQ(closing + themes, 0);

    // Releasing the holds must make the commands usable everywhere again.
    app::screens().hold(ScreenId::Closing, false);
    app::screens().hold(ScreenId::Themes, false);
    expectEverywhere(fechamento, true);
    expectEverywhere(temas, true);
    frame->action(fechamento.name)->trigger();
    quick->activate(treeLine("4-Fechamento"));
    frame->toolButton(temas.name)->click();
    // The menu and the tree each started the closing once; the toolbar started the themes once.
    EXPECT_EQ(closing, 2);
    EXPECT_EQ(themes, 1);
    ASSERT_TRUE(p.closeFrame());
}

TEST(Commands, ARefusedRightStopsAStartFromTheMenuTheTreeTheToolbarAndTheKeys) {
    Program p;
    int32_t joaoId = 0;
    ASSERT_NO_FATAL_FAILURE(userWithEveryRight(p, joaoId));
    namespace r = app::main_right;
    // EnviarExtratos is left out, so the change below keeps that right with JOAO.
    const uint32_t all = r::Access | r::Cadastros | r::Relatorios | r::Exclusao;

    int started = 0;
    // Each of these four screens counts a start instead of opening.
    for (ScreenId id : {ScreenId::Accounts, ScreenId::ClientListing, ScreenId::DeleteAll,
                        ScreenId::DataParameters})
        p.standIn(id, [&] { ++started; });
    ASSERT_TRUE(p.openFrame("JOAO", "JOAO"));
    app::MainFrame* frame = app::MainFrame::current();
    auto* quick = app::AcessoRapido::openWindow();
    // JOAO holds every right when the frame opens, so the item starts out enabled.
    EXPECT_TRUE(frame->action("ACADASTROS2CONTAS")->isEnabled());

    // The rights are taken away while the frame stands (by an administrator elsewhere): the menu
    // item has not been greyed yet, but starting it is refused, and the frame greys it on the way.
    auto& sec = security::component();
    auto admin = sec.login("ZUK", "ZUK");
    ASSERT_TRUE(admin.ok());
    // Takes away every right in all except Access.
    ASSERT_TRUE(sec.changeRights(*admin, "Main", {{joaoId, 0, all & ~r::Access}}).ok());
    p.box.shown.clear();
    frame->action("ACADASTROS2CONTAS")->trigger();
    quick->activate(treeLine("1-Relação de Filiais"));
    quick->activate(treeLine("0-Geral"));
    EXPECT_FALSE(app::screens().start(ScreenId::DeleteAll));
    EXPECT_EQ(started, 0);
    // One refusal each from the menu, the two tree lines and the direct start.
    EXPECT_EQ(p.box.shown.size(), 4u);
    for (const auto& m : p.box.shown)
        EXPECT_NE(m.text.find("Acesso restrito"), std::string::npos);
    // After the refusals the two top menus, the exclusion submenu and the refused item are greyed.
    for (const char* menu : {"ACADASTROS", "CRELATORIOS", "DOUTRASROTINAS1EXCLUSAODOSLANCAMENTOS",
                             "ACADASTROS2CONTAS"})
        EXPECT_FALSE(frame->action(menu)->isEnabled()) << menu;
    // Only the menus whose rights went are greyed; this one stays usable.
    EXPECT_TRUE(frame->action("DOUTRASROTINAS")->isEnabled());

    // Without even the access right, the toolbar's commands refuse too.
    ASSERT_TRUE(sec.changeRights(*admin, "Main", {{joaoId, 0, r::Access}}).ok());
    p.box.shown.clear();
    frame->toolButton("BSETUP")->click();
    EXPECT_EQ(started, 0);
    // The toolbar click gives one refusal message and starts nothing.
    EXPECT_EQ(p.box.shown.size(), 1u);
    security::ds_Logout(*admin);
    ASSERT_TRUE(p.closeFrame());
}

TEST(Commands, CtrlF8EditsTheRightsOfTheQuickAccessWindowWhileItIsActiveAndElseTheFrames) {
    Program p;
    ASSERT_TRUE(p.openFrame());
    app::MainFrame* frame = app::MainFrame::current();
    frame->activateWindow();
    // The frame must be active so the key reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    auto* quick = app::AcessoRapido::openWindow();
    QMdiArea* workspace = frame->workspace();
    // Opening the quick-access window makes it the workspace's active subwindow.
    ASSERT_EQ(workspace->activeSubWindow(), quick->frameWindow());
    auto editorTitles = [&] {
        QStringList titles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "DireitosDeAcesso" && w->isVisible()) titles << w->windowTitle();
        return titles;
    };
    auto pressCtrlF8 = [&] {
        // Without a focused widget the key goes to the frame itself.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        QTest::keyClick(focus, Qt::Key_F8, Qt::ControlModifier);
        // Lets the editor open before its title is read.
        QApplication::processEvents();
    };

    quick->tree()->setFocus();
    pressCtrlF8();
    EXPECT_EQ(editorTitles().join('|').toStdString(), "Direitos de Acesso - Acesso_rapido");
    // Closes every editor; the wait below covers a close that finishes later.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "DireitosDeAcesso") w->close();
    ASSERT_TRUE(p.waitFor([&] { return editorTitles().isEmpty(); }));

    // Another screen active, the quick-access window still open: the frame's own rights.
    ASSERT_TRUE(app::screens().start(ScreenId::Accounts));
    // Starting Accounts activates its own subwindow; the wait makes sure the next key comes while
    // it is active.
    ASSERT_TRUE(p.waitFor([&] { return workspace->activeSubWindow() != quick->frameWindow(); }));
    frame->activateWindow(); // the window manager's part, once the editor has closed
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    pressCtrlF8();
    // With another screen active, Ctrl+F8 edits the frame's Main rights.
    EXPECT_EQ(editorTitles().join('|').toStdString(), "Direitos de Acesso - Main");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "DireitosDeAcesso") w->close();
    ASSERT_TRUE(p.closeFrame());
}

TEST(Commands, ADeletionRightTakenAwayWhileTheWindowIsOpenIsRefusedWhenOkRuns) {
    Program p;
    int32_t joaoId = 0;
    ASSERT_NO_FATAL_FAILURE(userWithEveryRight(p, joaoId));
    namespace r = app::main_right;
    ASSERT_TRUE(p.openFrame("JOAO", "JOAO"));

    // The start opens the deletion window, and processEvents lets its opening run.
    ASSERT_TRUE(app::screens().start(ScreenId::DeleteAll));
    QApplication::processEvents();
    ui::Screen* window = nullptr;
    // The window is found by its procedure name among the workspace's subwindows.
    for (auto* sub : ui::workspace()->subWindowList())
        if (auto* s = qobject_cast<ui::Screen*>(sub->widget());
            s && s->procedure() == "Exclusao_lancamentos_G")
            window = s;
    ASSERT_NE(window, nullptr);

    // An administrator takes the deletion right away meanwhile: OK is refused, nothing runs.
    auto& sec = security::component();
    auto admin = sec.login("ZUK", "ZUK");
    ASSERT_TRUE(admin.ok());
    // The Exclusao right is taken from JOAO while the window stays open.
    ASSERT_TRUE(sec.changeRights(*admin, "Main", {{joaoId, 0, r::Exclusao}}).ok());
    security::ds_Logout(*admin);
    p.box.shown.clear();
    // OK must check the right again; the refusal is the one message expected.
    window->findChild<QPushButton*>("OkButton")->click();
    QApplication::processEvents();
    ASSERT_EQ(p.box.shown.size(), 1u);
    EXPECT_NE(p.box.shown[0].text.find("Acesso restrito"), std::string::npos);
    for (auto* sub : ui::workspace()->subWindowList()) // no deletion process was started
        EXPECT_EQ(qobject_cast<ui::ProcessWindow*>(sub->widget()), nullptr);
    ASSERT_TRUE(p.closeFrame());
}
