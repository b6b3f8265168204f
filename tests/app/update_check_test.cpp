// The update check against a real FTP server on 127.0.0.1 started by the test.
#include "app/update_check.h"
#include "messages/message_options.h"
#include "support/temp_folder.h"
#include "support/work_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace saldora;
using app::UpdateCheck;
using saldora::testing::TempFolder;
using saldora::testing::WorkFolder;

namespace {

const std::string kNewVersionTail =
    "||Saia do programa e entre no site \"www.exemplo.com.br\" e faça a atualização usando o "
    "link \"atualizações\".";

// Records each message with the one-shot options in force when it was shown, as the box reads
// them (and clears them, as the box does).
struct RecordedBox final : MessageService {
    std::vector<Message> shown;
    std::vector<message_box::MessageOptions> options;
    RecordedBox() { setMessageService(this); }
    ~RecordedBox() override { setMessageService(nullptr); }
    int show(const Message& m) override {
        shown.push_back(m);
        options.push_back(message_box::currentMessageOptions());
        message_box::currentMessageOptions().clear();
        return button::Ok;
    }
    void stop(const std::string&, bool) override {}
    [[noreturn]] void halt(int code, const std::string& m) override {
        throw ProgramHalted{code, m};
    }
};

// The FTP server, stopped when the test ends.
struct FtpServer {
    QProcess process;
    int port = 0;
    explicit FtpServer(const QStringList& arguments) {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start("/usr/bin/python3",
                      QStringList{SALDORA_TEST_SOURCE_DIR "/support/ftp_server.py"} + arguments);
        if (process.waitForReadyRead(10000)) port = process.readLine().trimmed().toInt();
        EXPECT_GT(port, 0) << process.readAllStandardError().toStdString();
    }
    ~FtpServer() {
        process.kill();
        process.waitForFinished(5000);
    }
};

struct Check {
    WorkFolder cwd;
    RecordedBox box;
    QMdiArea frame;
    Check() {
        frame.resize(800, 600);
        frame.show();
        ui::setWorkspace(&frame);
    }
    ~Check() {
        for (auto* w : frame.subWindowList())
            w->close();
        QApplication::processEvents();
        ui::setWorkspace(nullptr);
    }
    void configure(int port, const char* password = "segredo") {
        WorkFolder::put(cwd.path() / "ATUALIZA.INI",
                        std::string("[FTP]\r\nServidor=127.0.0.1\r\nPorta=") +
                            std::to_string(port) + "\r\nUsuario=vexa\r\nSenha=" + password +
                            "\r\nTempoConexao=2\r\nTempoTransferencia=4\r\n[Site]\r\nEndereco="
                            "www.exemplo.com.br\r\n");
    }
    // Runs the check to its end; the outcome, or -1 when it did not end in time.
    int run(int timeoutMs = 15000) {
        int outcome = -1;
        auto* notice = UpdateCheck::start();
        EXPECT_EQ(notice->windowTitle(), "Aviso");
        EXPECT_EQ(notice->findChild<QLabel*>("String1")->text(),
                  "Verificando atualizações. Aguarde ...");
        QObject::connect(notice, &UpdateCheck::ended, [&](int o) { outcome = o; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome != -1; }, timeoutMs));
        QApplication::processEvents();
        EXPECT_TRUE(frame.subWindowList().isEmpty()); // the notice has closed
        return outcome;
    }
    // Files the check left in the current folder other than the settings.
    std::vector<std::string> leftFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(cwd.path()))
            if (e.path().filename() != "ATUALIZA.INI" && e.path().filename() != "config")
                names.push_back(e.path().filename().string());
        return names;
    }
};

} // namespace

