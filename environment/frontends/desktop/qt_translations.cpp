// Qt's translation for a language, loaded from where Qt keeps its translations.
#include "environment/frontends/desktop/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace desktop {

bool InstallQtTranslations(const std::string& language) {
    if (language.empty())
        return false;
    // The application owns it, and it lives as long as the application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_" + QString::fromStdString(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace desktop
