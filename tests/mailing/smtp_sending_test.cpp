// Sending the statements to a real SMTP server on 127.0.0.1 started by the test.
#include "mail_fixture.h"
#include "mailing/statement_sending.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>

using namespace saldora;
using namespace saldora::mailing;
using saldora::testing::Received;
using saldora::testing::SmtpServer;
using saldora::testing::TempFolder;

namespace {

// The period appears in the default subject checked by expectDelivered.
const std::string kPeriod = "01/11/2026 a 30/11/2026";
// Every failing send's error text is searched for this password.
const std::string kPassword = "Xy7-segredo-9q";

// A program folder for the PDFs and settings aimed at a local server, with a short 5-second
// timeout.
struct Office {
    TempFolder folder; // the program folder, with the statements' PDFs
    MailSettings settings = MailSettings::defaults();
    explicit Office(int port) {
        settings.server = "127.0.0.1";
        settings.port = port;
        settings.sender = "extratos@escritorio.com.br";
        settings.senderName = "Escritório Exemplo";
        settings.timeoutSeconds = 5;
    }
    // Writes a fresh PDF named extrato_<code>.pdf and returns a mail with the fixed period and
    // balance "9.876,54".
    StatementMail mail(const std::string& code, const std::string& name, const std::string& to) {
        const std::string pdf = folder.file("extrato_" + code + ".pdf");
        saldora::testing::writeFile(pdf, saldora::testing::tinyPdf());
        return {to, code, name, kPeriod, "9.876,54", pdf};
    }
};

// Sends, and checks that no error text holds the password.
Status sendChecked(MailSender& sender, const StatementMail& mail) {
    // Only a failed status is searched for the password.
    Status s = sender.send(mail);
    if (!s) {
        EXPECT_EQ(s.error().text.find(kPassword), std::string::npos) << s.error().text;
    }
    return s;
}

// Envelope lines are sender, recipient, connection, tls and login. The subject comes from the
// default template with the period, and the body must greet the client, give the code and the
// balance. qpdf then checks that the attachment is a valid PDF.
void expectDelivered(const Received& r, const StatementMail& mail) {
    const auto envelope = r.envelope();
    ASSERT_GE(envelope.size(), 5u);
    EXPECT_EQ(envelope[0], "extratos@escritorio.com.br");
    EXPECT_EQ(envelope[1], mail.to);
    EXPECT_EQ(r.get("to.txt"), mail.to);
    EXPECT_EQ(r.get("subject.txt"), "Extrato de conta corrente - " + kPeriod);
    const std::string body = r.get("body.txt");
    EXPECT_EQ(body.rfind("Prezado(a) " + mail.clientName + ",\n", 0), 0u) << body;
    EXPECT_NE(body.find("(código " + mail.clientCode + ")"), std::string::npos) << body;
    EXPECT_NE(body.find("Saldo final: 9.876,54."), std::string::npos) << body;
    EXPECT_EQ(r.get("attachment.txt"), "application/pdf\nextrato_" + mail.clientCode + ".pdf\n");
    auto [code, out] = saldora::testing::qpdfCheck(r.folder + "/attachment.bin");
    EXPECT_EQ(code, 0) << out;
}

// Binding to port 0 lets the system pick a free loopback port, and getsockname reads it back.
// Closing the socket leaves that port with no listener, so connecting is refused.
int closedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), n);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s); // nobody listens there now
    return ntohs(a.sin_port);
}

} // namespace

// Two mails through one MailSender; the same connection field on both messages shows it reused one
// connection.
TEST(MailSender, SendsEachStatementOverOneConnection) {
    SmtpServer server;
    ASSERT_GT(server.port, 0);
    Office office(server.port);
    MailSender sender(office.settings);
    const auto maria = office.mail("00042", "Maria Conceição", "maria@exemplo.com.br");
    const auto jose = office.mail("00043", "José Ávila", "jose@exemplo.com.br");
    ASSERT_TRUE(sendChecked(sender, maria).ok());
    ASSERT_TRUE(sendChecked(sender, jose).ok());
    ASSERT_EQ(server.messageCount(), 2);
    expectDelivered(server.message(1), maria);
    expectDelivered(server.message(2), jose);
    EXPECT_EQ(server.message(1).envelope()[2], server.message(2).envelope()[2]); // one connection
    // Without STARTTLS on offer the sender stays on a plain connection.
    EXPECT_EQ(server.message(1).envelope()[3], "plain"); // the server offers no STARTTLS
}

