// The windows, driven by their control names: the password change, the lock screen, the login
// change, the rights editor and the upkeep of users.
#include "security_fixture.h"

#include "data/globals.h"
#include "security/appearance.h"
#include "security/component.h"
#include "security/lock_screen.h"
#include "security/login_change_window.h"
#include "security/rights_editor.h"
#include "security/troca_senha.h"
#include "security/user_browse.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace saldora;
using namespace saldora::security;

namespace {

// The process-wide component on the test's folder, for the ds_ calls and the windows.
class ComponentTest : public saldora::testing::SecurityTest {
  protected:
    // Installs the component with the fixture's options before pointing it at the test's folder,
    // then makes ZUK the first user and logs in as ZUK. Every test in this class therefore starts
    // with `zuk` as a live handle of that first user. A zero handle means the login failed, and
    // the test stops here.
    void SetUp() override {
        security::installComponent(options());
        security::setDataFolder(dir.path());
        ASSERT_EQ(security::ds_InsertFirstUser("KVELT | Menu Principal", "ZUK", "Vexa", "ZUK"), 0);
        zuk = security::ds_LoginText("KVELT | Menu Principal", "ZUK", "ZUK", 33600);
        ASSERT_NE(zuk, 0);
    }
    // The component's windows left open go before the component does.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget() &&
                QByteArray(w->metaObject()->className()).startsWith("saldora::security::"))
                w->deleteLater();
        // deleteLater only posts the deletion. Dispatching DeferredDelete here destroys those
        // windows now, before installComponent with empty options replaces the component they work
        // against.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        security::installComponent(security::Security::Options{});
    }

    // Returns the visible top-level window with that object name and type, or null. Pending
    // deletions are flushed first, so a window that called deleteLater on closing is no longer
    // found. A hidden window is skipped, so null means the window was closed or hidden.
    template <class W> static W* window(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                if (auto* typed = qobject_cast<W*>(w)) return typed;
        return nullptr;
    }

    // Set by SetUp and used by the tests as the logged-in first user.
    security::Handle zuk = 0;
};

// findChild searches the whole tree under the window. A missing control records a non-fatal
// failure naming it and returns null, so type and press then do nothing. Callers that dereference
// the result directly count on the control being there.
template <class W> W* control(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(name);
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}

void type(QWidget* window, const char* name, const QString& text) {
    // setText changes the text the way code does, not the way typing does: textChanged fires,
    // textEdited does not.
    if (auto* e = control<QLineEdit>(window, name)) e->setText(text);
}

void press(QWidget* window, const char* name) {
    // click() emits clicked synchronously, so any message, save or close the button causes has
    // already happened when press returns.
    if (auto* b = control<QPushButton>(window, name)) b->click();
}

