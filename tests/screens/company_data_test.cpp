// The company data: Pesquisa_usuarios with its one record and Cadastra_usuarios, driven through
// their windows offscreen.
#include "data/files.h"
#include "data/globals.h"
#include "data/ini.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "screens/company_data.h"
#include "support/scripted_messages.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace saldora;
using saldora::testing::ScriptedMessages;
using saldora::testing::WorkFolder;

namespace {

// Shorthand for the company table, used for field indexes and for reading its last record.
const store::Table& usu() {
    return files::Usuario::table();
}

// Fixture for the company-data tests: a work folder, scripted message boxes, the company data file
// and an MDI area used as workspace. enterTab is reset on entry and exit, because one test changes
// it and windows opened later read it.
struct CompanyData {
    WorkFolder cwd;
    ScriptedMessages box;
    DataFile usuario{files::layouts::usuario()}; // outlives the windows that use it
    QMdiArea area;

    CompanyData() {
        globals().enterTab = 0;
        area.resize(1000, 800);
        area.show();
        QApplication::setActiveWindow(&area);
        ui::setWorkspace(&area);
        // Points the company-data screens at this fixture's file.
        screens::setCompanyDataFile(&usuario);
    }
    ~CompanyData() {
        for (auto* w : area.subWindowList())
            w->close();
        QApplication::processEvents();
        ui::setWorkspace(nullptr);
        globals().enterTab = 0;
    }

    // Writes one company record straight to the file, opening and closing it around the add. The
    // names are converted to CP1252 and dereferenced unchecked, so they must be convertible.
    void addCompany(const char* shortName, uint8_t enterTab = 0, const char* autor = "") {
        files::Usuario u;
        u.usuarioempresa = *cp1252::fromUtf8(std::string(shortName) + " Comércio Ltda.");
        u.usuarioemprresu = *cp1252::fromUtf8(shortName);
        u.usuariocidade = "Recife";
        u.autorempresa = autor;
        u.entertab = enterTab;
        u.email = "contato@loja.com.br"; // a field the form does not show
        OpenDataFile(usuario);
        auto r = *toRecord(u);
        ASSERT_TRUE(usuario.db().add(r).ok());
        CloseDataFile(usuario);
    }
    // Returns the table's last record, or nullopt when the file is empty. Its version is compared
    // across saves to tell whether a save wrote anything.
    std::optional<store::Record> stored() {
        OpenDataFile(usuario);
        auto last = usuario.db().last(usu());
        CloseDataFile(usuario);
        if (!last || !*last) return std::nullopt;
        return **last;
    }
    ui::RegisterBrowse* openBrowse() {
        auto* b = screens::pesquisaUsuarios();
        b->open();
        QApplication::processEvents();
        return b;
    }
    // Returns the browse's open child only when it is a RecordForm, so a null result means no form
    // is open.
    static ui::RecordForm* formOf(ui::Screen* browse) {
        return qobject_cast<ui::RecordForm*>(browse->openChildScreen());
    }
    static QString text(const store::Record& r, const char* field) {
        // Reads a field by its control name and converts it from CP1252 to UTF-8 for comparison
        // with QStrings.
        return QString::fromStdString(cp1252::toUtf8(r.text(r.table().fieldIndex(field))));
    }
};

} // namespace

