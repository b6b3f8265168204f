/*
 * Shows the command table as an expandable tree, one window at a time, and starts a line's command
 * on double click or Enter. The constructor turns quickAccessLines() into tree items, each storing
 * its index into lines_. It greys the lines whose command cannot start, then collapses the tree.
 * activate() and refreshLines() read that index back to find the command. An event filter on the
 * tree adds keyboard and context-menu shortcuts for expanding and collapsing, and closing() stores
 * the tree's column format.
 */
#include "app/acesso_rapido.h"

#include "app/about_window.h"
#include "app/session.h"
#include "data/settings_keys.h"
#include "security/component.h"
#include "ui/list_format.h"
#include "ui/pictures.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace saldora::app {
namespace {

// QPointer becomes null by itself when the window is destroyed, so start() can test it without a
// dangling pointer; the destructor and closing() also clear it.
QPointer<AcessoRapido> gOpen;
constexpr const char* kDesignFormat = "800L~Clique 2 vezes para processar um item~@s200@";
// Each item stores under this role the index of its line in lines_, not a pointer. Lookups
// therefore go through lines_, which lives as long as the tree.
constexpr int kActionRole = Qt::UserRole;

} // namespace

AcessoRapido* AcessoRapido::openWindow() { return gOpen; }

// A second call never builds a second window. It shows, raises and activates the open window's
// frame, and when that frame is an MDI subwindow with an area, it also makes it that area's active
// subwindow.
void AcessoRapido::start() {
    if (gOpen) {
        gOpen->frameWindow()->show();
        gOpen->frameWindow()->raise();
        gOpen->frameWindow()->activateWindow();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(gOpen->frameWindow()))
            if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    // The rights check runs only when no window is open yet, and only the lowest bit of the
    // ds_Allowed result is tested.
    if (!(security::ds_Allowed(session().handle, "Acesso_rapido", 0) & 1)) {
        security::ds_SecurityMessage("AccessRestricted");
        return;
    }
    (new AcessoRapido)->open();
}

AcessoRapido::AcessoRapido() : ui::Screen(std::string(settings::window::acessoRapido)) {
    gOpen = this;
    setWindowTitle("Rotina Principal");

    auto* support = ui::makeButton(this, "SuporteOnline", "SUPORTE ONLINE",
                                   "Clique neste botão para conversar\nonline com um consultor.");
    support->setIcon(QIcon(ui::programPicture("../IMAGENS/suporte.gif")));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("RelTree");
    tree_->setColumnCount(1);
    // The stored format is parsed, or kDesignFormat when none is stored. If parsing yields
    // nothing, the header falls back to the literal text; otherwise it takes the first column's
    // header.
    auto format = ui::parseListFormat(
        ui::restoreListFormat(settings::preferences::acessoRapidoTree, kDesignFormat));
    tree_->setHeaderLabel(format ? QString::fromStdString((*format)[0].header)
                                 : "Clique 2 vezes para processar um item");
    tree_->installEventFilter(this);
    current_ = new QLabel(this);
    current_->setObjectName("LOC:Texto");
    auto* expand = ui::makeButton(this, "Expande", "+", "Expande todos os níveis do Menu");
    auto* group = new QGroupBox("Não deixe de ler este documento", this);
    group->setObjectName("Group1");
    auto* contract = ui::makeButton(this, "Contrai", "-", "Contrai todos os níveis do Menu");
    auto* leave = ui::makeButton(this, "Saida", "Saída");

    // The icons by number: 1 a menu, 2 an item, 3 the root.
    const QIcon icons[] = {{},
                           ui::programIcon("menu_mais_1.ico"),
                           ui::programIcon("seta_direita_1.ico"),
                           ui::programIcon("menu_tree_1.ico")};
    // parents[n] holds the last item made at level n, so a line at level n hangs under the most
    // recent line at level n-1. For example, the root (0), "A-Cadastros" (1) and "0-Usuários" (2)
    // nest in that order. Four slots cover levels 0 to 3.
    std::vector<QTreeWidgetItem*> parents(4, nullptr);
    lines_ = quickAccessLines();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto& line = lines_[i];
        QTreeWidgetItem* item = line.level == 0
                                    ? new QTreeWidgetItem(tree_)
                                    : new QTreeWidgetItem(parents[line.level - 1]);
        item->setText(0, line.text);
        item->setData(0, kActionRole, static_cast<int>(i));
        item->setIcon(0, icons[line.icon]);
        parents[line.level] = item;
    }
    // Greying must come after building, since refreshLines walks the finished tree and reads each
    // item's stored index.
    refreshLines();
    contractAll();
    // quickAccessLines always puts the root first, so topLevelItem(0) exists and holds "Rotina
    // Principal".
    tree_->setCurrentItem(tree_->topLevelItem(0));
    current_->setText(tree_->topLevelItem(0)->text(0));

    auto* side = new QVBoxLayout;
    side->addWidget(expand);
    side->addWidget(contract);
    side->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(support);
    auto* layout = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    middle->addWidget(tree_, 1);
    middle->addLayout(side);
    layout->addWidget(group);
    layout->addLayout(middle, 1);
    layout->addWidget(current_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(leave);
    layout->addLayout(bottom);
    resize(360, 460);

    connect(support, &QPushButton::clicked, this, [] { SupportWindow::start(); });
    // currentItemChanged can pass null when the tree loses its current item; the label then keeps
    // its last text.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) current_->setText(item->text(0));
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        activate(item);
    });
    connect(expand, &QPushButton::clicked, this, &AcessoRapido::expandAll);
    connect(contract, &QPushButton::clicked, this, &AcessoRapido::contractAll);
    connect(leave, &QPushButton::clicked, this, [this] { finish(ui::result::Completed); });
}

