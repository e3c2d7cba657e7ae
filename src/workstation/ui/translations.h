// Italian for the texts Qt itself draws: the standard buttons of message boxes and dialogs
// ("Sì", "No", "Annulla", ...), so that no English word reaches the operator.
#pragma once

class QCoreApplication;

namespace ortavel {

// Loads Qt's own "qtbase_it" catalogue from the Qt installation and installs it on the
// application. Without the catalogue the buttons stay in English; the program goes on.
void InstallItalianTranslations(QCoreApplication& application);

}  // namespace ortavel
