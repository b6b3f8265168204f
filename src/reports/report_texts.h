#pragma once
// The texts of a report's dialogs (the preview question, the progress window, cancelling, the
// notes), read from CPCSRPTS.INI section "DISPLAY STRINGS 2.0" before every run, each key's
// default standing when the key is absent. Three defaults are the report's own: the progress
// window's user line and the preview question's title and text. "|" starts a new line.
#include <string>

namespace saldora::report {

struct ReportTexts {
    std::string progWinTitlePrvw, progWinTitlePrnt, progWinPctText, progWinRecText, progWinUsrText,
        printerDlgTitle, askPrvwDialogTitle, askPrvwDialogText, cancelAreYouSureTitle,
        cancelAreYouSureText, cancelPrvwPartialTitle, cancelPrvwPartialText, noDfltPrtrTitle,
        noDfltPrtrText, nothingToPrvwTitle, nothingToPrvwText, nothingToPrntTitle,
        nothingToPrntText, asciiOutTitle, asciiOutMasks, dynLblErrTitle, dynLblErrText1,
        dynLblErrText2, buttonYesNoCancel, buttonYesNo, buttonYes, buttonYesNoIgnore, buttonOk;
};

// The report's own defaults for the three keys every report gives.
struct ReportArguments {
    std::string userText;     // ProgWinUsrText
    std::string previewTitle; // AskPrvwDialogTitle
    std::string previewText;  // AskPrvwDialogText
};

// Reads the texts from `file` ("CPCSRPTS.INI"; a blank name means WIN.INI), UTF-8 values.
ReportTexts loadReportTexts(const ReportArguments& arguments, std::string file = "CPCSRPTS.INI");

} // namespace saldora::report
