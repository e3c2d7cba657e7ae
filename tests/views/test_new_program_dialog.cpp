/*
 * Drives the program editor dialog with Qt Test key clicks and button presses, then checks what
 * the dialog shows, what the editor model records and what the program store ends up holding. The
 * fixture owns a temporary folder, a program store inside it, a machine config and a
 * NewProgramModel that is created on first use; Open and Context both go through that one model.
 * Widgets are found by object name through Find, which throws so that a missing name fails the
 * test and reports the name. Modal flows first queue an action with WhenOpen and then call
 * MenuNewProgram. The queued action runs inside the dialog's own event loop, and the test goes on
 * only once that dialog has closed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "archive/program_store.h"
#include "base/formats.h"
#include "config/machine_config.h"
#include "programs/new_program_model.h"
#include "programs/program_menus.h"
#include "programs/ui/program_views.h"
#include "support/temp_folder.h"
#include "views/test_gate.h"
#include "views/view_test_support.h"
#include "workstation/ui/qt_ui.h"

namespace ortavel {
namespace {

using testing::TempFolder;

// The smallest screen the editor must fit. It is the upper bound for the dialog's minimum size
// hint and also the size of the saved picture.
constexpr QSize kSmallScreen(1280, 800);

// Runs the action on the modal dialog as soon as it is open; a dialog the action leaves open
// is closed, so a fault fails the test instead of hanging it.
void WhenOpen(std::function<void(QWidget&)> action)
{
    // A zero-delay single shot fires only when control next reaches an event loop. That loop is
    // the one the modal dialog starts, so WhenOpen must be called before the call that opens the
    // dialog.
    QTimer::singleShot(0, [action = std::move(action)] {
        // The QPointer turns null if the action destroys the dialog, so the close below never
        // touches a deleted widget.
        const QPointer<QWidget> open = QApplication::activeModalWidget();
        // A fatal assertion inside the lambda returns only from the lambda; with no modal widget
        // the action is not run.
        ASSERT_NE(open, nullptr);
        action(*open);
        // A dialog the action already closed, through Salva or Esc, is not closed a second time.
        if (open && open->isVisible()) {
            open->close();
        }
    });
}

template <class Widget>
Widget& Find(const QWidget& dialog, const char* name)
{
    // findChild searches every descendant and returns the first match, so each name looked up must
    // be unique within the dialog.
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        // gtest reports an escaping exception as a failure of the test. A renamed widget therefore
        // fails with its name instead of a null dereference.
        throw std::runtime_error(std::string("no widget ") + name);
    }
    return *widget;
}

QLineEdit& Entry(const QWidget& dialog, const char* name)
{
    return Find<QLineEdit>(dialog, name);
}

// As a standard string, so a failure prints the text.
std::string TextOf(const QWidget& dialog, const char* name)
{
    return Entry(dialog, name).text().toStdString();
}

// The operator puts the caret at the start of a filled field and types over it.
void TypeOver(QLineEdit& entry, const char* keys)
{
    // For example, PesoCalMax3 starts as "000", and typing "120" from the start is expected to
    // leave "120" rather than a longer insertion.
    QTest::keyClick(&entry, Qt::Key_Home);
    QTest::keyClicks(&entry, keys);
}

// One flag per tab in tab order. isTabVisible still counts hidden tabs, so the vector always has
// one entry per page, six in these tests.
std::vector<bool> ShownTabs(const QWidget& dialog)
{
    const auto& pages = Find<QTabWidget>(dialog, "Pagine");
    std::vector<bool> shown;
    for (int page = 0; page < pages.count(); ++page) {
        shown.push_back(pages.isTabVisible(page));
    }
    return shown;
}

// A program as an installation holds one: rising weights, an exit per calibre of the base
// class, both speeds.
GradingProgram SampleProgram()
{
    // For limit index L each class gets RightAlignedNumber(90 + 20 * L, 3). Limit 11 gives 90 +
    // 220 = 310, the value the screen test reads back in PesoCalMin12.
    GradingProgram program;
    program.Name = "Mele Golden";
    program.ClassName = {"Classe Base", "Rosse", "Gialle", "Verdi"};
    for (std::size_t variant = 0; variant < program.Limit.size(); ++variant) {
        for (int limit = 0; limit < kLimitCount; ++limit) {
            program.Limit[variant][static_cast<std::size_t>(limit)] =
                RightAlignedNumber(90 + 20 * limit, 3);
        }
        for (int row = 0; row < kCalibreCount; ++row) {
            Calibre& calibre = program.Grades[variant][static_cast<std::size_t>(row)];
            calibre.Name = "Cal." + std::to_string(row + 1);
            // Only variant 0, the base class, gets a real first exit: the row number plus one,
            // zero-filled to two digits. Row 11 therefore gets "12", which the screen test reads
            // in Uscita12a. Every other exit is "00".
            calibre.Exits = {variant == 0 ? ZeroFilledNumber(row + 1, 2) : "00", "00", "00", "00"};
        }
    }
    for (int row = 0; row < kCalibreCount; ++row) {
        program.PackWeight[static_cast<std::size_t>(row)] = "000000";
        program.PackCount[static_cast<std::size_t>(row)] = "000000";
        program.PackType[static_cast<std::size_t>(row)] = "Peso";
    }
    program.GraderSpeed = "80";
    program.FeedSpeed = "200";
    program.FacetLimit = "50";
    program.MinimumLimit = "50";
    program.BandShift = "50";
    for (auto& colourClass : program.ClassColour) {
        colourClass = {"0", "30", "0", "360", "0", "100"};
    }
    return program;
}

// Members are built in declaration order. The folder comes before the store that lives inside it,
// and ports, store, held and config all come before the editor and the context that use them.
class NewProgramDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Open relies on the views registered here to turn a NewProgramModel into a dialog, so
        // registration must come before any Open.
        RegisterProgramViews(ui.Views());
        ui.AttachGate(&view_tests::TestGate());
    }

    // The editor as the settings make it; a test changes config first when it needs to.
    NewProgramModel& Editor()
    {
        // Built once and then reused, so the dialog, Context() and the test's own Editor() calls
        // all see the same model and its page, title and texts.
        if (!editor) {
            editor = std::make_unique<NewProgramModel>(store, held, config);
        }
        return *editor;
    }
    std::unique_ptr<QDialog> Open()
    {
        // With no parent the dialog is a top-level window, owned and destroyed by the returned
        // pointer.
        return ui.Views().Create(Editor(), view_tests::TestGate(), nullptr);
    }
    // One NoPorts object is passed for all three interfaces the context takes.
    ProgramContext Context() { return {ui, store, Editor(), 9999, 9999, {ports, ports, ports}}; }

    // Nothing around the editor: no note uses a program, nothing is loaded in the unit.
    class NoPorts : public ProgramUsage, public ProgramSends, public ProgramDisplay {
    public:
        bool NoteUsesProgram(int) const override { return false; }
        void ProgramChanged(int, bool, bool) override {}
        void ColourLimitsConfirmed(const ColourLimitValues&) override {}
        void FeedPositionChanged(int) override {}
        void SendSpeeds(std::string_view) override {}
        void WeightUnitChanged() override {}
    };
    NoPorts ports;

    TempFolder folder;
    // The file path is built inside the temporary folder. Because the folder is declared first, it
    // exists before the store is made and outlives it.
    ProgramStore store{folder / "programmi.lm3"};
    GradingProgram held;
    MachineConfig config;
    std::unique_ptr<NewProgramModel> editor;
    QtUi ui;
};

// A default MachineConfig leaves colour off. The test expects one visible page out of six, calibre
// rows up to 12 enabled and rows 13 to 15 disabled.
TEST_F(NewProgramDialogTest, WithoutColourOnlyTheBasePageShowsWithTenExitsAndRowsThirteenOnOff)
{
    const std::unique_ptr<QDialog> dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Nuovo programma");
    EXPECT_EQ(ShownTabs(*dialog), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(Find<QTabWidget>(*dialog, "Pagine").tabText(0), "P/U classe base");
    EXPECT_EQ(Find<QTabWidget>(*dialog, "Pagine").currentIndex(), 0);

    EXPECT_EQ(Entry(*dialog, "NomeProgramma").maxLength(), 16);
    EXPECT_EQ(TextOf(*dialog, "NomeClasse"), "Classe Base");
    EXPECT_EQ(TextOf(*dialog, "PesoCalMax3"), "000");
    // Four characters with the default weight multiplier; the rounding test expects five once
    // WeightMultiplier is 5.
    EXPECT_EQ(Entry(*dialog, "PesoCalMax3").maxLength(), 4);
    for (const char* column : {"Uscita7a", "Uscita7e", "Uscita7l", "uscita1i"}) {
        // isVisibleTo is used because the dialog is never shown, and plain isVisible is false for
        // every child of a window that is not shown.
        EXPECT_TRUE(Entry(*dialog, column).isVisibleTo(dialog.get())) << column;
        EXPECT_EQ(TextOf(*dialog, column), "00") << column;
    }
    for (const char* unused : {"NomeCal13", "PesoCalMin14", "PesoCalMax15", "Uscita13l"}) {
        EXPECT_FALSE(Entry(*dialog, unused).isEnabled()) << unused;
    }
    EXPECT_TRUE(Entry(*dialog, "PesoCalMax12").isEnabled());
    EXPECT_FALSE(Find<QScrollBar>(*dialog, "ScrollBar1").isVisibleTo(dialog.get()));
    EXPECT_EQ(Find<QPushButton>(*dialog, "Salva").text(), "Salva");
    EXPECT_EQ(Find<QComboBox>(*dialog, "Peso14").count(), 3);
}

TEST_F(NewProgramDialogTest, WithColourEveryPageButConfezioneShowsAndTheFirstOpens)
{
    config.ColourEnabled = true;
    config.SpeedControlsShown = true;
    // The page chosen before opening is not kept: the dialog is expected to open on page 0 and to
    // reset the model's CurrentPage to 0 as well.
    ASSERT_TRUE(Editor().SelectPage(kColourPage));  // where the last session left it
    Editor().SetTitle("Modifica programma N. 3");
    const std::unique_ptr<QDialog> dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Modifica programma N. 3");
    EXPECT_EQ(ShownTabs(*dialog), (std::vector<bool>{true, true, true, true, false, true}));
    auto& pages = Find<QTabWidget>(*dialog, "Pagine");
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(Editor().CurrentPage(), 0);
    EXPECT_EQ(pages.tabText(kColourPage), "Colore Classi");

    EXPECT_FALSE(Entry(*dialog, "Uscita7e").isVisibleTo(dialog.get()));
    EXPECT_TRUE(Entry(*dialog, "C3_Uscita3d").isEnabled());
    EXPECT_EQ(TextOf(*dialog, "Min_col_surf1"), "0");
    EXPECT_EQ(TextOf(*dialog, "max_col_base4"), "100");
    EXPECT_EQ(TextOf(*dialog, "Lim_surface"), "50");
    EXPECT_EQ(Find<QLabel>(*dialog, "SpeedCal").text(), "10,0 tz/S");

    // A change of page hands the base class's calibre names to the "Confezione" captions.
    QTest::keyClicks(&Entry(*dialog, "NomeCal1"), "MINI");
    // Typing a calibre name alone copies nothing; the caption is still empty until the page
    // changes.
    EXPECT_EQ(Find<QLabel>(*dialog, "NomeCalb1").text(), "");
    pages.setCurrentIndex(kColourPage);
    EXPECT_EQ(Editor().CurrentPage(), kColourPage);
    EXPECT_EQ(Find<QLabel>(*dialog, "NomeCalb1").text(), "MINI");

    auto& feed = Find<QScrollBar>(*dialog, "ScrollBar2");
    EXPECT_TRUE(feed.isVisibleTo(dialog.get()));
    // The feed bar starts at 255. Setting it to 51, one fifth of that, is expected to store 51 in
    // the model and show "20,0%", with a comma as the decimal separator.
    EXPECT_EQ(feed.value(), 255);
    feed.setValue(51);
    EXPECT_EQ(Editor().FeedSpeed().Position, 51);
    EXPECT_EQ(Find<QLabel>(*dialog, "SpeedAlim").text(), "20,0%");
}

TEST_F(NewProgramDialogTest, TypingRunsTheFieldRulesAndTheNeighbourFollows)
{
    const std::unique_ptr<QDialog> dialog = Open();

    // A raised upper weight is copied at once into the next row's lower weight, both in the field
    // and in the model text.
    TypeOver(Entry(*dialog, "PesoCalMax3"), "120");
    EXPECT_EQ(TextOf(*dialog, "PesoCalMax3"), "120");
    EXPECT_EQ(TextOf(*dialog, "PesoCalMin4"), "120");
    EXPECT_EQ(Editor().Text("PesoCalMin4"), "120");

    // A single digit replacing the whole field stands for hundreds.
    QLineEdit& lower = Entry(*dialog, "PesoCalMin6");
    lower.selectAll();
    QTest::keyClicks(&lower, "7");
    EXPECT_EQ(TextOf(*dialog, "PesoCalMin6"), "700");
    // The caret stays after the typed digit, so further typing goes on over the "00" that followed
    // it.
    EXPECT_EQ(lower.cursorPosition(), 1);
    // The rule also runs upward: a lower weight is copied back into the previous row's upper
    // weight.
    EXPECT_EQ(TextOf(*dialog, "PesoCalMax5"), "700");

    QTest::keyClicks(&Entry(*dialog, "NomeCal2"), "ABCDEFGH");
    // Calibre names keep six characters; the last two typed keys are dropped.
    EXPECT_EQ(TextOf(*dialog, "NomeCal2"), "ABCDEF");
    TypeOver(Entry(*dialog, "Uscita7e"), "7");
    // One digit typed at the start of "00" overwrites only the first character, giving "70", not a
    // padded "07".
    EXPECT_EQ(TextOf(*dialog, "Uscita7e"), "70");
    EXPECT_EQ(Editor().Text("Uscita7e"), "70");
}

TEST_F(NewProgramDialogTest, LeavingAWeightRoundsItToTheMultiplierAndTheNeighbourFollows)
{
    config.WeightMultiplier = 5;
    const std::unique_ptr<QDialog> dialog = Open();
    QLineEdit& upper = Entry(*dialog, "PesoCalMax3");
    EXPECT_EQ(upper.maxLength(), 5);
    // While typing, the unrounded "1237" already reaches the neighbour.
    TypeOver(upper, "1237");
    EXPECT_EQ(TextOf(*dialog, "PesoCalMin4"), "1237");
    QTest::keyClick(&upper, Qt::Key_Return);
    // Rounding happens only when the field is left with Return. 1237 becomes 1235, a multiple of
    // 5, and the neighbour follows.
    EXPECT_EQ(TextOf(*dialog, "PesoCalMax3"), "1235");
    EXPECT_EQ(TextOf(*dialog, "PesoCalMin4"), "1235");
    EXPECT_NE(dialog->result(), QDialog::Accepted);  // Enter in a field does not save
}

TEST_F(NewProgramDialogTest, SalvaStoresTheNewProgramAndClosingStoresNothing)
{
    // One context serves all three runs of the menu command. The store therefore fills up across
    // them: program 1, then nothing, then program 2.
    ProgramContext context = Context();
    WhenOpen([](QWidget& open) {
        // The empty store gives the new program number 1, and the title is expected to name it.
        EXPECT_EQ(open.windowTitle(), "Modifica programma N. 1");
        QTest::keyClicks(&Entry(open, "NomeProgramma"), "PESCHE");
        TypeOver(Entry(open, "PesoCalMax3"), "120");
        TypeOver(Entry(open, "Uscita7e"), "03");
        Find<QPushButton>(open, "Salva").click();
    });
    MenuNewProgram(context);
    GradingProgram stored;
    ASSERT_TRUE(store.LoadProgram(1, stored));
    EXPECT_EQ(stored.Name, "PESCHE");
    // PesoCalMax3 is the base class's limit index 3, and Uscita7e is row 7, stored at index 6.
    EXPECT_EQ(stored.Limit[0][3], "120");
    EXPECT_EQ(stored.Grades[1][6].Exits[0], "03");  // column e is class 1's first exit

    // Closing with changes asks first; Yes lets them go.
    {
        // The answerer replies Yes to the close question; Seen() lists the message boxes that
        // appeared, so its size counts the questions asked.
        const view_tests::MessageBoxAnswerer answerer(QMessageBox::Yes);
        WhenOpen([](QWidget& open) { QTest::keyClicks(&Entry(open, "NomeProgramma"), "PERE"); });
        MenuNewProgram(context);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].Text, QStringLiteral("Uscire senza salvare le modifiche?"));
    }
    // The discarded run stored nothing, so number 2 is still the first free one.
    EXPECT_EQ(store.FirstFreeProgramNumber(), 2);

    // No keeps the editor open with what was typed; without changes Esc asks nothing.
    {
        const view_tests::MessageBoxAnswerer answerer(QMessageBox::No);
        WhenOpen([](QWidget& open) {
            QTest::keyClicks(&Entry(open, "NomeProgramma"), "PERE");
            QLineEdit& weight = Entry(open, "PesoCalMax3");
            EXPECT_TRUE(view_tests::TabInto(weight));
            // TabInto gives the field focus with its whole text selected. The single "9" then
            // replaces it and counts as hundreds, as in the typing test.
            QTest::keyClicks(&weight, "9");  // the focused field's value is replaced
            QTest::keyClick(&open, Qt::Key_Escape);
            EXPECT_TRUE(open.isVisible());
            EXPECT_EQ(TextOf(open, "PesoCalMax3"), "900");
            // Saving after the refused close stores the edit as program 2 without a second
            // question.
            Find<QPushButton>(open, "Salva").click();
        });
        MenuNewProgram(context);
        EXPECT_EQ(answerer.Seen().size(), 1u);
        WhenOpen([](QWidget& open) {
            // No change was made in this run, so Esc closes directly; the count of questions
            // staying at 1 proves no box appeared.
            QTest::keyClick(&open, Qt::Key_Escape);
            EXPECT_FALSE(open.isVisible());
        });
        MenuNewProgram(context);
        EXPECT_EQ(answerer.Seen().size(), 1u);
    }
    // Programs 1 and 2 are now stored, so 3 is free.
    EXPECT_EQ(store.FirstFreeProgramNumber(), 3);
}

// Fifteen rows of ten exits fit a 1280 x 800 screen. With ORTAVEL_SCREENSHOTS naming a folder,
// the editor holding a sample program is saved there as a picture for the documentation.
TEST_F(NewProgramDialogTest, TheEditorFitsASmallScreen)
{
    config.SpeedControlsShown = true;
    GradingProgram sample = SampleProgram();
    store.SaveProgram(1, sample, false);
    // The program is loaded before Open, so the dialog is built already showing its values.
    ASSERT_TRUE(Editor().LoadProgramIntoEditor(1));
    Editor().SetTitle("Modifica programma N. 1");
    const std::unique_ptr<QDialog> dialog = Open();
    // The minimum size hint is the smallest size the layout allows, so staying within the screen
    // in both directions means nothing has to be cut off.
    EXPECT_LE(dialog->minimumSizeHint().width(), kSmallScreen.width());
    EXPECT_LE(dialog->minimumSizeHint().height(), kSmallScreen.height());
    EXPECT_EQ(TextOf(*dialog, "PesoCalMin12"), "310");
    EXPECT_EQ(TextOf(*dialog, "Uscita12a"), "12");

    dialog->resize(kSmallScreen);
    // The dialog is resized and shown before grab, so the layout takes the screen size and the
    // picture matches it exactly.
    dialog->show();
    const QPixmap picture = dialog->grab();
    EXPECT_EQ(picture.size(), kSmallScreen);
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    // With the variable unset or empty, nothing is written.
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(pictures).filePath(QStringLiteral("editor_programma.png"))));
    }
    dialog->close();
}

}  // namespace
}  // namespace ortavel