// The server refuses one recipient and one message. The error must hold the program's phrase and
// the server's full reply. A good mail sent after each refusal must still be delivered.
TEST(MailSender, ARefusalIsToldWithTheServersAnswerAndTheNextClientStillGoes) {
    SmtpServer server({"--recusa", "ninguem@exemplo.com.br", "--recusa-mensagem",
                       "filtrado@exemplo.com.br"});
    ASSERT_GT(server.port, 0);
    Office office(server.port);
    MailSender sender(office.settings);
    const struct {
        const char* to;
        const char* said;
        const char* answer;
    } refusals[] = {
        {"ninguem@exemplo.com.br", "recusou o destinatário ninguem@exemplo.com.br",
         ": 550 5.1.1 Caixa postal inexistente: ninguem@exemplo.com.br"},
        {"filtrado@exemplo.com.br", "recusou a mensagem", ": 554 5.7.1 Mensagem rejeitada pelo filtro"},
    };
    // Counts delivered messages; the server numbers them from 1, so a refused message must not
    // raise the count.
    int sent = 0;
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.to);
        Status refused = sendChecked(sender, office.mail("00001", "Recusado", r.to));
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().text.find(r.said), std::string::npos) << refused.error().text;
        EXPECT_NE(refused.error().text.find(r.answer), std::string::npos) << refused.error().text;
        const auto maria = office.mail("00042", "Maria", "maria@exemplo.com.br");
        ASSERT_TRUE(sendChecked(sender, maria).ok());
        ASSERT_EQ(server.messageCount(), ++sent);
        expectDelivered(server.message(sent), maria);
    }
}

TEST(MailSender, ADroppedConnectionIsToldAndTheNextSendConnectsAgain) {
    SmtpServer server({"--derruba", "cai@exemplo.com.br"});
    ASSERT_GT(server.port, 0);
    Office office(server.port);
    MailSender sender(office.settings);
    const auto maria = office.mail("00042", "Maria", "maria@exemplo.com.br");
    ASSERT_TRUE(sendChecked(sender, maria).ok());
    Status dropped = sendChecked(sender, office.mail("00001", "Cai", "cai@exemplo.com.br"));
    ASSERT_FALSE(dropped.ok());
    EXPECT_NE(dropped.error().text.find("com o servidor de e-mail 127.0.0.1:" +
                                        std::to_string(server.port) + " foi interrompida"),
              std::string::npos) << dropped.error().text;
    const auto jose = office.mail("00043", "José", "jose@exemplo.com.br");
    ASSERT_TRUE(sendChecked(sender, jose).ok());
    ASSERT_EQ(server.messageCount(), 2);
    expectDelivered(server.message(2), jose);
    EXPECT_NE(server.message(1).envelope()[2], server.message(2).envelope()[2]); // a new connection
}

// The first case uses a port with no listener, so connecting fails. The second uses a listening
// socket whose backlog completes connections that nothing ever reads or answers, so only the
// 1-second timeout ends the wait. Both must end well under 10 seconds.
TEST(MailSender, NoServerOrAMuteOneIsToldInTime) {
    // A socket listening on its own: connections are taken in, and never a word comes back.
    const int mute = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ASSERT_EQ(::bind(mute, reinterpret_cast<sockaddr*>(&a), n), 0);
    ASSERT_EQ(::listen(mute, 4), 0);
    ::getsockname(mute, reinterpret_cast<sockaddr*>(&a), &n);
    const struct {
        int port;
        const char* said;
    } cases[] = {{closedPort(), "Não foi possível conectar"}, {ntohs(a.sin_port), "não respondeu a tempo"}};
    for (const auto& c : cases) {
        Office office(c.port);
        office.settings.timeoutSeconds = 1;
        MailSender sender(office.settings);
        const auto started = std::chrono::steady_clock::now();
        Status s = sendChecked(sender, office.mail("00042", "Maria", "maria@exemplo.com.br"));
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().text.find(c.said), std::string::npos) << s.error().text;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
    ::close(mute);
}

