// The message as it goes, the address rule and the settings file, without a server.
#include "mail_fixture.h"
#include "mailing/mail_settings.h"
#include "mailing/statement_mail.h"

#include <gtest/gtest.h>

using namespace saldora;
using namespace saldora::mailing;
using saldora::testing::TempFolder;

namespace {

// Writes the small PDF under fileName and builds a mail with a fixed address, code "00042", period
// and balance, in the order to, code, name, period, balance, PDF path.
StatementMail mailFor(const TempFolder& folder, std::string name, std::string fileName) {
    saldora::testing::writeFile(folder.file(fileName), saldora::testing::tinyPdf());
    return {"cliente@exemplo.com.br", "00042", std::move(name), "01/11/2026 a 30/11/2026",
            "1.234,56", folder.file(fileName)};
}

} // namespace

// Each case sets the subject and body templates and checks them after the round trip through the
// reader. The fields {periodo}, {saldo}, {cliente} and {codigo} take the mail's period, balance,
// name and code. The third case shows that filling is one pass: "Ana {saldo}" put in for {cliente}
// is not filled again, and the unknown {desconhecido} is kept. The fourth case needs a long
// accented subject to decode back exactly while every wire line stays within 80.
TEST(ComposeMessage, FillsTheFieldsEncodesTheHeadersAndCarriesThePdfIntact) {
    struct Case {
        const char* subject;
        const char* body;
        const char* senderName;
        const char* clientName;
        const char* fileName;
        const char* subjectSeen;
        const char* bodySeen;
    } cases[] = {
        {"Extrato {periodo}", "Saldo {saldo}\n", "Escritorio", "Maria", "extrato.pdf",
         "Extrato 01/11/2026 a 30/11/2026", "Saldo 1.234,56\n"},
        {"Extrato de conta corrente - {cliente} ({codigo})",
         "Prezado(a) {cliente},\n\nSaldo final: {saldo}.\nAtenciosamente,\n", "Contabilidade Açaí",
         "João da Conceição Ávila", "João Ávila.pdf",
         "Extrato de conta corrente - João da Conceição Ávila (00042)",
         "Prezado(a) João da Conceição Ávila,\n\nSaldo final: 1.234,56.\nAtenciosamente,\n"},
        // A field inside a client's name stays as it is; an unknown field too.
        {"{cliente} {desconhecido}", "{cliente}", "", "Ana {saldo}", "a.pdf",
         "Ana {saldo} {desconhecido}", "Ana {saldo}"},
        // A long subject of accents is split into several encoded words.
        {"Ação çãé ÁÉÍÓÚ àèìòù âêîôû ãõ ç {cliente} ção ção ção ção ção ção", "x", "", "Zé",
         "z.pdf", "Ação çãé ÁÉÍÓÚ àèìòù âêîôû ãõ ç Zé ção ção ção ção ção ção", "x"},
    };
    // A fresh TempFolder per case keeps one case's PDF and decoded files apart from the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        TempFolder folder;
        MailSettings settings = MailSettings::defaults();
        settings.sender = "extratos@escritorio.com.br";
        settings.senderName = c.senderName;
        settings.subject = c.subject;
        settings.body = c.body;
        const StatementMail mail = mailFor(folder, c.clientName, c.fileName);
        Result<std::string> message = composeMessage(settings, mail);
        ASSERT_TRUE(message.ok()) << message.error().text;

        // What goes on the wire is 7-bit with CR LF line ends and lines short enough for SMTP.
        size_t lineStart = 0;
        // Every byte must be below 0x80 and every LF must follow a CR. The length i - lineStart
        // counts the CR but not the LF, so "ab\r\n" starting at 0 measures 3 against the limit of
        // 80.
        for (size_t i = 0; i < message->size(); ++i) {
            const unsigned char ch = (*message)[i];
            ASSERT_LT(ch, 0x80) << "at " << i;
            if (ch == '\n') {
                ASSERT_TRUE(i > 0 && (*message)[i - 1] == '\r') << "bare LF at " << i;
                EXPECT_LE(i - lineStart, 80u);
                lineStart = i + 1;
            }
        }
        // The headers run up to the first blank line; if none is found, substr keeps the whole
        // message and the checks below still run.
        const std::string headers = message->substr(0, message->find("\r\n\r\n"));
        // The leading CR LF makes each header start its own line, so a match inside another
        // header's value does not count.
        for (const char* h : {"\r\nDate: ", "\r\nMessage-ID: <", "\r\nMIME-Version: 1.0"})
            EXPECT_NE(headers.find(h), std::string::npos) << h;
        EXPECT_NE(headers.find("@escritorio.com.br>"), std::string::npos); // the Message-ID's domain

        // The Python reader splits the message into subject, body, to, from and attachment files
        // under "decoded".
        auto decoded = saldora::testing::decodeMessage(folder, *message);
        EXPECT_EQ(decoded.get("subject.txt"), c.subjectSeen);
        EXPECT_EQ(decoded.get("body.txt"), c.bodySeen);
        EXPECT_EQ(decoded.get("to.txt"), "cliente@exemplo.com.br");
        // With a sender name the From reads "Name <address>", including the accented name of the
        // second case; an empty name leaves the bare address.
        EXPECT_EQ(decoded.get("from.txt"),
                  *c.senderName ? std::string(c.senderName) + " <extratos@escritorio.com.br>"
                                : std::string("extratos@escritorio.com.br"));
        // The attachment's type and file name each take a line, so an accented name with a space
        // such as "João Ávila.pdf" must come through whole.
        EXPECT_EQ(decoded.get("attachment.txt"), std::string("application/pdf\n") + c.fileName + "\n");
        // A byte-for-byte match; the high bytes in the PDF's comment line make any base64 slip
        // show here.
        EXPECT_EQ(decoded.get("attachment.bin"), saldora::testing::tinyPdf());
    }
}

