/*
 * Tests the program list dialog, TListaProgrammi, and the program parameters dialog. A
 * ListSelection carries the rows, the caption and the note options into the list dialog. After
 * RunListDialog it holds the chosen options, and the call returns the chosen row index or nullopt.
 * The parameters dialog is created through a ViewRegistry for a ProgramParametersModel filled from
 * MachineConfig. Its tests check that each entry of kProgramParameterSwitches gets a checkbox,
 * that edits reach the model at once, and that the font chooser writes into config.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "programs/program_parameters.h"
#include "programs/ui/list_dialog.h"
#include "programs/ui/program_views.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

// Runs the action on the modal dialog as soon as it is open. A dialog the action leaves open is
// closed, so a fault fails the test instead of hanging it.
void WhenOpen(std::function<void(QWidget&)> action)
{
    // Calls can nest: a WhenOpen queued from inside an action fires in the next modal loop, as the
    // font test does for the chooser.
    QTimer::singleShot(0, [action = std::move(action)] {
        const QPointer<QWidget> open = QApplication::activeModalWidget();
        ASSERT_NE(open, nullptr);
        action(*open);
        if (open && open->isVisible()) {
            open->close();
        }
    });
}

QListWidget& ListOf(QWidget& dialog)
{
    return *dialog.findChild<QListWidget*>(QStringLiteral("ListaBox"));
}

void ClickRow(QWidget& dialog, int row)
{
    QListWidget& list = ListOf(dialog);
    // Item rects are in viewport coordinates, so the click goes to the viewport at the row's
    // centre.
    const QRect place = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
}

void PressEnterOnRow(QWidget& dialog, int row)
{
    QListWidget& list = ListOf(dialog);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);  // the first row is highlighted at the start
    ASSERT_EQ(list.currentRow(), row);
    ASSERT_TRUE(dialog.isVisible());  // the arrow only moved
    // Return on the current row chooses it and ends the dialog.
    QTest::keyClick(&list, Qt::Key_Return);
}

ListSelection TwoRows()
{
    ListSelection selection;
    selection.Rows = {"uno", "tre"};
    return selection;
}

TEST(ListDialogTest, ShowsTheRowsTheirCountAndTheCaptionsOfTheUse)
{
    ListSelection selection = TwoRows();
    selection.Caption = " Copia Programma ";
    TListaProgrammi copy(selection);
    EXPECT_EQ(copy.windowTitle(), " Copia Programma ");
    EXPECT_EQ(ListOf(copy).count(), 2);
    EXPECT_EQ(ListOf(copy).item(1)->text(), "tre");
    EXPECT_TRUE(QFontInfo(ListOf(copy).font()).fixedPitch());
    // The count is expected right-aligned in four characters.
    EXPECT_EQ(copy.findChild<QLabel*>("NumMax")->text(), "   2");
    EXPECT_EQ(copy.findChild<QLabel*>("Label1")->text(), "Selezionare il programma");
    EXPECT_EQ(copy.findChild<QLabel*>("Label2")->text(), "Numero  Programmi");

    // Without a caption the dialog uses its own title.
    TListaProgrammi own(TwoRows());
    EXPECT_EQ(own.windowTitle(), "Lista Programmi");
}

TEST(ListDialogTest, AClickOrEnterOnARowChoosesItAtOnce)
{
    // Each way of choosing runs with a fresh selection and must return row 1.
    for (const auto& choose :
         {std::function<void(QWidget&)>([](QWidget& d) { ClickRow(d, 1); }),
          std::function<void(QWidget&)>([](QWidget& d) { PressEnterOnRow(d, 1); })}) {
        ListSelection selection = TwoRows();
        WhenOpen(choose);
        EXPECT_EQ(RunListDialog(selection, nullptr), std::optional<std::size_t>(1));
    }
}

TEST(ListDialogTest, ClosingOrAnEmptyListChoosesNothing)
{
    ListSelection selection = TwoRows();
    WhenOpen([](QWidget& dialog) { dialog.close(); });
    EXPECT_EQ(RunListDialog(selection, nullptr), std::nullopt);

    ListSelection empty;
    WhenOpen([](QWidget& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>("NumMax")->text(), "   0");
        // In an empty list a click at (5, 5) hits no item and Return has no current row. The
        // dialog stays open until WhenOpen closes it, giving nullopt.
        QTest::mouseClick(ListOf(dialog).viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&ListOf(dialog), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(RunListDialog(empty, nullptr), std::nullopt);
}

TEST(ListDialogTest, NoteOptionsAreShownOnlyWhenAskedAndReadBack)
{
    TListaProgrammi plain(TwoRows());
    EXPECT_TRUE(plain.findChild<QCheckBox*>("Part")->isHidden());
    EXPECT_TRUE(plain.findChild<QCheckBox*>("Scart")->isHidden());

    ListSelection print = TwoRows();
    print.ShowNoteOptions = true;
    WhenOpen([](QWidget& dialog) {
        auto* part = dialog.findChild<QCheckBox*>("Part");
        auto* scart = dialog.findChild<QCheckBox*>("Scart");
        // Both options are expected to start checked once they are shown.
        EXPECT_TRUE(part->isVisible() && part->isChecked() && part->text() == "Partita");
        EXPECT_TRUE(scart->isVisible() && scart->isChecked() && scart->text() == "Scarto");
        part->click();
        ClickRow(dialog, 0);
    });
    EXPECT_EQ(RunListDialog(print, nullptr), std::optional<std::size_t>(0));
    // The options are read back into the selection: unticking Partita gives false, while Scarto
    // keeps true.
    EXPECT_FALSE(print.Partita);
    EXPECT_TRUE(print.Scarto);
}

class ParametersDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramViews(views);
        config.PrintGrams = 1;
        config.TransmitToRemote = 1;
        config.BinDelay = 800;
        // Fill copies these config values into the model; each dialog then shows the model, not
        // the config.
        model.Fill(config);
    }
    std::unique_ptr<QDialog> Open() { return views.Create(model, view_tests::TestGate(), nullptr); }

    ViewRegistry views;
    MachineConfig config;
    ProgramParametersModel model;
};

TEST_F(ParametersDialogTest, ShowsTheModelInNamedWidgetsAndEditsReachIt)
{
    const std::unique_ptr<QDialog> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Parametri  Programma");
    for (const ProgramParameterSwitch& entry : kProgramParameterSwitches) {
        const auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(entry.Component));
        ASSERT_NE(box, nullptr) << entry.Component;
        EXPECT_EQ(box->text(), QString::fromLatin1(entry.Caption));
        // entry.Field is a pointer to a member, so each checkbox is compared with its own flag in
        // the model.
        EXPECT_EQ(box->isChecked(), model.*entry.Field) << entry.Component;
    }
    EXPECT_FALSE(dialog->findChild<QCheckBox*>("TxRemoto")->isEnabled());
    auto* unit = dialog->findChild<QComboBox*>("TotaliSmb1");
    auto* delay = dialog->findChild<QLineEdit*>("ritcass");
    ASSERT_TRUE(unit != nullptr && delay != nullptr);
    EXPECT_EQ(unit->currentText(), "Kilogrammi");
    EXPECT_EQ(delay->text(), "800");
    EXPECT_EQ(dialog->findChild<QPushButton*>("Button2")->text(), "Font Stampe");

    dialog->findChild<QCheckBox*>("Archiviazione")->click();
    // Index 0 is expected to set the unit text "grammi" in the model.
    unit->setCurrentIndex(0);
    delay->clear();
    QTest::keyClicks(delay, "12a");
    EXPECT_TRUE(model.Archiviazione);
    EXPECT_EQ(model.TotaliSmb1, "grammi");
    // The delay text reaches the model exactly as typed, "12a" included.
    EXPECT_EQ(model.ritcass, "12a");
}

TEST_F(ParametersDialogTest, SalvaAccepts)
{
    const std::unique_ptr<QDialog> dialog = Open();
    WhenOpen([](QWidget& open) {
        auto* save = open.findChild<QPushButton*>("Button1");
        EXPECT_EQ(save->text(), "Salva");
        save->click();
    });
    // The action clicks Salva inside exec's loop, so exec returns Accepted.
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
}

TEST_F(ParametersDialogTest, TheChosenFontBecomesThePrintFontAtOnce)
{
    // The chooser is expected to open on this font: the test checks its family, size 8 and bold.
    config.PrintFont = {"DejaVu Sans", 8, true, false, false, false};
    const std::unique_ptr<QDialog> dialog = Open();
    QFont preset;
    WhenOpen([&preset](QWidget& parameters) {
        // Queued while the parameters dialog is open, so it fires in the font chooser's own modal
        // loop once Button2 opens it.
        WhenOpen([&preset](QWidget& chooser) {
            auto* fonts = qobject_cast<QFontDialog*>(&chooser);
            ASSERT_NE(fonts, nullptr);
            preset = fonts->currentFont();
            fonts->setCurrentFont(QFont("DejaVu Sans Mono", 12));
            fonts->accept();
        });
        parameters.findChild<QPushButton*>("Button2")->click();
        EXPECT_EQ(preset.family(), "DejaVu Sans");
        EXPECT_EQ(preset.pointSize(), 8);
        EXPECT_TRUE(preset.bold());
    });
    // The parameters dialog is closed without Salva and so is rejected, yet config already holds
    // the chosen font.
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(config.PrintFont.Name, "DejaVu Sans Mono");
    EXPECT_EQ(config.PrintFont.Size, 12);
}

}  // namespace
}  // namespace ortavel