// Without caFile the certificate cannot be checked and nothing is sent. A wrong password gets the
// server's refusal, and the wrong password itself must not appear in the error. That is checked
// directly, since sendChecked looks only for kPassword.
TEST(MailSender, LogsInOverStartTlsCheckingTheCertificate) {
    SmtpServer server({"--tls", "--login", "escritorio", kPassword});
    ASSERT_GT(server.port, 0);
    Office office(server.port);
    office.settings.user = "escritorio";
    office.settings.password = kPassword;
    const auto maria = office.mail("00042", "Maria", "maria@exemplo.com.br");

    // Without the authority that signed the server's certificate, nothing is sent.
    {
        MailSender untrusting(office.settings);
        Status s = sendChecked(untrusting, maria);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().text.find("conexão segura"), std::string::npos) << s.error().text;
    }
    office.settings.caFile = server.caFile();
    {
        MailSettings wrong = office.settings;
        wrong.password = kPassword + "x";
        MailSender sender(wrong);
        Status s = sender.send(maria);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().text.find("recusou o usuário ou a senha"), std::string::npos)
            << s.error().text;
        EXPECT_EQ(s.error().text.find(wrong.password), std::string::npos) << s.error().text;
    }
    MailSender sender(office.settings);
    ASSERT_TRUE(sendChecked(sender, maria).ok());
    ASSERT_EQ(server.messageCount(), 1);
    expectDelivered(server.message(1), maria);
    EXPECT_EQ(server.message(1).envelope()[3], "tls");
    EXPECT_EQ(server.message(1).envelope()[4], "login");
}

// A login on a plain connection with the server run with --so-login; the envelope shows "plain"
// and "login".
TEST(MailSender, LogsInWithTheOtherMechanismOnAPlainConnection) {
    SmtpServer server({"--login", "escritorio", kPassword, "--so-login"});
    ASSERT_GT(server.port, 0);
    Office office(server.port);
    office.settings.user = "escritorio";
    office.settings.password = kPassword;
    MailSender sender(office.settings);
    const auto maria = office.mail("00042", "Maria", "maria@exemplo.com.br");
    ASSERT_TRUE(sendChecked(sender, maria).ok());
    ASSERT_EQ(server.messageCount(), 1);
    EXPECT_EQ(server.message(1).envelope()[3], "plain");
    EXPECT_EQ(server.message(1).envelope()[4], "login");
}

// A blank address gives NoAddress and one without @ gives InvalidAddress, and neither reaches the
// server. The refused one gives Failed with the 550 reply in its text. The address typed with
// spaces goes out trimmed.
TEST(SendStatement, ListsEachClientAndNeverSendsTwiceUnlessAsked) {
    SmtpServer server({"--recusa", "ninguem@exemplo.com.br"});
    ASSERT_GT(server.port, 0);
    Office office(server.port);
    MailSender sender(office.settings);
    SentRecord record(office.folder.path());
    const auto maria = office.mail("00042", "Maria", " maria@exemplo.com.br "); // as typed
    const auto refused = office.mail("00001", "Ninguém", "ninguem@exemplo.com.br");
    const auto noAddress = office.mail("00002", "Sem", "  ");
    const auto invalid = office.mail("00003", "Inválido", "maria.exemplo.com.br");

    EXPECT_EQ(sendStatement(sender, record, noAddress).outcome, Outcome::NoAddress);
    EXPECT_EQ(sendStatement(sender, record, invalid).outcome, Outcome::InvalidAddress);
    auto r = sendStatement(sender, record, refused);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(outcomeText(r).find("550"), std::string::npos) << outcomeText(r);
    EXPECT_EQ(sendStatement(sender, record, maria).outcome, Outcome::Sent);
    ASSERT_EQ(server.messageCount(), 1);
    EXPECT_EQ(server.message(1).envelope()[1], "maria@exemplo.com.br");

    // The run repeated after the failure: what went is skipped, what failed is tried again.
    MailSender again(office.settings);
    SentRecord reread(office.folder.path());
    EXPECT_EQ(sendStatement(again, reread, maria).outcome, Outcome::AlreadySent);
    EXPECT_EQ(sendStatement(again, reread, refused).outcome, Outcome::Failed);
    EXPECT_EQ(server.messageCount(), 1);
    EXPECT_FALSE(*reread.wasSent(kPeriod, "00001"));
    // Sent again on purpose.
    EXPECT_EQ(sendStatement(again, reread, maria, true).outcome, Outcome::Sent);
    EXPECT_EQ(server.messageCount(), 2);
}