TEST(UpdateCheck, ComparesThePublishedVersionAndEndsSilentlyOnEveryFailure) {
    TempFolder root;
    const auto folder = std::filesystem::path(root.path()) / "public_html" / "VEXA";
    std::filesystem::create_directories(folder);
    FtpServer server({"servidor", QString::fromStdString(root.path()), "vexa", "segredo"});
    ASSERT_GT(server.port, 0);

    struct Case {
        const char* what;
        const char* published; // VERSOES.INI on the server; null for none
        const char* password;
        int outcome;
        std::string message; // empty: none
    };
    const std::string huge = "[06]\r\nver=011.0010.01\r\n" + std::string(1 << 20, ';') + "\r\n";
    const Case cases[] = {
        {"same version", "[06]\r\nver=011.0010.01\r\n", "segredo", UpdateCheck::Current,
         "Sua versão já é a mais recente."},
        {"older version", "[05]\r\nver=009.0001.00\r\n[06]\r\nver=010.0009.02\r\n", "segredo",
         UpdateCheck::NewVersion,
         "Sua versão atual é: 011.0010.01|Nova versão.......: 010.0009.02" + kNewVersionTail},
        {"missing section", "[05]\r\nver=011.0010.01\r\n", "segredo", UpdateCheck::NewVersion,
         "Sua versão atual é: 011.0010.01|Nova versão.......: " + kNewVersionTail},
        {"missing file", nullptr, "segredo", UpdateCheck::Failed, ""},
        {"wrong password", "[06]\r\nver=011.0010.01\r\n", "errada", UpdateCheck::Failed, ""},
        {"a file far larger than a versions file", huge.c_str(), "segredo", UpdateCheck::Failed,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder / "VERSOES.INI");
        if (c.published) WorkFolder::put(folder / "VERSOES.INI", c.published);
        Check check;
        check.configure(server.port, c.password);
        // A versions file of an earlier check: replaced only by a complete new one.
        const std::string earlier = "[06]\r\nver=anterior\r\n";
        WorkFolder::put(check.cwd.path() / "versoes.ini", earlier);
        EXPECT_EQ(check.run(), c.outcome);
        if (c.message.empty()) {
            EXPECT_TRUE(check.box.shown.empty());
            EXPECT_EQ(WorkFolder::contents(check.cwd.path() / "versoes.ini"), earlier);
        } else {
            ASSERT_EQ(check.box.shown.size(), 1u);
            EXPECT_EQ(check.box.shown[0].caption, "Aviso");
            EXPECT_EQ(check.box.shown[0].text, c.message);
            // The one-shot options of the box: centred, bold, green when up to date, else white.
            const auto& o = check.box.options[0];
            EXPECT_EQ(o.align, "C");
            EXPECT_EQ(o.fontStyle, 700);
            EXPECT_TRUE(o.useColor);
            EXPECT_EQ(o.color, c.outcome == UpdateCheck::Current ? 0x98FB98 : 0xFFFFFF);
            // The file as the server has it, in ASCII (so with this system's line ends), under
            // the name already in the folder.
            QString text = QString::fromLatin1(c.published);
            text.replace("\r\n", "\n");
            EXPECT_EQ(WorkFolder::contents(check.cwd.path() / "versoes.ini"), text.toStdString());
        }
        // Nothing else was left in the folder: no partial file.
        EXPECT_EQ(check.leftFiles(), std::vector<std::string>{"versoes.ini"});
    }
}

TEST(UpdateCheck, AServerThatNeverAnswersEndsWithinTheTimeoutAndTheFrameRespondsMeanwhile) {
    FtpServer mute({"mudo"});
    ASSERT_GT(mute.port, 0);
    Check check;
    check.configure(mute.port);
    // The frame's event loop: a timer that must keep firing while the check waits.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    sinceTick.start();
    timer.start(20);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(check.run(), UpdateCheck::Failed);
    const qint64 elapsed = took.elapsed();
    timer.stop();
    EXPECT_LT(elapsed, 6000);   // the answer timeout is 2 s, the whole transfer's 4 s
    EXPECT_GT(elapsed, 1500);   // it did wait for the server
    EXPECT_LT(longestGap, 250); // the frame was never blocked
    EXPECT_GT(ticks, 50);
    EXPECT_TRUE(check.box.shown.empty());
    EXPECT_TRUE(check.leftFiles().empty());
}

TEST(UpdateCheck, TheComparisonIgnoresBlanksAroundTheVersions) {
    EXPECT_TRUE(app::update_check::isCurrent("  011.0010.01   "));
    EXPECT_FALSE(app::update_check::isCurrent("011.0010.02"));
    EXPECT_FALSE(app::update_check::isCurrent(""));
    // The shipped configuration names a host that does not exist.
    WorkFolder cwd;
    const auto r = app::update_check::request();
    EXPECT_EQ(r.host, "ftp.saldora.invalid");
    EXPECT_EQ(r.port, 21);
    EXPECT_EQ(r.serverFolder, "public_html/VEXA");
    EXPECT_EQ(r.localFolder, cwd.path().string());
}