void key(QWidget* target, int k) {
    // Only a key press is sent, with no release. sendEvent delivers it synchronously to this
    // widget, whether or not it holds focus.
    QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(ComponentTest, TrocaSenhaHasMaskedEntriesAndNoCloseCommand) {
    bool closed = false;
    TrocaSenha::start(zuk, nullptr, [&] { closed = true; });
    auto* w = window<TrocaSenha>("TrocaSenha");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Troca de Senha");
    for (const char* name : {"OLDPASSWORD", "NEWPASSWORD", "VERIFYPASSWORD"}) {
        auto* e = control<QLineEdit>(w, name);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << name;
        EXPECT_EQ(e->maxLength(), 12) << name;
        EXPECT_TRUE(e->text().isEmpty()) << name;
    }
    EXPECT_EQ(control<QPushButton>(w, "OK")->text(), "OK");
    EXPECT_EQ(control<QPushButton>(w, "CANCEL")->text(), "&Cancela");
    EXPECT_EQ(control<QPushButton>(w, "AJUDA")->text(), "&Ajuda");
    // With TabFocus off, the Tab chain never lands on Cancel.
    EXPECT_FALSE(control<QPushButton>(w, "CANCEL")->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);

    // close() returns false when the window ignores the close event. The window stays open, and
    // the callback given to start is not run.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(window<TrocaSenha>("TrocaSenha"));
    EXPECT_FALSE(closed);

    // Cancel is the way out: it closes the window, runs the callback once and shows no message.
    press(w, "CANCEL");
    EXPECT_FALSE(window<TrocaSenha>("TrocaSenha"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(ComponentTest, TrocaSenhaAjudaExplainsAndARefusalKeepsTheEntries) {
    TrocaSenha::start(zuk);
    auto* w = window<TrocaSenha>("TrocaSenha");
    ASSERT_TRUE(w);
    press(w, "AJUDA");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Aviso");
    EXPECT_EQ(box.shown[0].icon, Icon::Asterisk);
    EXPECT_EQ(box.shown[0].text, TrocaSenha::explanation().text);
    EXPECT_EQ(box.shown[0].text.rfind("ATENÇÃO:|Você acaba de trocar a Senha", 0), 0u);

    // Each case fails one check. After each one the window must show exactly one message with that
    // result's text, and keep all three entries as typed so the user can correct a single field.
    struct Case {
        const char *current, *typed, *repeated;
        PasswordChange result;
    } refusals[] = {
        {"errada", "Nova", "Nova", PasswordChange::WrongCurrent},
        {"ZUK", "Nova", "Novo", PasswordChange::RepetitionDiffers},
        {"ZUK", "", "", PasswordChange::EmptyNew},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(passwordChangeText(c.result));
        box.shown.clear();
        type(w, "OLDPASSWORD", c.current);
        type(w, "NEWPASSWORD", c.typed);
        type(w, "VERIFYPASSWORD", c.repeated);
        press(w, "OK");
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, passwordChangeText(c.result));
        ASSERT_EQ(window<TrocaSenha>("TrocaSenha"), w);
        EXPECT_EQ(control<QLineEdit>(w, "OLDPASSWORD")->text(), c.current);
        EXPECT_EQ(control<QLineEdit>(w, "NEWPASSWORD")->text(), c.typed);
        EXPECT_EQ(control<QLineEdit>(w, "VERIFYPASSWORD")->text(), c.repeated);
    }
    // The original password still logs in after all three refusals, so none of them stored
    // anything.
    EXPECT_NE(ds_LoginText("", "ZUK", "ZUK", 33088), 0); // nothing changed
}

TEST_F(ComponentTest, TrocaSenhaChangesThePasswordExplainsAndCloses) {
    bool closed = false;
    TrocaSenha::start(zuk, nullptr, [&] { closed = true; });
    auto* w = window<TrocaSenha>("TrocaSenha");
    ASSERT_TRUE(w);
    type(w, "OLDPASSWORD", "ZUK");
    type(w, "NEWPASSWORD", "Segredo1");
    type(w, "VERIFYPASSWORD", "Segredo1");
    press(w, "OK");
    ASSERT_EQ(box.shown.size(), 1u);
    // A successful change shows the same explanation text as Ajuda, then closes. The old password
    // now gets a zero handle, and the new one gets a handle.
    EXPECT_EQ(box.shown[0].text, TrocaSenha::explanation().text);
    EXPECT_FALSE(window<TrocaSenha>("TrocaSenha"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(ds_LoginText("", "ZUK", "ZUK", 33088), 0);
    EXPECT_NE(ds_LoginText("", "ZUK", "Segredo1", 33088), 0);
}

TEST_F(ComponentTest, EnterMovesThroughThePasswordAndLoginWindowsWhileEnterIsTab) {
    // With enterTab at 1, Return on an entry moves focus to the next control instead of
    // submitting. setActiveWindow is needed because QApplication::focusWidget reports only the
    // focus inside the active window.
    globals().enterTab = 1;
    TrocaSenha::start(zuk);
    auto* w = window<TrocaSenha>("TrocaSenha");
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    auto* first = control<QLineEdit>(w, "OLDPASSWORD");
    first->setFocus();
    type(w, "OLDPASSWORD", "ZUK");
    key(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "NEWPASSWORD"));
    key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "VERIFYPASSWORD"));
    key(QApplication::focusWidget(), Qt::Key_Return);
    // Return on the last entry moves focus to OK without pressing it. The empty message list
    // confirms nothing was submitted.
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(w, "OK"));
    EXPECT_TRUE(box.shown.empty()); // nothing was submitted on the way
    EXPECT_EQ(window<TrocaSenha>("TrocaSenha"), w);
    press(w, "CANCEL");

    // Empty login and password open the login change window with blank fields. The result callback
    // is ignored here.
    ds_ChangeLoginEx(zuk, "", "", 0, 0, 0, 0, [](bool) {});
    auto* login = window<LoginChangeWindow>("AlteraLogin");
    ASSERT_TRUE(login);
    QApplication::setActiveWindow(login);
    control<QLineEdit>(login, "LOGIN")->setFocus();
    key(control<QLineEdit>(login, "LOGIN"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(login, "SENHA"));
    EXPECT_TRUE(box.shown.empty());

    // The setting turned off while the window is open: Enter submits again.
    globals().enterTab = 0;
    // The setting is read at each key press, not when the window opens. With enterTab at 0, Return
    // on SENHA submits the empty fields and gets the refusal.
    key(control<QLineEdit>(login, "SENHA"), Qt::Key_Return);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Login ou senha inválidos.");
    press(login, "CANCELA");
}

TEST_F(ComponentTest, TheLockScreenCoversTheFrameAndOnlyThePasswordOpensIt) {
    QWidget frame;
    frame.setGeometry(40, 50, 500, 400);
    frame.show();
    int unlocked = 0;
    ds_LockScreen(
        zuk, [&] { ++unlocked; }, &frame);
    auto* lock = window<LockScreen>("BloqueiaTela");
    ASSERT_TRUE(lock);
    // Application modal, so no other window of the program takes input while the lock is up.
    EXPECT_EQ(lock->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), lock);
    EXPECT_EQ(lock->geometry(), frame.frameGeometry());
    // The lock still matches the frame after a resize, so it follows the frame's changes rather
    // than copying its geometry once.
    frame.resize(600, 450);
    EXPECT_EQ(lock->geometry(), frame.frameGeometry());

    // Neither close() nor Escape dismisses the lock. The three wrong passwords, including "zuk" in
    // lower case, each give one refusal message while the lock stays open, so the comparison tells
    // letter case apart.
    EXPECT_FALSE(lock->close());
    key(lock, Qt::Key_Escape);
    for (const char* wrong : {"", "zuk", "ZUK1"}) {
        type(lock, "SENHA", wrong);
        press(lock, "DESBLOQUEIA");
    }
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[0].text, "Senha incorreta. A tela continua bloqueada.");
    ASSERT_EQ(window<LockScreen>("BloqueiaTela"), lock);
    EXPECT_EQ(unlocked, 0);

    type(lock, "SENHA", "ZUK");
    // Return in SENHA unlocks just as DESBLOQUEIA does: the callback runs once, the lock closes
    // and no fourth message appears.
    key(control<QLineEdit>(lock, "SENHA"), Qt::Key_Return);
    EXPECT_EQ(unlocked, 1);
    EXPECT_FALSE(window<LockScreen>("BloqueiaTela"));
    EXPECT_EQ(box.shown.size(), 3u);
}

