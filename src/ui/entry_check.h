#pragma once
// What an entry holds, checked against its field and its picture: text that cp1252 cannot hold,
// longer than the field, or no value of the picture's kind is refused with a clear message; the
// entry beeps and keeps the focus.
#include "data/layout.h"
#include "data/result.h"

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QString;

namespace saldora::ui {

// The entry's text as the field stores it (cp1252, trailing blanks clipped), or empty after
// the refusal was shown.
std::optional<std::string> acceptText(QLineEdit* entry, const store::Field& field);

// Beeps, shows the reason in the program's message box and puts the cursor back in the entry.
void refuseEntry(QLineEdit* entry, const std::string& reason);

// Runs `accepted` each time the entry is accepted: Enter, or leaving it for another control of
// its window after a change. Leaving for the window's Cancel, Close or Help button is no
// acceptance (they must work whatever the entry holds), nor is leaving the window, or losing the
// focus to a message box or lookup the window opened.
void onAccepted(QLineEdit* entry, std::function<void()> accepted);

// Gives the entry its picture's rules as it is typed in. A pattern ("@P#####-###P") keeps its
// literals in place and takes only digits in its positions. Any other picture reads the text back
// when the entry is accepted: refused text beeps, the reason is shown and the cursor stays; a
// number, date or time accepted is shown again as its picture shows it ("1234,5" → "1.234,50").
void applyPicture(QLineEdit* entry, const std::string& picture);

// Codes are kept in upper case: the entry turns what is typed so, keeping it marked as typed.
void keepUpperCase(QLineEdit* entry);

// The text a picture entry holds, as its picture reads it: a pattern's blank positions count.
QString pictureText(const QLineEdit* entry);

} // namespace saldora::ui
