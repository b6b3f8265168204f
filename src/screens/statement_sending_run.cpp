/*
 * Sends each client its statement as a PDF. runStatementSending opens the three files in a shared
 * Run and runs the preparation passes. writeStatements then writes one PDF per client of the range
 * in a progress window and collects a Client for each. sendAll mails the clients that were not
 * skipped, one at a time on a std::async task that the progress window's step polls. Run::end
 * stores the outcome lines for lastSendingList, closes the files and shows SendingList, whose
 * close calls done. abandon ends the run before any sending, with no list shown.
 */
#include "screens/statement_sending_run.h"

#include "data/date_time.h"
#include "data/file_routines.h"
#include "data/files.h"
#include "data/message_service.h"
#include "data/text.h"
#include "mailing/client_statement_mail.h"
#include "mailing/statement_sending.h"
#include "reports/client_statements.h"
#include "reports/statement_report.h"
#include "screens/postings.h"
#include "screens/registers.h"
#include "screens/statement_run.h"
#include "ui/process_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>

namespace saldora::screens {
namespace {

// Kept across runs. Each end of a sending replaces it, and lastSendingList returns a copy.
std::vector<std::string>& lastList() {
    static std::vector<std::string> list;
    return list;
}

// One client of the run and what became of its statement.
struct Client {
    report::ClientStatementFile file;
    // An empty outcome marks a client not yet handled. A cancel fills these with "cancelado".
    std::string outcome; // blank until its turn came
    bool sent = false;

    // sent follows mailing::delivered; the outcome text is stored either way.
    void settle(const mailing::ClientOutcome& o) {
        sent = mailing::delivered(o);
        outcome = mailing::outcomeText(o);
    }
};

struct Run {
    Criteria criteria;
    SendingChoices choices;
    std::string userName, programFolder;
    std::function<void(const Criteria&)> done;
    std::unique_ptr<report::ClientStatements> statements;
    std::vector<Client> clients;
    // The sending, one client at a time off the GUI thread: the clients with a file, in order,
    // and the next one's place among them.
    std::unique_ptr<mailing::StatementSending> sending;
    // Indexes into clients, in clients' order. Skipped clients are left out.
    std::vector<size_t> toSend;
    // The number of sends already started. While one is in flight, toSend[next − 1] is its client.
    size_t next = 0;
    std::future<mailing::ClientOutcome> inFlight;
    bool filesOpen = false;