TEST(CompanyData, TheBrowseListsTheOneRecordAndRefusesASecondUntilItIsDeleted) {
    CompanyData c;
    auto* browse = c.openBrowse();
    // On an empty file, Change is disabled and neither a locator sheet nor a Select button is
    // built.
    EXPECT_TRUE(browse->list()->isEmpty());
    EXPECT_FALSE(browse->findChild<QPushButton*>("Change:2")->isEnabled());
    EXPECT_EQ(browse->findChild<QTabBar*>("LocatorSheet"), nullptr); // nothing to locate on
    EXPECT_EQ(browse->findChild<QPushButton*>("Select"), nullptr);

    // F2 on the empty file opens the form to insert.
    QTest::keyClick(browse->list()->view(), Qt::Key_F2);
    auto* form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Registo será incluido");
    form->entry("USU:USUARIOEMPRESA")->setText("Padaria Pão Quente Ltda.");
    form->entry("USU:USUARIOEMPRRESU")->setText("Pão Quente");
    form->entry("USU:USUARIOCEP")->setText("50010-000");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    // The streamed message indexes shown[0] only if the assertion fails, that is, only when a
    // message exists.
    ASSERT_TRUE(c.box.shown.empty()) << c.box.shown[0].text;
    ASSERT_EQ(CompanyData::formOf(browse), nullptr);
    auto current = browse->list()->current();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(CompanyData::text(*current, "USU:USUARIOEMPRRESU"), "Pão Quente");
    // The CEP is typed with its hyphen but stored as digits only.
    EXPECT_EQ(CompanyData::text(*current, "USU:USUARIOCEP"), "50010000"); // digits only

    // A second one is refused, from the list and (Enter = Tab off) from elsewhere in the window.
    const QString full = "Só pode existir um registro de usuário";
    // F2 on the list and Insert on the CurrentTab bar each raise the refusal once, which accounts
    // for the two messages checked below.
    QTest::keyClick(browse->list()->view(), Qt::Key_F2);
    auto* sheet = browse->findChild<QTabBar*>("CurrentTab");
    sheet->setFocus();
    QTest::keyClick(sheet, Qt::Key_Insert);
    ASSERT_EQ(c.box.shown.size(), 2u);
    for (const auto& m : c.box.shown) {
        EXPECT_EQ(QString::fromStdString(m.text), full);
        EXPECT_EQ(m.caption, "Aviso");
        EXPECT_EQ(m.icon, Icon::Question);
        // The buttons are recorded as the decimal text of the button value, so only Ok was
        // offered.
        EXPECT_EQ(m.buttons, std::to_string(button::Ok));
    }
    EXPECT_EQ(CompanyData::formOf(browse), nullptr);

    // Deleted (F6, then OK to warning 32), the record may be entered again.
    c.box.answer(button::Ok);
    QTest::keyClick(browse->list()->view(), Qt::Key_F6);
    EXPECT_EQ(c.box.shown.back().caption, "Confirmação de Exclusão");
    EXPECT_TRUE(browse->list()->isEmpty());
    QTest::keyClick(browse->list()->view(), Qt::Key_F2);
    // Once the file is empty again, F2 opens the insert form.
    EXPECT_NE(CompanyData::formOf(browse), nullptr);
}

TEST(CompanyData, AFileThatAlreadyHoldsTwoRecordsRefusesAThird) {
    CompanyData c;
    c.addCompany("Loja");
    c.addCompany("Filial");
    auto* browse = c.openBrowse();
    QTest::keyClick(browse->list()->view(), Qt::Key_F2);
    // With two stored records the refusal still comes, so it does not need exactly one record.
    ASSERT_EQ(c.box.shown.size(), 1u);
    EXPECT_EQ(c.box.shown[0].caption, "Aviso");
    EXPECT_EQ(CompanyData::formOf(browse), nullptr);
}

