/*
 * Holds the two register files, TABMOV1 for accounts and CADFIL1 for clients and branches, and
 * builds a record form and a browse over each from a spec. setRegisterFiles stores the file
 * pointers that every spec and both accessors use, so it has to run before any screen here is
 * built. Each browse gets its matching form through design.form, so its inserts and changes go
 * through that form. The account form refuses reserved account codes. The client browse adds a
 * detail panel that shows fields of the highlighted record, each cut to a set width.
 */
#include "screens/registers.h"

#include "data/files.h"
#include "data/settings_keys.h"
#include "data/text.h"
#include "ledger/postings.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLayout>

namespace saldora::screens {
namespace {

// Null until setRegisterFiles runs. The accessors below dereference these pointers without a
// check.
DataFile* gTabmov1 = nullptr;
DataFile* gCadfil1 = nullptr;

namespace prefs = settings::preferences;

} // namespace

// Stores the pointers as given. A later call replaces them for every form and browse built
// afterwards.
void setRegisterFiles(DataFile* tabmov1, DataFile* cadfil1) {
    gTabmov1 = tabmov1;
    gCadfil1 = cadfil1;
}

// Precondition: setRegisterFiles has stored a non-null TABMOV1 file.
DataFile& tabmov1File() {
    return *gTabmov1;
}
// Precondition: setRegisterFiles has stored a non-null CADFIL1 file.
DataFile& cadfil1File() {
    return *gCadfil1;
}

// ---- Accounts ---------------------------------------------------------------------------------

ui::RecordForm* cadastraContas(ui::Request request, std::optional<store::Record> record) {
    // The form is built from this spec. Its procedure name keys the window's saved settings, and
    // tabKey (below) keys the remembered tab.
    ui::RecordFormSpec design;
    design.procedure = std::string(settings::window::cadastraContas);
    design.title = "CADASTRO DE CONTAS";
    design.file = gTabmov1;
    design.table = &files::Tabmov1::table();
    using F = ui::FormField;
    design.fields = {
        // A record without code or description would be listed under no key, out of reach.
        F::entry("TAB1:CODMOV", "Conta:", "@s3", "Código da conta")
            .requiring("Informe o código da conta."),
        F::entry("TAB1:DESCRICAO", "Descrição:", "@s25", "Nome da conta")
            .requiring("Informe a descrição da conta."),
        F::choice("TAB1:CRDB", "Escolha:", "Indicador de Débito ou Crédito",
                  {{"+", "Crédito"}, {"-", "Débito"}}),
    };
    // Pairs each of the file's two key names with the caption shown for it.
    design.keyDescriptions = {{"TAB1:KEY_TABMOV", "Código"}, {"TAB1:KEY_DESCRICAO", "Descrição"}};
    design.tabKey = std::string(prefs::cadastraContasTab);
    // A posting under the day balances' code would be hidden from every list and total.
    design.validate = [](const store::Record& r) {
        if (!ledger::isReservedAccount(fromRecord<files::Tabmov1>(r).codmov)) return true;
        messages().show(ledger::reservedAccountMessage());
        return false;
    };
    return new ui::RecordForm(std::move(design), request, std::move(record));
}

ui::RegisterBrowse* pesquisaContas(ui::Request request) {
    ui::RegisterBrowseSpec design;
    design.procedure = std::string(settings::window::pesquisaContas);
    design.title = "Pesquisa Contas";
    design.file = gTabmov1;
    design.table = &files::Tabmov1::table();
    // One tab per key. Only the Código tab names a locator field, with its picture and hint; the
    // Descrição tab leaves these empty.
    design.tabs = {
        {"&1-Descrição", "Tab2", "TAB1:KEY_DESCRICAO", "", "", {}},
        {"&2-Código", "Tab1", "TAB1:KEY_TABMOV", "TAB1:CODMOV", "@s3", "Código da conta"},
    };
    // The three columns follow listFields in order, with pictures @s3, @s25 and @s1, the same
    // widths as the form's entries.
    design.listFormat = "27C|_M*~Conta:~@s3@123L|_M*~Descrição:~@s25@4C|_M*~CRDB:~@s1@";
    design.listFields = {"TAB1:CODMOV", "TAB1:DESCRICAO", "TAB1:CRDB"};
    design.listKey = std::string(prefs::pesquisaContasList);
    design.tabKey = std::string(prefs::pesquisaContasTab);
    design.letterKey = std::string(prefs::pesquisaContasLocator);
    // The browse builds its insert and change forms through cadastraContas.
    design.form = cadastraContas;
    return new ui::RegisterBrowse(std::move(design), request);
}

// ---- Clients and branches ---------------------------------------------------------------------

ui::RecordForm* cadastraFiliais(ui::Request request, std::optional<store::Record> record) {
    // Holds ten fields. Only Sigla and Descrição are required, so a client can be saved with every
    // address field blank.
    ui::RecordFormSpec design;
    design.procedure = std::string(settings::window::cadastraFiliais);
    design.title = "CADASTRO DE FILIAIS/CLIENTES";
    design.file = gCadfil1;
    design.table = &files::Cadfil1::table();
    using F = ui::FormField;
    design.fields = {
        F::entry("FIL1:CODFIL", "Sigla:", "@s15", "Código da filial", true) // codes in upper case
            .requiring("Informe a sigla da filial/cliente."),
        F::entry("FIL1:DESCRICAO", "Descrição:", "@s30", "Nome da filial")
            .requiring("Informe a descrição da filial/cliente."),
        F::entry("FIL1:ENDERECO", "Endereço:", "@s50", "Endereço da Filial/Cliente"),
        F::entry("FIL1:NUMERO", "Número:", "@s5", "Número do endereço da Filial/Cliente"),
        F::entry("FIL1:BAIRRO", "Bairro:", "@s30", "Bairro da Filial/Cliente"),
        F::entry("FIL1:CEP", "CEP:", "@s8", "CEP da Filial/Cliente"),
        F::entry("FIL1:CIDADE", "Cidade:", "@s30", "Cidade da Filial/Cliente"),
        F::entry("FIL1:UF", "UF:", "@s2", "Unidade da Federeção da Filial/Cliente"),
        F::entry("FIL1:TELEFONES", "Telefones:", "@s50", "Telefones da Filial/Cliente"),
        F::entry("FIL1:EMAIL", "Email:", "@s50", "E-mail do Cliente"),
    };
    design.keyDescriptions = {{"FIL1:KEY_CADFIL", "Código"}, {"FIL1:KEY_DESCRICAO", "Descrição"}};
    design.tabKey = std::string(prefs::cadastraFiliaisTab);
    return new ui::RecordForm(std::move(design), request, std::move(record));
}

ui::RegisterBrowse* pesquisaFiliais(ui::Request request) {
    ui::RegisterBrowseSpec design;
    design.procedure = std::string(settings::window::pesquisaFiliais);
    design.title = "Pesquisa Filiais/Clientes";
    design.file = gCadfil1;
    design.table = &files::Cadfil1::table();
    design.tabs = {
        {"&1-Descrição", "Tab2", "FIL1:KEY_DESCRICAO", "", "", {}},
        {"&2-Código", "Tab1", "FIL1:KEY_CADFIL", "FIL1:CODFIL", "@s15", "Código da filial"},
    };
    // Two columns, code at @s15 and description at @s30, matching the form's entry widths.
    design.listFormat = "62L|_M*~Filial/Cliente:~L(4)@s15@120L|_M*~Descrição:~L(4)@s30@";
    design.listFields = {"FIL1:CODFIL", "FIL1:DESCRICAO"};
    design.listKey = std::string(prefs::pesquisaFiliaisList);
    design.tabKey = std::string(prefs::pesquisaFiliaisTab);
    design.letterKey = std::string(prefs::pesquisaFiliaisLocator);
    // Inserts and changes from this browse open cadastraFiliais.
    design.form = cadastraFiliais;
    auto* browse = new ui::RegisterBrowse(std::move(design), request);

    // The detail panel follows the highlight.
    auto* panel = new QFrame(browse);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(panel);
    struct Detail {
        const char* prompt;
        const char* field;
        int width;
    };
    // The widths cut what is shown, not what is stored. For example, a 50-character Endereço shows
    // only its first 30 characters. UF has an empty prompt, so it sits on a row with no label.
    const Detail details[] = {{"Endereço:", "FIL1:ENDERECO", 30},
                              {"Cidade:", "FIL1:CIDADE", 20},
                              {"", "FIL1:UF", 2},
                              {"Bairro:", "FIL1:BAIRRO", 30},
                              {"Telefones:", "FIL1:TELEFONES", 30},
                              {"E-mail:", "FIL1:EMAIL", 40}};
    // Captured by value in the lambda below, so the label–detail pairs stay alive with the
    // connection. The labels themselves are owned by the panel.
    std::vector<std::pair<QLabel*, Detail>> labels;
    for (const auto& d : details) {
        auto* l = new QLabel(panel);
        l->setObjectName(d.field);
        form->addRow(d.prompt, l);
        labels.emplace_back(l, d);
    }
    browse->layout()->addWidget(panel);
    // The panel is the connection's context, so the updates stop once the panel is destroyed.
    QObject::connect(browse, &ui::RegisterBrowse::highlighted, panel,
                     [labels](const std::optional<store::Record>& r) {
                         for (const auto& [label, d] : labels) {
                             // With no record highlighted, every label is cleared. The field index
                             // is looked up by name on each update.
                             std::string text =
                                 r ? r->text(files::Cadfil1::table().fieldIndex(d.field))
                                   : std::string();
                             // Cutting the CP1252 bytes before converting them to UTF-8 counts
                             // width in file characters and never splits a multi-byte UTF-8
                             // sequence.
                             label->setText(QString::fromStdString(
                                 cp1252::toUtf8(text.substr(0, static_cast<size_t>(d.width)))));
                         }
                     });
    return browse;
}

} // namespace saldora::screens
