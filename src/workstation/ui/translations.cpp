#include "workstation/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ortavel {

void InstallItalianTranslations(QCoreApplication& application)
{
    // The translator belongs to the application, so it lives as long as the texts it serves.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_it"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace ortavel
