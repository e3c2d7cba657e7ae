// The small settings dialogs as the operator opens them: the company header box holds the file's
// lines without their padding, so what is typed at the end of a line stays. With
// ORTAVEL_SCREENSHOTS naming a folder, each dialog is saved there as a picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include "archive/company_files.h"
#include "notes/company_header_model.h"
#include "notes/cost_settings.h"
#include "notes/lot_header.h"
#include "notes/ui/company_header_dialog.h"
#include "notes/ui/cost_settings_dialog.h"
#include "notes/ui/lot_header_dialog.h"
#include "support/temp_folder.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

void SavePicture(QWidget& dialog, const char* name)
{
    dialog.show();
    const QPixmap picture = dialog.grab();
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(pictures).filePath(QString::fromLatin1(name))));
    }
    dialog.close();
}

TEST(SettingsDialogsTest, TheCompanyHeaderBoxTakesTypingAtTheEndOfALine)
{
    const testing::TempFolder folder;
    CompanyHeaderModel model;
    model.Fill(LoadCompanyHeader(folder.Path()));
    TImpAzienda dialog(model, view_tests::TestGate());
    auto* box = dialog.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_NE(box, nullptr);

    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfLine);
    box->setTextCursor(cursor);
    QTest::keyClicks(box, QStringLiteral(" SRL"));
    EXPECT_EQ(model.Lines()[0], "ORTAVEL CALIBRATRICI SRL");
    SavePicture(dialog, "azienda.png");
}

TEST(SettingsDialogsTest, TheLotHeaderAndCostDialogsOpen)
{
    LotHeaderModel header;
    header.Fill(
        {.Code = "P01", .Description = "Rossi Frutta", .Note = "Pesche gialle", .Number = "123"});
    TModDati lotHeader(header, view_tests::TestGate());
    SavePicture(lotHeader, "dati_bolla.png");

    CostSettingsModel costs;
    TImpCosti costDialog(costs, view_tests::TestGate());
    SavePicture(costDialog, "costi.png");
}

}  // namespace
}  // namespace ortavel