AcessoRapido::~AcessoRapido() {
    // Compares first, so the destruction of an older instance does not clear the pointer to a
    // newer one.
    if (gOpen == this) gOpen = nullptr;
}

void AcessoRapido::expandAll() { tree_->expandAll(); }

void AcessoRapido::contractAll() {
    tree_->collapseAll();
    // Every line below the root hidden; the root itself stays.
}

void AcessoRapido::activate(QTreeWidgetItem* item) {
    // This guard covers both the double-click path and the Enter path of the event filter.
    if (!item || item->isDisabled()) return;
    const auto& line = lines_[item->data(0, kActionRole).toInt()];
    // The root, menus and inert lines carry a null action, so activating them does nothing.
    if (line.action) screens().start(*line.action); // the same rights check as the menu item
}

void AcessoRapido::refreshLines() {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        // A line is greyed only when it has an action and screens() reports it cannot start now.
        // Lines without an action are never greyed.
        const auto& line = lines_[(*it)->data(0, kActionRole).toInt()];
        (*it)->setDisabled(line.action && !screens().startable(*line.action));
    }
}

void AcessoRapido::editRights() {
    // Opens the rights editor for the "Acesso_rapido" area with kQuickAccessRights, parented to
    // this window.
    security::ds_SetAccess(session().handle, "Acesso_rapido", kQuickAccessRights, this);
}

bool AcessoRapido::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tree_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        QTreeWidgetItem* item = tree_->currentItem();
        // Ctrl+Right opens the current item and closes its direct children, so exactly one more
        // level shows; on the root it reveals the level-one menus with their contents folded.
        // Ctrl+Left folds the current item. Returning true consumes the key, so the tree does not
        // also move the selection.
        if (item && (k->modifiers() & Qt::ControlModifier)) {
            if (k->key() == Qt::Key_Right) {
                item->setExpanded(true);
                for (int i = 0; i < item->childCount(); ++i) item->child(i)->setExpanded(false);
                return true;
            }
            if (k->key() == Qt::Key_Left) {
                item->setExpanded(false);
                return true;
            }
        }
        // Return or Enter without Ctrl starts the current line as a double click would. With Ctrl
        // held, the key passes on to the tree.
        if (item && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & Qt::ControlModifier)) {
            activate(item);
            return true;
        }
    }
    if (watched == tree_ && e->type() == QEvent::ContextMenu) {
        // A menu is built for each request and deletes itself when it closes, so repeated right
        // clicks leave no menus behind; popup() returns at once.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction("E&xpand All", this, &AcessoRapido::expandAll);
        menu->addAction("Co&ntract All", this, &AcessoRapido::contractAll);
        menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    // Every other event, and any event of other watched objects, goes to ui::Screen's filter.
    return ui::Screen::eventFilter(watched, e);
}

void AcessoRapido::closing() {
    if (gOpen == this) gOpen = nullptr;
    // Writes kDesignFormat's first column back as the stored format, so each close resets the
    // tree's stored format to the design one.
    ui::ListColumnFormat column = (*ui::parseListFormat(kDesignFormat))[0];
    ui::saveListFormat(settings::preferences::acessoRapidoTree, ui::writeListFormat({column}));
}

} // namespace saldora::app