// Both a path that does not exist and a zero-length file are refused, and the error text names the
// file.
TEST(ComposeMessage, RefusesAMissingOrEmptyStatementFile) {
    TempFolder folder;
    MailSettings settings = MailSettings::defaults();
    settings.sender = "extratos@escritorio.com.br";
    StatementMail mail = mailFor(folder, "Maria", "x.pdf");
    mail.pdfPath = folder.file("nao-existe.pdf");
    auto missing = composeMessage(settings, mail);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().text.find("nao-existe.pdf"), std::string::npos);
    saldora::testing::writeFile(folder.file("vazio.pdf"), "");
    mail.pdfPath = folder.file("vazio.pdf");
    auto empty = composeMessage(settings, mail);
    ASSERT_FALSE(empty.ok());
    EXPECT_NE(empty.error().text.find("vazio"), std::string::npos);
}

// The good addresses include dots, a plus and an underscore in the local part and subdomains. The
// bad ones cover empty input and a missing or doubled @. They also cover an empty side, a domain
// without a dot or with a stray dot, a space, angle brackets, a list, a non-ASCII local part and a
// CR LF that would add a header.
TEST(PlausibleAddress, OneSimpleRule) {
    for (const char* good : {"maria@exemplo.com.br", "a.b+c@x.io", "joao_silva@sub.dominio.com"})
        EXPECT_TRUE(plausibleAddress(good)) << good;
    for (const char* bad : {"", "maria", "@exemplo.com", "maria@", "maria@exemplo", "maria@.com",
                            "maria@exemplo.", "maria@@exemplo.com", "a@b@exemplo.com",
                            "maria silva@exemplo.com", "maria@exemplo..com", "<maria@exemplo.com>",
                            "maria@exemplo.com;jose@exemplo.com", "joão@exemplo.com",
                            "maria@exemplo.com\r\nBcc: x@y.com"})
        EXPECT_FALSE(plausibleAddress(bad)) << bad;
    // 250 letters plus "@b.com" makes 256 characters, which must be refused for length alone.
    EXPECT_FALSE(plausibleAddress(std::string(250, 'a') + "@b.com"));
}

