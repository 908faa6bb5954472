#include "toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tavrin {

ToolkitTranslation::ToolkitTranslation()
    : ToolkitTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) {}

ToolkitTranslation::ToolkitTranslation(const QString& folder) {
    // Every text of the program is Japanese whatever the system's language, so the toolkit's
    // words around them are too.
    installed_ = translator_.load(QStringLiteral("qtbase_ja"), folder) &&
                 QCoreApplication::installTranslator(&translator_);
}

ToolkitTranslation::~ToolkitTranslation() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

} // namespace tavrin
