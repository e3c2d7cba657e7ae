// The views of the tare table and the calibre check: the grid shows the model's rows, the
// fields and up-downs reach the model, and the exit field is coloured as its exit is used.
// With ORTAVEL_SCREENSHOTS naming a folder, the tare table is saved there as a picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "operator/ui/live_dialog.h"
#include "service/calibre_check.h"
#include "service/tare_table.h"
#include "service/ui/tare_views.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;
using view_tests::ShownText;

// A table of 120 cups as a short reply leaves it: the last 20 cups still unread.
TareTableModel ReadTable()
{
    TareTableModel model;
    model.Open(nullptr, 120);
    for (std::size_t row = 0; row < 100; ++row) {
        for (std::size_t line = 1; line <= 4; ++line) {
            model.StringGrid1[row][line] = std::to_string(380 + (row * 7 + line * 3) % 40);
        }
    }
    return model;
}

TEST(TareViewsTest, TheTareTableShowsEveryCupAndLine)
{
    ViewRegistry views;
    RegisterTareViews(views);
    TareTableModel model = ReadTable();
    const std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);
    ASSERT_NE(dynamic_cast<LiveDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("TABELLA TARA"));
    auto& grid = Child<QTableWidget>(*dialog, "StringGrid1");
    ASSERT_EQ(grid.rowCount(), 120);
    ASSERT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid.item(119, 0)->text(), QStringLiteral("120"));
    EXPECT_EQ(grid.item(0, 4)->text(), QString::fromStdString(model.StringGrid1[0][4]));
    EXPECT_EQ(grid.item(119, 2)->text(), QStringLiteral("----"));
    EXPECT_EQ(Child<QPushButton>(*dialog, "Rinfresca").text(), QStringLiteral("Rinfresca"));

    // Without a link "Rinfresca" reads nothing and the grid stays as it was.
    Child<QPushButton>(*dialog, "Rinfresca").click();
    EXPECT_EQ(grid.item(119, 2)->text(), QStringLiteral("----"));
    model.StringGrid1[119][2] = "";
    dynamic_cast<LiveDialog&>(*dialog).Redraw();
    EXPECT_EQ(grid.item(119, 2)->text(), QString());

    dialog->resize(480, 640);
    ShowFittingTheScreen(*dialog, "tabella_tara.png");
}

TEST(TareViewsTest, TheCalibreChecksUpDownsTypeAndTheExitFieldTurnsRedWhenUsed)
{
    ViewRegistry views;
    RegisterTareViews(views);
    CalibreCheckModel model;
    CalibreCheckSetup setup;
    setup.ExitCount = 24;
    setup.Used[2] = true;
    setup.Weights[1] = "100-150";
    model.Open(setup);
    const std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Controllo Calibri"));
    auto& exit = Child<QLineEdit>(*dialog, "Num_Usc");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "Num_Cal").text(), QStringLiteral(" 1"));
    EXPECT_EQ(Child<QLineEdit>(*dialog, "Num_Pezzi").text(), QStringLiteral("  10"));
    EXPECT_EQ(exit.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(Child<QPushButton>(*dialog, "Inizia").text(), QStringLiteral("Inizia"));

    Child<QSpinBox>(*dialog, "UpDownNum_Usc").setValue(3);
    EXPECT_EQ(model.Num_Usc, " 3");
    EXPECT_EQ(exit.text(), QStringLiteral(" 3"));
    EXPECT_EQ(exit.palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(exit.palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(Child<QSpinBox>(*dialog, "UpDownNum_Usc").maximum(), 24);

    Child<QSpinBox>(*dialog, "UpDownNum_Cal").setValue(2);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "Peso").text(), QStringLiteral("100-150"));
    EXPECT_EQ(Child<QSpinBox>(*dialog, "UpDownNum_Pezzi").maximum(), 3000);
}

}  // namespace
}  // namespace ortavel