TEST(CompanyData, TheRecordAlwaysCarriesTheVendorAndAnUnchangedRecordIsNotWritten) {
    CompanyData c;
    // The record starts with a different author, so the save must overwrite it with the vendor's
    // data.
    c.addCompany("Loja", 0, "Antigo Autor"); // a blank CEP goes through its pattern picture too
    const auto before = c.stored();
    auto* browse = c.openBrowse();
    browse->change();
    auto* form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Registro será alterado");
    // The frame's toolbar carries the form's save-and-move tips.
    EXPECT_EQ(form->navigationTip(ui::nav::Bottom),
              "Grava alterações e vai para o último registro");
    EXPECT_EQ(form->navigationTip(ui::nav::Insert), "Grava este registro e inclui um novo");

    // The vendor's data, through the pictures; typing there changes nothing.
    const auto& v = screens::vendor();
    const std::pair<const char*, QString> shown[] = {
        {"USU:AUTOREMPRESA", QString::fromStdString(v.company)},
        {"USU:AUTORCIDADE", QString::fromStdString(v.city)},
        {"USU:AUTORCEP", "13010-100"},
        {"LOC:AUTORCNPJ", "24.581.360/0001-92"},
        {"LOC:INSCRICAOMUNICIPAL", "30.417.852"},
    };
    // Each control shows the vendor's value through its picture, and typing "xyz" leaves the text
    // unchanged, so these fields cannot be edited.
    for (const auto& [control, text] : shown) {
        QLineEdit* e = form->entry(control);
        ASSERT_NE(e, nullptr) << control;
        EXPECT_EQ(e->text(), text) << control;
        QTest::keyClicks(e, "xyz");
        EXPECT_EQ(e->text(), text) << control;
    }
    EXPECT_EQ(form->findChild<QLabel*>("AutorEmail")->text(), QString::fromStdString(v.email));
    // A stored enterTab of 0 shows as the second radio button checked.
    EXPECT_TRUE(form->findChild<QRadioButton*>("USU:ENTERTAB:Radio2")->isChecked()); // "Não"

    // OK writes the vendor's data over what the record held.
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(CompanyData::formOf(browse), nullptr);
    EXPECT_TRUE(c.box.shown.empty());
    auto after = c.stored();
    ASSERT_TRUE(after && before);
    // A higher version shows that the save really wrote the record.
    EXPECT_GT(after->version, before->version);
    const std::pair<const char*, std::string> stored[] = {
        {"USU:AUTOREMPRESA", v.company}, {"USU:AUTORENDERECO", v.address},
        {"USU:AUTORBAIRRO", v.district}, {"USU:AUTORCIDADE", v.city},
        {"USU:AUTORESTADO", v.state},    {"USU:AUTORCEP", v.postalCode},
    };
    // The stored vendor fields take the vendor's raw values; the CEP, for example, is stored as
    // postalCode and not as the hyphenated text shown on the form.
    for (const auto& [field, value] : stored)
        EXPECT_EQ(CompanyData::text(*after, field).toStdString(), value) << field;
    EXPECT_EQ(CompanyData::text(*after, "USU:EMAIL"), "contato@loja.com.br"); // not on the form

    // Opened again and left as it is: nothing is written.
    browse->change();
    form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    EXPECT_EQ(CompanyData::formOf(browse), nullptr);
    // An unchanged version shows that OK on an untouched form wrote nothing.
    EXPECT_EQ(c.stored()->version, after->version);
}

TEST(CompanyData, AnInsertCarriesTheVendorAndTheInsertTip) {
    CompanyData c;
    auto* browse = c.openBrowse();
    browse->insert();
    auto* form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    // In insert mode the Insert tip has its own wording and the Bottom tip is empty.
    EXPECT_EQ(form->navigationTip(ui::nav::Insert), "Grava registro e inclui outro");
    EXPECT_EQ(form->navigationTip(ui::nav::Bottom), "");
    form->entry("USU:USUARIOEMPRESA")->setText("Loja Nova");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    // An insert also writes the vendor's company and postal code, although only the company name
    // was typed.
    ASSERT_TRUE(c.stored());
    EXPECT_EQ(CompanyData::text(*c.stored(), "USU:AUTOREMPRESA").toStdString(),
              screens::vendor().company);
    EXPECT_EQ(CompanyData::text(*c.stored(), "USU:AUTORCEP").toStdString(),
              screens::vendor().postalCode);
}