TEST_F(ComponentTest, TheLoginChangeLogsTheOtherUserInUnderTheSameHandle) {
    ASSERT_TRUE(component().addUser(zuk, "ANA", "Ana Lima", false).ok());
    std::vector<bool> results;
    auto done = [&](bool changed) { results.push_back(changed); };

    ds_ChangeLoginEx(zuk, "", "", 0, 0, 0, 0, done);
    auto* w = window<LoginChangeWindow>("AlteraLogin");
    ASSERT_TRUE(w);
    type(w, "LOGIN", "ANA");
    type(w, "SENHA", "errada");
    press(w, "OK");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Login ou senha inválidos.");
    EXPECT_EQ(window<LoginChangeWindow>("AlteraLogin"), w);
    // A refused login change keeps the window open and does not call the callback yet.
    EXPECT_TRUE(results.empty());
    type(w, "SENHA", "ANA");
    press(w, "OK");
    EXPECT_EQ(results, std::vector<bool>{true});
    // The same handle now names Ana Lima. Her 0 on Main shows the rights came from ANA, not from
    // the administrator who held the handle before.
    EXPECT_EQ(ds_CurrentName(zuk), "Ana Lima");
    EXPECT_EQ(ds_Allowed(zuk, "Main", 0), 0u);

    // A prefilled login and password do not submit on their own: the window still opens. Cancel
    // reports false and leaves ANA logged in.
    ds_ChangeLoginEx(zuk, "ZUK", "ZUK", 0, 0, 0, 0, done);
    w = window<LoginChangeWindow>("AlteraLogin");
    ASSERT_TRUE(w);
    press(w, "CANCELA");
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(ds_CurrentName(zuk), "Ana Lima");
}

TEST_F(ComponentTest, AdministratorWindowsTellOthersAccessIsRestricted) {
    ASSERT_TRUE(component().addUser(zuk, "ANA", "Ana", false).ok());
    Handle ana = ds_LoginText("", "ANA", "ANA", 33088);
    ASSERT_NE(ana, 0);
    ds_SetAccess(ana, "Main", "Access|Cadastros", nullptr);
    ds_operatorbrowse(ana);
    // Two messages, one from ds_SetAccess and one from ds_operatorbrowse: each refuses a
    // non-administrator with the access restricted text under the program caption, and neither
    // window opens.
    ASSERT_EQ(box.shown.size(), 2u);
    for (const Message& m : box.shown) {
        EXPECT_EQ(m.text, accessRestrictedMessage().text);
        EXPECT_EQ(m.caption, "KVELT | Menu Principal");
    }
    EXPECT_FALSE(window<RightsEditor>("DireitosDeAcesso"));
    EXPECT_FALSE(window<UserBrowse>("PesquisaUsuarios"));
    box.shown.clear();
    // The same message asked for by name carries the Hand icon.
    ds_SecurityMessage("AccessRestricted");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].icon, Icon::Hand);
}

