/*
 * Installs the toolkit's Brazilian Portuguese translation into the application; the translator is
 * parented to the application object and remembered, so later calls return true without loading
 * again.
 */
#include "messages/toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace saldora::message_box {

bool loadToolkitTranslation() {
    static QTranslator* loaded = nullptr;
    if (loaded) return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // The failed translator is deleted and nothing is remembered, so a later call tries again.
        delete translator;
        return false;
    }
    loaded = translator;
    return true;
}

} // namespace saldora::message_box