TEST(CompanyData, ACompletedChangeSetsEnterTabForEveryWindowOpenedAfterwards) {
    CompanyData c;
    c.addCompany("Loja");
    auto* browse = c.openBrowse();
    // Opens the change form, picks a radio button, presses OK and checks that the form closed.
    const auto choose = [&](const char* radio) {
        browse->change();
        auto* form = CompanyData::formOf(browse);
        ASSERT_NE(form, nullptr);
        form->findChild<QRadioButton*>(radio)->setChecked(true);
        form->findChild<QPushButton*>("OK")->click();
        QApplication::processEvents();
        ASSERT_EQ(CompanyData::formOf(browse), nullptr);
    };
    choose("USU:ENTERTAB:Radio1"); // "Sim"
    EXPECT_EQ(globals().enterTab, 1);
    ASSERT_TRUE(c.stored());
    EXPECT_EQ(c.stored()->integer(usu().fieldIndex("USU:ENTERTAB")), 1);
    EXPECT_EQ(CompanyData::text(*c.stored(), "USU:EMAIL"), "contato@loja.com.br"); // kept

    // A form opened now: Enter moves from one field to the next.
    browse->change();
    auto* form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    // Tab 0 holds the company fields used below.
    form->tabs()->setCurrentIndex(0);
    QLineEdit* empresa = form->entry("USU:USUARIOEMPRESA");
    empresa->setFocus();
    QTest::keyClick(empresa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->entry("USU:USUARIOENDERECO"));
    form->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();

    // A browse opened now: Enter on the list moves on, Insert there is ignored.
    auto* second = c.openBrowse();
    second->list()->setFocus();
    QTest::keyClick(second->list()->view(), Qt::Key_Return);
    // With enterTab on, Return on the list moves focus away and opens no form. Insert is ignored
    // without showing the one-record refusal.
    EXPECT_NE(QApplication::focusWidget(), second->list()->view());
    EXPECT_EQ(CompanyData::formOf(second), nullptr);
    second->list()->setFocus();
    QTest::keyClick(second->list()->view(), Qt::Key_Insert);
    EXPECT_TRUE(c.box.shown.empty());
    // The second browse is closed before the setting is switched back, so later keys go only to
    // the first browse.
    second->finish(ui::result::Completed);
    QApplication::processEvents();

    choose("USU:ENTERTAB:Radio2"); // "Não"
    EXPECT_EQ(globals().enterTab, 0);
    // Enter in a field of a form opened now presses OK: the unchanged form closes.
    browse->change();
    form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    form->tabs()->setCurrentIndex(0);
    empresa = form->entry("USU:USUARIOEMPRESA");
    empresa->setFocus();
    QTest::keyClick(empresa, Qt::Key_Return);
    QApplication::processEvents();
    // The form closes because nothing was changed, so OK has nothing to write.
    EXPECT_EQ(CompanyData::formOf(browse), nullptr);
}

TEST(CompanyData, TheSelectedTabIsRedAndSurvivesAReopeningAndARefusalShowsItsField) {
    CompanyData c;
    c.addCompany("Loja");
    auto* browse = c.openBrowse();
    browse->change();
    auto* form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    QTabWidget* tabs = form->tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "&3-Enter=Tab");
    tabs->setCurrentIndex(2);
    // Only the selected tab's text is red; the others keep no color of their own, which is why
    // their color is invalid.
    EXPECT_EQ(tabs->tabBar()->tabTextColor(2), QColor(255, 0, 0));
    EXPECT_FALSE(tabs->tabBar()->tabTextColor(0).isValid());

    // A CEP that the picture refuses brings its own tab back.
    form->entry("USU:USUARIOCEP")->setText("123");
    form->findChild<QPushButton*>("OK")->click();
    ASSERT_EQ(c.box.shown.size(), 1u);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->entry("USU:USUARIOCEP"));

    tabs->setCurrentIndex(2);
    form->findChild<QPushButton*>("Cancel")->click();
    QApplication::processEvents();
    // After Cancel, the selected tab index is kept in the preferences file as "2", and a form
    // opened afterwards starts on that tab in red.
    EXPECT_EQ(ini::read(settings::kvelt::file, settings::preferences::section,
                        settings::preferences::cadastraUsuariosTab, ""),
              "2");
    browse->change();
    form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->tabs()->currentIndex(), 2);
    EXPECT_EQ(form->tabs()->tabBar()->tabTextColor(2), QColor(255, 0, 0));
}

