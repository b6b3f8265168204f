#pragma once
// What the e-mail tests share: a small valid PDF, the local SMTP server and its decoded messages.
#include "support/child_process.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace saldora::testing {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A one-page PDF with its cross-reference table right, and bytes above 127 in its comment line, so
// that a base64 slip shows.
inline std::string tinyPdf() {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
        "<< /Length 0 >>\nstream\n\nendstream"};
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// One message as the server (or the reader) decoded it.
struct Received {
    std::string folder;
    std::string get(const char* name) const { return readFile(folder + "/" + name); }
    std::vector<std::string> envelope() const { // sender, recipients, connection, tls, login
        std::vector<std::string> lines;
        std::istringstream in(get("envelope.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

inline const char* kServerScript = SALDORA_TEST_SOURCE_DIR "/support/smtp_server.py";

// The SMTP server on 127.0.0.1, killed when the test ends; messages land in its folder.
struct SmtpServer {
    TempFolder folder;
    std::unique_ptr<ChildProcess> process;
    int port = 0;
    explicit SmtpServer(std::vector<std::string> options = {}) {
        std::vector<std::string> argv{"/usr/bin/python3", kServerScript, "servir", folder.path()};
        argv.insert(argv.end(), options.begin(), options.end());
        process = std::make_unique<ChildProcess>(argv);
        std::string line;
        if (process->readLine(line, std::chrono::seconds(20))) port = std::atoi(line.c_str());
        EXPECT_GT(port, 0) << "the SMTP server did not start";
    }
    Received message(int n) const { return {folder.file(std::to_string(n))}; }
    int messageCount() const {
        int n = 0;
        while (std::filesystem::exists(folder.file(std::to_string(n + 1)))) ++n;
        return n;
    }
    std::string caFile() const { return folder.file("cert.pem"); }
};

// A message file decoded by the same reader the server uses.
inline Received decodeMessage(const TempFolder& where, const std::string& message) {
    writeFile(where.file("message.eml"), message);
    auto [code, out] = ChildProcess::run(
        {"/usr/bin/python3", kServerScript, "ler", where.file("message.eml"), where.file("decoded")});
    EXPECT_EQ(code, 0) << out;
    return {where.file("decoded")};
}

inline std::pair<int, std::string> qpdfCheck(const std::string& path) {
    return ChildProcess::run({"/usr/bin/qpdf", "--check", path});
}

} // namespace saldora::testing
