/*
 * Converts record text between cp1252 bytes and Qt strings through UTF-8, clipping the bytes with
 * fixed::clip in each direction.
 */
#include "messages/qt_text.h"

#include "data/text.h"

#include <QLineEdit>

namespace saldora {

QString shown(std::string_view cp1252Text) {
    return QString::fromStdString(cp1252::toUtf8(fixed::clip(cp1252Text)));
}

std::string typed(const QString& text) {
    auto bytes = cp1252::fromUtf8(text.toStdString());
    // A conversion that fails yields an empty string, never part of the text.
    return bytes ? std::string(fixed::clip(*bytes)) : std::string();
}

std::string typed(const QLineEdit* entry) {
    return typed(entry->text());
}

} // namespace saldora
