#pragma once
// The program's commands, declared once: every menu of the frame's menu bar with its items and
// separators, in menu order, then the commands of the toolbar that no menu holds. The menus, the
// quick-access tree, the toolbar and the rights check are all built from this one table, so a new
// screen is one entry plus its starter. A command without a starter (a screen still to come) is
// greyed in the menu, the tree and the toolbar.
#include "app/screen_catalog.h"

#include <QString>
#include <QStyle>

#include <span>
#include <vector>

namespace saldora::app {

struct Command {
    enum Kind : uint8_t { Item, Menu, Separator };
    // Its line in the quick-access tree: none; a line that starts the command; a line that
    // starts nothing.
    enum Tree : uint8_t { NoLine, Line, InertLine };

    Kind kind = Item;
    // 1 a menu of the menu bar, 2 an item of a menu, 3 an item of a submenu; 0 in no menu.
    int level = 0;
    ScreenId id = ScreenId::None;
    // The window it opens: its state section in KVELT.INI and its help topic.
    const char* procedure = nullptr;
    // The menu text with its access key, or the text of a toolbar button.
    const char* text = nullptr;
    const char* name = nullptr;                               // control name
    const char* tip = nullptr;                                // tool tip and status text
    const char* icon = nullptr;                               // a program icon
    QStyle::StandardPixmap styleIcon = QStyle::SP_CustomBase; // or one of the style's own
    Tree tree = NoLine;
    // A tree line that starts another command than the menu item does.
    ScreenId treeStarts = ScreenId::None;
    bool tool = false; // a button on the frame's toolbar
    // The rights of area "Main" it needs (main_right bits): a menu is greyed without them, an
    // item refuses to start. 0: everybody may.
    uint32_t right = 0;
    void (*start)() = nullptr;
};

std::span<const Command> commands();
// The command with that id (the first, for ids several entries share); null for none.
const Command* command(ScreenId id);
// The text without its access key ("&0-Usuários" → "0-Usuários").
QString plainText(const Command& c);

// One line of the quick-access tree: the root, then the menu's lines the table puts in the tree.
struct QuickAccessLine {
    QString text;
    int level;             // 0 the root, 1 the menus, 2 their items, 3 the items of a submenu
    int icon;              // 1 a menu or submenu, 2 an item, 3 the root
    const Command* action; // null: the line starts nothing
};
std::vector<QuickAccessLine> quickAccessLines();

} // namespace saldora::app
