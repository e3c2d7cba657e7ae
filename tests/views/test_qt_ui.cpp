#include <gtest/gtest.h>

#include <QMessageBox>
#include <string>

#include "base/text.h"
#include "operator/ui/qt_text.h"
#include "view_test_support.h"
#include "workstation/ui/qt_ui.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using view_tests::MessageBoxAnswerer;

TEST(QtTextTest, ConvertsBetweenWindows1252AndQString)
{
    const std::string cp1252 = "Rintracciabilità € è"_cp;
    EXPECT_EQ(cp1252.size(), 20u);  // one byte a letter
    EXPECT_EQ(ToQString(cp1252), QString::fromUtf8("Rintracciabilità € è"));
    EXPECT_EQ(FromQString(QString::fromUtf8("Rintracciabilità € è")), cp1252);
    EXPECT_EQ(ToQString(std::string("A\0B", 3)).size(), 3);
    EXPECT_EQ(FromQString(QString::fromUtf8("Ω")), "?");
}

struct KindCase {
    MessageKind Kind;
    QMessageBox::Icon Icon;
};

const KindCase kKindCases[] = {
    {MessageKind::Information, QMessageBox::Information},
    {MessageKind::Warning, QMessageBox::Warning},
    {MessageKind::Error, QMessageBox::Critical},
    {MessageKind::Confirmation, QMessageBox::Question},
};

TEST(QtUiTest, ShowMessageIsAnOkBoxWithTheIconOfItsKind)
{
    for (const KindCase& testCase : kKindCases) {
        SCOPED_TRACE(static_cast<int>(testCase.Kind));
        MessageBoxAnswerer answerer;
        QtUi ui;
        ui.ShowMessage(testCase.Kind, "La centralina è spenta, accenderla per favore!"_cp);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        const auto& seen = answerer.Seen().front();
        EXPECT_EQ(seen.Title, "Ortavel");
        EXPECT_EQ(seen.Text, QString::fromUtf8("La centralina è spenta, accenderla per favore!"));
        EXPECT_EQ(seen.Icon, testCase.Icon);
        EXPECT_EQ(seen.ButtonTexts, QStringList({"OK"}));
    }
}

TEST(QtUiTest, AskIsTrueOnlyOnYesAndItsButtonsAreItalian)
{
    for (const KindCase& testCase : kKindCases) {
        SCOPED_TRACE(static_cast<int>(testCase.Kind));
        QtUi ui;
        MessageBoxAnswerer yes(QMessageBox::Yes);
        EXPECT_TRUE(ui.Ask(testCase.Kind, "Spegnere sistema Colore"));
        ASSERT_EQ(yes.Seen().size(), 1u);
        EXPECT_EQ(yes.Seen().front().Icon, testCase.Icon);
        EXPECT_EQ(yes.Seen().front().Title, "Ortavel");
        EXPECT_TRUE(yes.Seen().front().ButtonTexts.contains(QString::fromUtf8("&Sì")));
        EXPECT_TRUE(yes.Seen().front().ButtonTexts.contains("&No"));
    }
    QtUi ui;
    MessageBoxAnswerer no(QMessageBox::No);
    EXPECT_FALSE(ui.Ask(MessageKind::Information, "Cancello configurazione precedente? "));
}

TEST(QtUiTest, CallsBeforeTheWindowIsAttachedAreHarmless)
{
    QtUi ui;
    ui.SetPanel(0, "Programma", PanelAlignment::Left);
    ui.MainWindowChanged();
    ui.StartTimer1();
    ui.CloseMainWindow();
    SUCCEED();
}

}  // namespace
}  // namespace ortavel
