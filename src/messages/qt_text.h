#pragma once
// Record text in the widgets: cp1252 bytes shown as a Qt string, and typed text read back as the
// records hold it. One pair of conversions for every window.
#include <QString>

#include <string>
#include <string_view>

class QLineEdit;

namespace saldora {

// Record text for a widget, without its trailing blanks.
QString shown(std::string_view cp1252Text);
// Typed text as cp1252 without its trailing blanks; empty when it holds a character cp1252
// cannot (the entry checks refuse such text before it reaches a record).
std::string typed(const QString& text);
std::string typed(const QLineEdit* entry);

} // namespace saldora