    void openFiles() {
        for (DataFile* f : {&cadfil1File(), &postingFile(), &tabmov1File()})
            OpenDataFile(*f);
        filesOpen = true;
    }
    void closeFiles() {
        // statements is built over the open files' databases, so it is released before they close.
        statements.reset();
        if (filesOpen)
            for (DataFile* f : {&tabmov1File(), &postingFile(), &cadfil1File()})
                CloseDataFile(*f);
        filesOpen = false;
    }
    ~Run() {
        // The async task uses a raw pointer to sending, which is destroyed with the Run, so the
        // destructor waits for it first.
        if (inFlight.valid()) inFlight.wait();
        closeFiles();
    }
    // The criteria as the statement leaves them (a blank first client filled in).
    Criteria criteriaAfter() const { return statements ? statements->criteria() : criteria; }
    // Ends the run before anything was sent.
    void abandon() {
        // Taken before closeFiles, because closeFiles resets statements.
        const Criteria after = criteriaAfter();
        closeFiles();
        done(after);
    }
    void end(ui::Screen& window);
};

void warn(const std::string& text) {
    messages().show(Message::withButtons(text, "Atenção", Icon::Exclamation, button::Ok));
}

// The list at the end: every client with what became of its statement.
class SendingList : public ui::Screen {
  public:
    explicit SendingList(const std::vector<Client>& clients) : Screen("ListaEnvioExtratos") {
        setWindowTitle("Extratos Enviados");
        int sent = 0, notSent = 0;
        auto* tree = new QTreeWidget(this);
        tree->setObjectName("Lista");
        tree->setRootIsDecorated(false);
        tree->setHeaderLabels({"Código", "Nome", "E-mail", "Situação"});
        for (const Client& c : clients) {
            // Skipped clients are neither listed nor counted in the summary.
            if (c.file.skipped) continue;
            (c.sent ? sent : notSent) += 1;
            auto* item = new QTreeWidgetItem(tree);
            item->setText(0, QString::fromStdString(cp1252::toUtf8(c.file.clientCode)));
            item->setText(1, QString::fromStdString(cp1252::toUtf8(c.file.clientName)));
            item->setText(2, QString::fromStdString(cp1252::toUtf8(c.file.email)));
            item->setText(3, QString::fromStdString(c.outcome));
            item->setToolTip(3, QString::fromStdString(c.outcome)); // a refusal can be long
            if (!c.sent) item->setForeground(3, Qt::red);
        }
        for (int column = 0; column < 4; ++column)
            tree->resizeColumnToContents(column);
        auto* summary = new QLabel(
            QString("%1 extrato(s) enviado(s), %2 não enviado(s).").arg(sent).arg(notSent), this);
        summary->setObjectName("Resumo");
        auto* close = new QPushButton("&Fechar", this);
        close->setObjectName("Fechar");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(summary);
        layout->addWidget(tree, 1);
        layout->addWidget(close, 0, Qt::AlignRight);
        resize(720, 420);
        connect(close, &QPushButton::clicked, this, [this] { finish(ui::result::Completed); });
    }
};

void Run::end(ui::Screen& window) {
    auto& list = lastList();
    list.clear();
    // One tab-separated line per listed client: code, name, e-mail and outcome, in UTF-8.
    for (const Client& c : clients)
        if (!c.file.skipped)
            list.push_back(cp1252::toUtf8(c.file.clientCode) + "\t" +
                           cp1252::toUtf8(c.file.clientName) + "\t" +
                           cp1252::toUtf8(c.file.email) + "\t" + c.outcome);
    // Taken before closeFiles resets statements. The files close before the list is shown.
    const Criteria after = criteriaAfter();
    closeFiles();
    // done is copied into the callback, so the callback calls its own copy rather than reaching
    // through the Run.
    auto finished = done;
    window.openChild(new SendingList(clients), [finished, after](int) { finished(after); });
}

// Each client's PDF sent in turn; the list when all had their turn or "Cancela" was pressed.
void sendAll(ui::Screen& window, const std::shared_ptr<Run>& run) {
    auto settings = mailing::MailSettings::load(run->programFolder);
    // With no mail settings, every client gets the reason as its outcome. The list then shows them
    // all as not sent.
    if (!settings) {
        warn(settings.error().text);
        for (Client& c : run->clients)
            c.outcome = "Não enviado: " + settings.error().text;
        run->end(window);
        return;
    }
    run->sending = std::make_unique<mailing::StatementSending>(*settings, run->programFolder,
                                                               run->choices.sendAgain);
    // Only clients with a written file are queued, and they keep their order.
    for (size_t i = 0; i < run->clients.size(); ++i)
        if (!run->clients[i].file.skipped) run->toSend.push_back(i);
    ui::ProcessWindow::Options options;
    options.title = "Enviando Extratos";
    options.userText = "Enviando...";
    options.total = static_cast<int64_t>(run->toSend.size());
    // Each event handles one client.
    options.recordsPerEvent = 1;
    // The step callback needs the progress window's pointer, which exists only once new returns,
    // so the pointer is filled in after construction.
    auto progress = std::make_shared<ui::ProcessWindow*>(nullptr);
    // The client whose message is on its way gets what became of it.
    auto settle = [](Run& r) { r.clients[r.toSend[r.next - 1]].settle(r.inFlight.get()); };
    auto* window_ = new ui::ProcessWindow(options, [run, progress, settle](int) {
        if (run->inFlight.valid()) {
            // Waits at most 10 ms. For example, with next = 3, the first two clients are settled
            // and the third is in flight, so progress reports 2.
            if (run->inFlight.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                return ui::Progress{static_cast<int64_t>(run->next) - 1, true};
            settle(*run);
        }
        // Reached only once the last send has been settled. Progress then equals the number
        // queued.
        if (run->next == run->toSend.size())
            return ui::Progress{static_cast<int64_t>(run->next), false};
        const Client& c = run->clients[run->toSend[run->next++]];
        (*progress)->setUserText(QString::fromStdString(
            "Enviando: " + cp1252::toUtf8(c.file.clientCode) + " - " +
            cp1252::toUtf8(c.file.clientName)));
        // The mail is built on the GUI thread, in the capture. Only send runs on the other thread.
        run->inFlight = std::async(std::launch::async,
                                   [sending = run->sending.get(),
                                    mail = mailing::statementMail(c.file, run->criteria)] {
                                       return sending->send(mail);
                                   });
        return ui::Progress{static_cast<int64_t>(run->next) - 1, true};
    });
    *progress = window_;
    ui::Screen* w = &window;
    window.openChild(window_, [w, run, settle](int) {
        // A cancelled run waits for the message on its way, then lists the others as not sent.
        if (run->inFlight.valid()) settle(*run);
        for (Client& c : run->clients)
            if (!c.file.skipped && c.outcome.empty()) c.outcome = "Não enviado: cancelado";
        // Queued, so the list opens only after the progress window's callback has returned.
        QMetaObject::invokeMethod(w, [w, run] { run->end(*w); }, Qt::QueuedConnection);
    });
}

// One PDF per client of the range, in the progress window.
void writeStatements(ui::Screen& window, const std::shared_ptr<Run>& run) {
    std::error_code failed;
    // An existing folder is fine. A creation error, or a path that is not a directory, abandons
    // the run before any PDF is written.
    std::filesystem::create_directories(run->choices.folder, failed);
    if (failed || !std::filesystem::is_directory(run->choices.folder)) {
        warn("Não foi possível criar a pasta dos extratos:|" + run->choices.folder);
        run->abandon();
        return;
    }
    auto user = cp1252::fromUtf8(run->userName);
    const report::RunInfo info{user ? *user : std::string(), date::today(), clock_time::now()};
    run->statements = std::make_unique<report::ClientStatements>(
        cadfil1File().db(), postingFile().db(), tabmov1File().db(), run->criteria, info,
        report::ClientStatementOptions{run->choices.folder, run->choices.omitWithoutPostings,
                                       run->choices.omitZeroBalance,
                                       report::StatementReport::outputOptions()});
    // open either fails, with a reason, or says whether there is anything to write. False means no
    // postings in the period.
    auto opened = run->statements->open();
    if (!opened || !*opened) {
        warn(opened ? "Nenhum lançamento no período escolhido: nada a enviar."
                    : opened.error().text);
        run->abandon();
        return;
    }
    ui::ProcessWindow::Options options;
    options.title = "Preparando Extratos";
    options.userText = "Gerando um PDF por cliente";
    auto total = run->statements->total();
    options.total = total ? *total : 0;
    auto error = std::make_shared<std::string>();
    auto* progress = new ui::ProcessWindow(options, [run, error](int records) {
        auto& s = *run->statements;
        auto more = s.step(records);
        Status finished;
        // finish runs only after step reports that nothing is left.
        if (more && !*more) finished = s.finish();
        // Each file that has ended becomes a Client with a blank outcome, in the order the files
        // ended.
        for (auto& f : s.takeEnded())
            run->clients.push_back({std::move(f), {}, false});
        // The first error is stored in the shared string and stops the progress window. The close
        // callback then abandons the run.
        if (!more || !finished) {
            *error = !more ? more.error().text : finished.error().text;
            return ui::Progress{s.recordsRead(), false};
        }
        return ui::Progress{s.recordsRead(), *more};
    });
    ui::Screen* w = &window;
    window.openChild(progress, [w, run, error](int result) {
        QMetaObject::invokeMethod(w, [w, run, error, result] {
            // An error or a cancel abandons the run. The warning shows only when there is error
            // text.
            if (!error->empty() || result != ui::result::Completed) {
                if (!error->empty()) warn(*error);
                run->abandon();
                return;
            }
            sendAll(*w, run);
        }, Qt::QueuedConnection);
    });
}

} // namespace

// A copy of the lines from the last completed sending. The list is empty before any sending has
// ended.
std::vector<std::string> lastSendingList() {
    return lastList();
}

void runStatementSending(ui::Screen& window, const Criteria& criteria, SendingChoices choices,
                         std::string userName, std::string programFolder,
                         std::function<void(const Criteria&)> done) {
    auto run = std::make_shared<Run>();
    run->criteria = criteria;
    run->choices = std::move(choices);
    run->userName = std::move(userName);
    run->programFolder = std::move(programFolder);
    run->done = std::move(done);
    // The files stay open through the passes, the PDFs and the sending, until end or abandon
    // closes them.
    run->openFiles();
    ui::Screen* w = &window;
    // writeStatements starts only after both passes have ended, however they ended.
    runPreparationPasses(window, criteria, [w, run] { writeStatements(*w, run); });
}

} // namespace saldora::screens