TEST(CompanyData, TheHistoryKeyBlanksAFieldUntilTheFormHasSavedThenCopiesTheSavedValue) {
    CompanyData c;
    c.addCompany("Loja");
    // The file is opened by hand here, because these forms are built directly instead of through
    // the browse.
    OpenDataFile(c.usuario);
    // A form of its own name, so that no other test's save stands in its history.
    auto form = [&](const store::Record& r) {
        ui::RecordFormSpec design;
        design.procedure = "Cadastra_usuarios_historico";
        design.file = &c.usuario;
        design.table = &usu();
        design.fields = {ui::FormField::entry("USU:USUARIOCIDADE", "Cidade:", "@s15", {}),
                         ui::FormField::entry("USU:USUARIOESTADO", "Estado:", "@s2", {})};
        // A change-mode form on the given record, with only the city and state fields.
        auto* f = new ui::RecordForm(std::move(design), ui::Request::Change, r);
        f->open();
        return f;
    };
    auto historyKey = [](QLineEdit* e) {
        e->setFocus();
        // The history key is Shift clicked while Control is held. Before this form has saved, it
        // only blanks the field.
        QTest::keyClick(e, Qt::Key_Shift, Qt::ControlModifier);
    };
    auto* first = form(*c.stored());
    QLineEdit* cidade = first->entry("USU:USUARIOCIDADE");
    EXPECT_EQ(cidade->text(), "Recife");
    historyKey(cidade);
    EXPECT_EQ(cidade->text(), "");
    cidade->setText("Olinda");
    first->entry("USU:USUARIOESTADO")->setText("PE");
    // This save of "Olinda" becomes the value that later forms of this procedure copy.
    first->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();

    auto* second = form(*c.stored());
    second->entry("USU:USUARIOCIDADE")->setText("");
    // On a later form the history key fills the cleared city with the last saved value.
    historyKey(second->entry("USU:USUARIOCIDADE"));
    EXPECT_EQ(second->entry("USU:USUARIOCIDADE")->text(), "Olinda");
    second->finish(ui::result::Cancelled);
    QApplication::processEvents();
    CloseDataFile(c.usuario);
}

TEST(CompanyData, ThePostalCodeKeepsItsMaskAndTakesOnlyDigits) {
    CompanyData c;
    auto* browse = c.openBrowse();
    browse->insert();
    auto* form = CompanyData::formOf(browse);
    ASSERT_NE(form, nullptr);
    form->tabs()->setCurrentIndex(0);
    QLineEdit* cep = form->entry("USU:USUARIOCEP");
    cep->setFocus();
    QTest::keyClicks(cep, "13010100");
    // The mask adds the hyphen itself, so the eight typed digits show as 13010-100.
    EXPECT_EQ(cep->text(), "13010-100");
    // Everything selected and erased: the hyphen stays, letters do not get in.
    QTest::keyClick(cep, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cep, Qt::Key_Backspace);
    // After select-all and Backspace only the mask's blanks and hyphen remain. Of the mixed input
    // typed next, only the digits are taken.
    EXPECT_EQ(cep->displayText(), "     -   ");
    QTest::keyClicks(cep, "ab1c2345d678");
    EXPECT_EQ(cep->text(), "12345-678");
    form->entry("USU:USUARIOEMPRESA")->setText("Loja");
    form->findChild<QPushButton*>("OK")->click();
    QApplication::processEvents();
    ASSERT_TRUE(c.stored());
    // Only the digits are stored, without the hyphen.
    EXPECT_EQ(CompanyData::text(*c.stored(), "USU:USUARIOCEP"), "12345678");
}
