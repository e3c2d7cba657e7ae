// One QApplication for the whole run of the view tests, with Qt's Italian texts installed as
// the program installs them. CTest runs it on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "supervision/ui/translations.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ortavel"));
    ortavel::InstallItalianTranslations(application);
    return RUN_ALL_TESTS();
}
