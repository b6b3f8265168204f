/*
 * Builds an information page about the program from the version constants, writes it to a file in
 * the current folder and shows it in an embedded browser with an address bar and back, forward, go
 * and reload buttons. A second window shows a support page whose server comes from an INI file.
 * The AboutWindow constructor writes the file, puts its absolute path in the address bar and
 * clicks Go. The first load therefore takes the same path as a typed address: go() reads the bar,
 * picks a file or web URL and loads it into the view.
 */
#include "app/about_window.h"

#include "data/program_version.h"
#include "browser/embedded_browser.h"
#include "data/ini.h"
#include "ui/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace saldora::app {

// Concatenates fixed HTML with the title, version text, build number and date from the version
// constants. Only the build number needs std::to_string; the other values are joined as text.
std::string AboutWindow::page() {
    return std::string(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
               "\"http://www.w3.org/TR/html4/strict.dtd\">\n"
               "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=utf-8\">\n<title>Sobre o Sistema</title>\n</head>\n"
               "<body style=\"font-family: Verdana, sans-serif\">\n<h1>") +
           version::kTitle + "</h1>\n<p>Versão " + version::text() + " Compilação " +
           std::to_string(version::kBuild) + " de " + version::kDate +
           "</p>\n"
           "<p>Suporte: suporte@saldora.com.br &mdash; atendimento de segunda a sexta, das 8h "
           "às 18h.</p>\n"
           "<h2>Por que o Saldora</h2>\n<ul>\n"
           "<li>O saldo de cada cliente ao fim de cada dia, sempre certo.</li>\n"
           "<li>Várias estações trabalhando na mesma pasta de dados, em rede.</li>\n"
           "<li>Dados gravados criptografados, com acesso por usuário e senha.</li>\n"
           "<li>Bases de dados em qualquer pasta: no micro, na rede, em pen drive ou HD "
           "externo.</li>\n</ul>\n"
           "<h2>O que ele faz</h2>\n<ul>\n"
           "<li>Cadastro de filiais/clientes e do plano de contas.</li>\n"
           "<li>Lançamentos de crédito e débito por cliente e data.</li>\n"
           "<li>Extrato com saldo anterior, totais e saldos do dia.</li>\n"
           "<li>Fechamento do dia, listagens e exportação de cadastros.</li>\n"
           "<li>Exclusão de lançamentos por período.</li>\n</ul>\n"
           "</body>\n</html>\n";
}

AboutWindow::AboutWindow() : ui::Screen("SobreOSistema") {
    setWindowTitle("Sobre o Sistema");
    address_ = new QLineEdit(this);
    address_->setObjectName("LOC:Endereco");
    address_->setMaxLength(255);
    auto* back = ui::makeButton(this, "Volta", "Volta");
    auto* forward = ui::makeButton(this, "ParaAFrente", "Para a Frente");
    auto* go = ui::makeButton(this, "Ir", "Ir");
    auto* reload = ui::makeButton(this, "Atualizar", "Atualizar");
    auto* panel = new browser::BrowserPanel(this);
    view_ = panel->view();
    loading_ = new QLabel("Carregando o formulário. Aguarde...", this);
    loading_->setObjectName("LOC:Carregando");
    auto* leave = ui::makeButton(this, "Sair", "&Sair");
    status_ = new QStatusBar(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(address_, 1);
    for (auto* b : {back, forward, go, reload}) bar->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(loading_, 1);
    bottom->addWidget(leave);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);
    layout->addWidget(status_);
    resize(720, 520);

    connect(back, &QPushButton::clicked, view_, &QWebEngineView::back);
    connect(forward, &QPushButton::clicked, view_, &QWebEngineView::forward);
    connect(reload, &QPushButton::clicked, view_, &QWebEngineView::reload);
    connect(go, &QPushButton::clicked, this, &AboutWindow::go);
    connect(leave, &QPushButton::clicked, this, [this] { finish(ui::result::Completed); });
    // loadFinished carries a success flag that hide() ignores, so the label disappears after a
    // failed load as well as after a good one.
    connect(view_, &QWebEngineView::loadFinished, loading_, &QLabel::hide);
    // Both titles follow the loaded page: this screen's and that of the frame window that hosts
    // it.
    connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        setWindowTitle(title);
        frameWindow()->setWindowTitle(title);
    });
    // Shows the hovered link's target in the status bar until the next message replaces it.
    connect(view_->page(), &QWebEnginePage::linkHovered, status_,
            [this](const QString& link) { status_->showMessage(link); });

    // The page is written anew at every opening.
    QFile::remove("sobreosistema.html");
    // If the file cannot be opened, nothing is written, yet the address bar still gets the path.
    // go() then finds no file there and hands the text to QUrl::fromUserInput.
    QFile file("sobreosistema.html");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray::fromStdString(page()));
    file.close();
    // QFileInfo resolves the relative name against the current folder, so the bar shows a full
    // path that QFileInfo::exists in go() can find.
    address_->setText(QFileInfo(file).absoluteFilePath());
    // Clicking the button instead of calling load directly runs the same go() as a user's click,
    // including showing the loading label.
    go->click();
}

void AboutWindow::go() {
    // Surrounding spaces are dropped first. An existing local path, relative or absolute, becomes
    // a file URL; any other text goes to fromUserInput, which guesses a scheme for a bare host
    // name.
    QString text = address_->text().trimmed();
    QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(text) : QUrl::fromUserInput(text);
    loading_->show();
    view_->load(url);
}

// No pointer to the window is kept, so each call opens another About window.
void AboutWindow::start() { (new AboutWindow)->open(); }

QString SupportWindow::address() {
    // Reads section "Suporte", key "Endereco", and falls back to the built-in server when the key
    // is absent.
    std::string server = ini::read("saldora.INI", "Suporte", "Endereco", "https://www.saldora.com.br");
    while (!server.empty() && server.back() == '/') server.pop_back();
    // Trailing slashes are stripped first so the join gives exactly one slash: a value ending in
    // "/" or "//" ends in "/SuporteOnLine.html" either way, and an empty value yields just
    // "/SuporteOnLine.html".
    return QString::fromStdString(server + "/SuporteOnLine.html");
}

// There is no address bar, loading label or status bar: the view loads the support page once, here
// in the constructor, and the user moves only through the page itself.
SupportWindow::SupportWindow() : ui::Screen("SuporteOnline") {
    setWindowTitle("Vexa");
    auto* panel = new browser::BrowserPanel(this);
    view_ = panel->view();
    auto* leave = ui::makeButton(this, "Sair", "&Sair");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(leave);
    layout->addLayout(bottom);
    resize(720, 520);
    connect(leave, &QPushButton::clicked, this, [this] { finish(ui::result::Completed); });
    // QUrl parses the string as given, without fromUserInput's guessing, so a server value without
    // a scheme is not completed.
    view_->load(QUrl(address()));
}

void SupportWindow::start() { (new SupportWindow)->open(); }

} // namespace saldora::app
