/*
 * Fills ReportTexts from an INI file, one key per field. Three keys fall back to the caller's
 * ReportArguments when they are absent; the rest take whatever ini::read gives for the Setting
 * alone.
 */
#include "reports/report_texts.h"

#include "data/settings_keys.h"

namespace saldora::report {

ReportTexts loadReportTexts(const ReportArguments& arguments, std::string file) {
    namespace k = settings::report_texts;
    // A blank name reads WIN.INI instead.
    if (file.empty()) file = "WIN.INI";
    // read passes the whole Setting; readOr passes only its section and key, with the report's own
    // text as the fallback.
    auto read = [&](const ini::Setting& s) { return ini::read(file, s); };
    auto readOr = [&](const ini::Setting& s, const std::string& fallback) {
        return ini::read(file, s.section, s.key, fallback);
    };
    ReportTexts t;
    t.progWinTitlePrvw = read(k::progWinTitlePrvw);
    t.progWinTitlePrnt = read(k::progWinTitlePrnt);
    t.progWinPctText = read(k::progWinPctText);
    t.progWinRecText = read(k::progWinRecText);
    // This is the first of the three keys with the report's own default; askPrvwDialogTitle and
    // askPrvwDialogText below are the others.
    t.progWinUsrText = readOr(k::progWinUsrText, arguments.userText);
    t.printerDlgTitle = read(k::printerDlgTitle);
    t.askPrvwDialogTitle = readOr(k::askPrvwDialogTitle, arguments.previewTitle);
    t.askPrvwDialogText = readOr(k::askPrvwDialogText, arguments.previewText);
    t.cancelAreYouSureTitle = read(k::cancelAreYouSureTitle);
    t.cancelAreYouSureText = read(k::cancelAreYouSureText);
    t.cancelPrvwPartialTitle = read(k::cancelPrvwPartialTitle);
    t.cancelPrvwPartialText = read(k::cancelPrvwPartialText);
    t.noDfltPrtrTitle = read(k::noDfltPrtrTitle);
    t.noDfltPrtrText = read(k::noDfltPrtrText);
    t.nothingToPrvwTitle = read(k::nothingToPrvwTitle);
    t.nothingToPrvwText = read(k::nothingToPrvwText);
    t.nothingToPrntTitle = read(k::nothingToPrntTitle);
    t.nothingToPrntText = read(k::nothingToPrntText);
    t.asciiOutTitle = read(k::asciiOutTitle);
    t.asciiOutMasks = read(k::asciiOutMasks);
    t.dynLblErrTitle = read(k::dynLblErrTitle);
    t.dynLblErrText1 = read(k::dynLblErrText1);
    t.dynLblErrText2 = read(k::dynLblErrText2);
    t.buttonYesNoCancel = read(k::buttonYesNoCancel);
    t.buttonYesNo = read(k::buttonYesNo);
    t.buttonYes = read(k::buttonYes);
    t.buttonYesNoIgnore = read(k::buttonYesNoIgnore);
    t.buttonOk = read(k::buttonOk);
    return t;
}

} // namespace saldora::report
