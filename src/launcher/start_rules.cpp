/*
 * Decides from the command's name whether to start a program or open a document, then passes the
 * full command text, trailing blanks included, to the platform call.
 */
#include "launcher/start_rules.h"

#include "data/text.h"
#include "platform/programs.h"

namespace saldora::launcher {

bool startsProgram(std::string_view command) {
    std::string name(command);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Example: "SALDORA.EXE " clips to "SALDORA.EXE", whose last four bytes fold to ".EXE" and
    // match; ".exe" alone fails the length test.
    return name.size() > 4 && cp1252::compareNoCase(name.substr(name.size() - 4), ".exe") == 0;
}

bool startFile(const std::string& folder, std::string_view command) {
    const std::string text(command);
    return startsProgram(command) ? platform::startProgramIn(folder, text)
                                  : platform::openDocumentIn(folder, text);
}

} // namespace saldora::launcher
