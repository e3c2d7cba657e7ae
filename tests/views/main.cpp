// One QApplication for the whole run of the view tests, with Qt's Italian texts installed as
// the program installs them. The tests draw on the offscreen platform unless told otherwise, so
// listing them (test discovery runs without CTest's environment) needs no display either.
#include <gtest/gtest.h>

#include <QApplication>

#include "workstation/ui/translations.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ortavel"));
    ortavel::InstallItalianTranslations(application);
    return RUN_ALL_TESTS();
}