TEST_F(ComponentTest, TheRightsEditorSavesTheBoxesOfOrdinaryUsers) {
    auto ana = component().addUser(zuk, "ANA", "Ana", false);
    ASSERT_TRUE(ana.ok());
    ASSERT_TRUE(component().changeRights(zuk, "Main", {{ana->id, 2 | 16, 0}}).ok());
    // The rights text is split on '|': four names and then 28 empty names, 32 slots in all. The
    // table gets a column only for a named slot, after its two leading columns, so column c holds
    // bit 1 << (c - 2).
    std::string rights = "Access|Cadastros|Relatórios|Exclusão de lançamen" + std::string(28, '|');
    ds_SetAccess(zuk, "Main", rights, nullptr);
    auto* w = window<RightsEditor>("DireitosDeAcesso");
    ASSERT_TRUE(w);
    auto* table = control<QTableWidget>(w, "DIREITOS");
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 2 + 4);
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), "Relatórios");
    ASSERT_EQ(table->item(0, 0)->text(), "ANA");
    ASSERT_EQ(table->item(1, 0)->text(), "ZUK");
    for (int c = 2; c < 6; ++c) {
        EXPECT_EQ(table->item(0, c)->checkState(), c == 3 ? Qt::Checked : Qt::Unchecked);
        // The administrator's row is fully checked and disabled, so it cannot be edited.
        EXPECT_EQ(table->item(1, c)->checkState(), Qt::Checked); // the administrator
        EXPECT_FALSE(table->item(1, c)->flags() & Qt::ItemIsEnabled);
    }
    // Worked example: ANA starts at 2|16 = 18. Checking Access adds 1, clearing Cadastros removes
    // 2 and checking Relatórios adds 4. Bit 16 has no column and is kept, which gives 1|4|16 = 21.
    table->item(0, 2)->setCheckState(Qt::Checked);   // Access
    table->item(0, 3)->setCheckState(Qt::Unchecked); // Cadastros
    table->item(0, 4)->setCheckState(Qt::Checked);   // Relatórios
    press(w, "GRAVA");
    EXPECT_FALSE(window<RightsEditor>("DireitosDeAcesso"));
    // Bit 4 has no name in the area: the editor leaves it as it was.
    EXPECT_EQ((*component().rights(zuk, "Main"))[ana->id], 1u | 4u | 16u);
}

TEST_F(ComponentTest, TheUserBrowseAddsAndDeletesUsers) {
    ds_operatorbrowse(zuk);
    auto* browse = window<UserBrowse>("PesquisaUsuarios");
    ASSERT_TRUE(browse);
    auto* table = control<QTableWidget>(browse, "USUARIOS");
    ASSERT_EQ(table->rowCount(), 1);

    press(browse, "INCLUIR");
    auto* form = window<QDialog>("CadastraUsuario");
    ASSERT_TRUE(form);
    // A login already on file is refused with a message, and the form stays open with its entries.
    type(form, "LOGIN", "ZUK");
    type(form, "NOME", "Repetido");
    press(form, "OK");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Já existe um usuário com o login ZUK.");
    ASSERT_EQ(window<QDialog>("CadastraUsuario"), form);
    type(form, "LOGIN", "BETO");
    type(form, "NOME", "Beto Souza");
    control<QCheckBox>(form, "ADMINISTRADOR")->setChecked(true);
    press(form, "OK");
    EXPECT_FALSE(window<QDialog>("CadastraUsuario"));
    // The new administrator is listed as row 0 with "Sim" in its third column, and that row
    // becomes the selection.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "BETO");
    EXPECT_EQ(table->item(0, 2)->text(), "Sim");
    EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 0);

    // Deleting yourself is refused; deleting Beto asks first.
    box.shown.clear();
    // Row 1 is ZUK. Delete asks for confirmation first, and only after Ok does the user get the
    // refusal to delete themselves, so two messages show.
    table->selectRow(1);
    box.answer(button::Ok);
    key(browse, Qt::Key_Delete);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].caption, "Confirmação de Exclusão");
    EXPECT_EQ(box.shown[1].text, "Você não pode excluir o seu próprio usuário.");
    table->selectRow(0);
    // Answering Cancel to the confirmation leaves both rows. Ok then removes BETO, whose login
    // stops working.
    box.answer(button::Cancel);
    press(browse, "EXCLUIR");
    EXPECT_EQ(table->rowCount(), 2);
    box.answer(button::Ok);
    press(browse, "EXCLUIR");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "ZUK");
    EXPECT_EQ(ds_LoginText("", "BETO", "BETO", 33088), 0);
}