// A folder without EXTRATOS.INI loads fine and gives the defaults, port 587 and a body holding
// {saldo}. check() still fails, because the defaults name no server and no sender.
TEST(MailSettings, MissingFileGivesDefaultsAndSavedSettingsReadBack) {
    TempFolder folder;
    auto missing = MailSettings::load(folder.path());
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->port, 587);
    EXPECT_EQ(missing->subject, MailSettings::defaults().subject);
    EXPECT_EQ(missing->body, MailSettings::defaults().body);
    EXPECT_NE(missing->body.find("{saldo}"), std::string::npos);
    EXPECT_FALSE(missing->check().ok()); // no server, no sender

    MailSettings s;
    s.server = "smtp.exemplo.com.br";
    s.port = 2525;
    s.user = "escritorio";
    // A password holding ";" and "=" must read back unchanged.
    s.password = "s3nh@;=x";
    s.sender = "extratos@exemplo.com.br";
    s.senderName = "Escritório Conceição";
    s.subject = "Extrato {periodo}";
    // Line breaks, backslashes of a Windows path and a literal backslash-n must all come back as
    // they were, so the saved form must tell a real line break from the two characters "\n".
    s.body = "Linha um\n\nC:\\PASTA\\novo \\n literal\nfim";
    s.timeoutSeconds = 12;
    s.caFile = "/etc/ca.pem";
    ASSERT_TRUE(s.save(folder.path()).ok());
    const std::string file = saldora::testing::readFile(folder.file("EXTRATOS.INI"));
    // The raw line break must not reach the INI; the body must be stored in some encoded form.
    EXPECT_EQ(file.find("Linha um\n"), std::string::npos) << "a line break reached the INI";
    auto back = MailSettings::load(folder.path());
    ASSERT_TRUE(back.ok()) << back.error().text;
    EXPECT_EQ(back->server, s.server);
    EXPECT_EQ(back->port, 2525);
    EXPECT_EQ(back->user, s.user);
    EXPECT_EQ(back->password, s.password);
    EXPECT_EQ(back->sender, s.sender);
    EXPECT_EQ(back->senderName, s.senderName);
    EXPECT_EQ(back->subject, s.subject);
    EXPECT_EQ(back->body, s.body);
    EXPECT_EQ(back->timeoutSeconds, 12);
    EXPECT_EQ(back->caFile, s.caFile);
    EXPECT_TRUE(back->check().ok());

    // A text the file cannot hold is refused and nothing of it is written.
    MailSettings wide = s;
    // The server differs as well, so reading back the old server proves the refused save left the
    // file as it was.
    wide.server = "outro.exemplo.com.br";
    wide.body = "Olá 😀";
    EXPECT_FALSE(wide.save(folder.path()).ok());
    EXPECT_EQ(MailSettings::load(folder.path())->server, s.server);
}

// Ports "abc", "0", "70000" and "25x" are each refused, with "Porta" in the error.
TEST(MailSettings, BadNumbersAndSettingsThatCannotSendAreTold) {
    TempFolder folder;
    for (const char* port : {"abc", "0", "70000", "25x"}) {
        saldora::testing::writeFile(folder.file("EXTRATOS.INI"),
                                    std::string("[Servidor]\r\nPorta=") + port + "\r\n");
        auto s = MailSettings::load(folder.path());
        ASSERT_FALSE(s.ok()) << port;
        EXPECT_NE(s.error().text.find("Porta"), std::string::npos);
    }
    // A negative TempoLimite is refused at load.
    saldora::testing::writeFile(folder.file("EXTRATOS.INI"), "[Servidor]\r\nTempoLimite=-1\r\n");
    EXPECT_FALSE(MailSettings::load(folder.path()).ok());

    // Starting from settings that pass check(), each entry spoils one field. Its error text must
    // hold the word given beside it: a blank server, a server written as a URL, an empty sender,
    // or a sender without @.
    MailSettings s = MailSettings::defaults();
    s.server = "smtp.exemplo.com.br";
    s.sender = "extratos@exemplo.com.br";
    ASSERT_TRUE(s.check().ok());
    struct Bad {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(MailSettings&);
        const char* said;
    } bad[] = {{[](MailSettings& m) { m.server = " "; }, "servidor"},
               {[](MailSettings& m) { m.server = "smtp://x.com"; }, "inválido"},
               {[](MailSettings& m) { m.sender.clear(); }, "remetente"},
               {[](MailSettings& m) { m.sender = "extratos"; }, "remetente inválido"}};
    for (const auto& b : bad) {
        MailSettings spoiled = s;
        b.spoil(spoiled);
        Status st = spoiled.check();
        ASSERT_FALSE(st.ok()) << b.said;
        EXPECT_NE(st.error().text.find(b.said), std::string::npos) << st.error().text;
    }
}
