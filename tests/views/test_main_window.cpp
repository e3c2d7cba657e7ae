/*
 * Drives the windowed program's main window TMain over a temporary working folder. The fixture
 * builds QtUi, Workstation, TMain and LoopDriver in declaration order and attaches the window,
 * gate and driver to the UI; StartUp then shows the window and runs FormShow through the gate. The
 * tests check the menus against their specs and the model, the status bar panels, fitting the
 * screen, the start-up box, and that the teardown writes "Stop Lm3" once. Further cases cover the
 * close box's question, the customer logos, and RunWindowedProgram's exit codes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringList>
#include <array>
#include <string>
#include <utility>

#include "base/text.h"
#include "operator/ui/qt_text.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/ui/windowed_program.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using view_tests::MessageBoxAnswerer;
using view_tests::Occurrences;
using view_tests::RunEventLoopUntil;
using view_tests::WorkingFolder;

// The title expected both before and after start-up.
const QString kMainCaption = QString::fromUtf8("OV7 Calibratrice Peso/Colore + Rintracciabilità");

// The windowed program's object graph over a temporary working folder, built in the program's
// order.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        ui_.AttachMainWindow(&window_);
        ui_.AttachGate(&workstation_.Gate());
        ui_.AttachLoopDriver(&driver_);
    }

    void StartUp()
    {
        window_.show();
        workstation_.Gate().Run([this] { workstation_.FormShow(); });
    }

    QAction* Action(MenuItem item) const
    {
        return window_.findChild<QAction*>(ToQString(MenuItemSpecOf(item).ObjectName));
    }

    QLabel* Panel(int index) const
    {
        return window_.statusBar()->findChild<QLabel*>(QStringLiteral("Panel%1").arg(index));
    }

    QLabel* Logo(const char* frameName) const
    {
        auto* frame = window_.findChild<QWidget*>(QString::fromLatin1(frameName));
        return frame != nullptr ? frame->findChild<QLabel*>(QStringLiteral("Logo")) : nullptr;
    }

    std::string Log() const { return folder_.Read("lm3.log"); }

    WorkingFolder folder_;
    // Declared before the workstation, so it answers boxes raised during start-up, such as the
    // missing temporary lot.
    MessageBoxAnswerer answerer_;
    QtUi ui_;
    Workstation workstation_{ui_, folder_.Setup()};
    TMain window_{workstation_};
    LoopDriver driver_{workstation_};
};

TEST_F(MainWindowTest, EveryMenuItemHasItsCaptionNameAndPlace)
{
    for (const MenuItemSpec& entry : MainMenuItems()) {
        SCOPED_TRACE(entry.ObjectName);
        const QString name = ToQString(entry.ObjectName);
        const QList<QAction*> found = window_.findChildren<QAction*>(name);
        // Each spec's object name must belong to exactly one action.
        ASSERT_EQ(found.size(), 1);
        QAction* action = found.front();
        EXPECT_EQ(action->text(), ToQString(entry.Caption));

        // Top-level entries belong to the menu bar; the others belong to their parent's QMenu.
        const QList<QAction*> siblings =
            entry.Parent
                ? window_.findChild<QMenu*>(ToQString(MenuItemSpecOf(*entry.Parent).ObjectName))
                      ->actions()
                : window_.menuBar()->actions();
        EXPECT_TRUE(siblings.contains(action));
        // Entries with children are submenus whose menu action is this same action.
        if (HasChildren(entry.Item)) {
            auto* menu = window_.findChild<QMenu*>(name);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->menuAction(), action);
        }
    }
}

TEST_F(MainWindowTest, MenuBarAndServiceSubmenusInDisplayOrder)
{
    const auto texts = [](const QList<QAction*>& actions) {
        QStringList result;
        for (const QAction* action : actions) {
            result.append(action->text());
        }
        return result;
    };
    EXPECT_EQ(
        texts(window_.menuBar()->actions()),
        QStringList({"&Programmi", "&Bolle", "&Lavorazione", "&Servizio", "&Aiuto", "&Fine"}));
    EXPECT_EQ(
        texts(window_.findChild<QMenu*>("Servizio1")->actions()),
        QStringList({"&Assistenza Peso", "Assistenza &Colore", "&Installazione", "&Eventi",
                     "A&llarmi", "&Utenti", "Acce&di", "Esci ute&nte", "Assistenza &remota"}));
}

TEST_F(MainWindowTest, MenuEnabledStatesFollowTheModelAfterStartUp)
{
    StartUp();
    for (const MenuItemSpec& entry : MainMenuItems()) {
        SCOPED_TRACE(entry.ObjectName);
        EXPECT_EQ(Action(entry.Item)->isEnabled(),
                  workstation_.MainWindow().Menu.Enabled(entry.Item));
    }
    for (const char* path :
         {"&Bolle/&Opzioni Archivio", "&Servizio/&Assistenza Peso/Co&ntrollo Remoto"}) {
        SCOPED_TRACE(path);
        const auto item = FindMenuItem(path);
        ASSERT_TRUE(item);
        EXPECT_FALSE(Action(*item)->isEnabled());
    }
}

TEST_F(MainWindowTest, CaptionIsShownBeforeAndAfterStartUp)
{
    EXPECT_EQ(window_.windowTitle(), kMainCaption);
    StartUp();
    EXPECT_EQ(window_.windowTitle(), kMainCaption);
}

TEST_F(MainWindowTest, StatusBarHasFivePanelsOfTheirWidths)
{
    window_.show();
    // The speed and the unit's state are read from the machine: their panels grow with the
    // window, at least as wide as the others' fixed widths.
    constexpr std::array<int, kStatusPanelCount> widths{210, 80, 270, 105, 110};
    // The five panels, then the texts at their right, the note of a command waiting for the
    // unit among them, hidden until one does.
    const auto labels = window_.statusBar()->findChildren<QLabel*>();
    // Five panels plus four other labels, among them the hidden CommandWaiting note.
    ASSERT_EQ(labels.size(), kStatusPanelCount + 4);
    const auto* note = window_.statusBar()->findChild<QLabel*>(QStringLiteral("CommandWaiting"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    for (int index = 0; index < kStatusPanelCount; ++index) {
        SCOPED_TRACE(index);
        ASSERT_NE(Panel(index), nullptr);
        // Panels 1 and 3 stretch with the window, so only their minimum width is checked.
        if (index == 1 || index == 3) {
            EXPECT_GE(Panel(index)->width(), widths[static_cast<std::size_t>(index)]);
        } else {
            EXPECT_EQ(Panel(index)->width(), widths[static_cast<std::size_t>(index)]);
        }
        const Qt::Alignment horizontal = Panel(index)->alignment() & Qt::AlignHorizontal_Mask;
        // Panel 2 is right-aligned and every other panel left-aligned.
        EXPECT_EQ(horizontal, index == 2 ? Qt::AlignRight : Qt::AlignLeft);
    }
    // Each panel's longest text shows whole, at the small size and at a large one.
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        window_.resize(size);
        for (const auto& [index, texts] :
             {std::pair<int, QStringList>{1, {"88,8 tz/s"}},
              {3, {"(0) On ", "(1)STBY", "(2)Enc.", "(3)Tara", "(4)Lav.", "off"}},
              {4, {"(C)updating.."}}}) {
            QLabel* panel = Panel(index);
            for (const QString& text : texts) {
                SCOPED_TRACE(text.toStdString());
                // Measured in the panel's own font against its content width.
                EXPECT_LE(panel->fontMetrics().horizontalAdvance(text),
                          panel->contentsRect().width());
            }
        }
    }
    // The unit-state panel uses a larger font than panel 0.
    EXPECT_GT(Panel(3)->font().pixelSize(), Panel(0)->fontInfo().pixelSize());
}

TEST_F(MainWindowTest, OpensNoLargerThanTheAvailableScreen)
{
    window_.ShowFittingScreen();
    const QRect available = window_.screen()->availableGeometry();
    EXPECT_LE(window_.width(), available.width());
    EXPECT_LE(window_.height(), available.height());
    EXPECT_TRUE(window_.statusBar()->isVisible());
    // Where no window manager maximises it, the window keeps the size it was given.
    EXPECT_LE(window_.normalGeometry().width(), available.width());
    EXPECT_LE(window_.normalGeometry().height(), available.height());
    // Nothing keeps it from fitting the smallest panel of the machine.
    EXPECT_LE(window_.minimumSizeHint().width(), 1024);
    EXPECT_LE(window_.minimumSizeHint().height(), 768);
}

TEST_F(MainWindowTest, SetPanelReachesThePanelWithItsAlignment)
{
    struct Case {
        int Index;
        PanelAlignment Alignment;
        Qt::Alignment Expected;
    };
    for (const Case& testCase : {Case{0, PanelAlignment::Centre, Qt::AlignHCenter},
                                 Case{2, PanelAlignment::Left, Qt::AlignLeft},
                                 Case{4, PanelAlignment::Right, Qt::AlignRight}}) {
        SCOPED_TRACE(testCase.Index);
        // The "_cp" literal is expected to reach the panel as "Qualità è", with its accented
        // letters intact.
        ui_.SetPanel(testCase.Index, "Qualità è"_cp, testCase.Alignment);
        EXPECT_EQ(Panel(testCase.Index)->text(), QString::fromUtf8("Qualità è"));
        EXPECT_EQ(Panel(testCase.Index)->alignment() & Qt::AlignHorizontal_Mask, testCase.Expected);
    }
}

TEST_F(MainWindowTest, StartUpShowsTheUnitOffAndTheFirstFrame)
{
    StartUp();
    // The unit shows "off" right after start-up.
    EXPECT_EQ(Panel(3)->text(), "off");
    auto* frames = window_.findChild<QStackedWidget*>("Frames");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->currentWidget()->objectName(), "Frame1");
    // The only box of a first start: there is no lot to resume.
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].Text, "Bolla temporanea non presente!");
}

TEST_F(MainWindowTest, FineEntryReachesTheWorkstationAndClosesTheWindow)
{
    StartUp();
    ASSERT_TRUE(window_.isVisible());
    // Fine hides the window, writes "Stop Lm3" to the log once, and leaves "9999" in ov7.tmp.
    Action(MenuItem::FineFine)->trigger();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3\r\n"), 1);
    EXPECT_NE(folder_.Read("ov7.tmp").find("9999"), std::string::npos);
}

TEST_F(MainWindowTest, TeardownRunsOnceHoweverOftenTheWindowIsClosed)
{
    StartUp();
    window_.close();
    // A second close, through the UI, must not repeat the teardown.
    ui_.CloseMainWindow();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3\r\n"), 1);
}

// The close box asks; Yes ends as "&Fine" does (the lot's files rewritten), No with the
// teardown alone. Either way the window closes and the teardown runs once.
TEST(MainWindowCloseBoxTest, AsksWhetherToEndWithFine)
{
    // Each answer runs on a fresh folder, workstation and window.
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        WorkingFolder folder;
        QtUi ui;
        Workstation workstation(ui, folder.Setup());
        TMain window(workstation);
        ui.AttachMainWindow(&window);
        ui.AttachGate(&workstation.Gate());
        {
            // Scoped, so it answers only the start-up box and is gone before the close question.
            const MessageBoxAnswerer startUp;
            window.show();
            workstation.Gate().Run([&] { workstation.FormShow(); });
        }
        const MessageBoxAnswerer answerer(answer);
        window.close();
        EXPECT_TRUE(window.isVisible());  // until the question is answered
        RunEventLoopUntil([&window] { return !window.isVisible(); }, view_tests::kViewPatience,
                          "the window closed");
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_EQ(answerer.Seen()[0].Text,
                  "Chiudere con Fine? (il lotto in corso viene conservato)");
        EXPECT_EQ(Occurrences(folder.Read("lm3.log"), "Stop Lm3\r\n"), 1);
        // "9999" appears in ov7.tmp only after Yes.
        EXPECT_EQ(folder.Read("ov7.tmp").find("9999") != std::string::npos,
                  answer == QMessageBox::Yes);
    }
}

TEST_F(MainWindowTest, TerminateEndsTheLoopWithoutTheTeardown)
{
    StartUp();
    ui_.Terminate();
    QEventLoop loop;
    // The timeout would exit with 1 after five seconds; Terminate is expected to end the loop with
    // 0.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);  // ended by Terminate, not by the timeout
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(Occurrences(Log(), "Stop Lm3"), 0);
}

// Ends a program that should have ended by itself, so a fault fails the test instead of
// blocking the run.
class HangGuard {
public:
    HangGuard()
    {
        timer_.setSingleShot(true);
        // Exits the application's loop with 99 after ten seconds, so a hung program returns an
        // unexpected code.
        timer_.callOnTimeout([] { QCoreApplication::exit(99); });
        timer_.start(10000);
    }

private:
    QTimer timer_;
};

// The logo files are read at start-up; each case starts from a fresh folder.
class MainWindowLogoTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MainWindowLogoTest, BothFramesShowTheCustomerPicture)
{
    const std::string file = GetParam();
    WorkingFolder folder;
    const QSize size(64, 40);
    // An empty parameter writes no file, to get the built-in mark.
    if (!file.empty()) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A 64x40 red image, saved in the format its extension names.
        ASSERT_TRUE(picture.save(QString::fromStdString((folder.Path() / file).string())));
    }
    MessageBoxAnswerer answerer;
    QtUi ui;
    Workstation workstation(ui, folder.Setup());
    TMain window(workstation);
    ui.AttachMainWindow(&window);
    ui.AttachGate(&workstation.Gate());
    workstation.Gate().Run([&] { workstation.FormShow(); });

    for (const char* frameName : {"Frame1", "Frame2"}) {
        SCOPED_TRACE(frameName);
        auto* frame = window.findChild<QWidget*>(frameName);
        ASSERT_NE(frame, nullptr);
        auto* logo = frame->findChild<QLabel*>("Logo");
        ASSERT_NE(logo, nullptr);
        const QImage shown = logo->pixmap().toImage();
        if (file.empty()) {
            EXPECT_EQ(shown.size(), QSize(240, 96));  // the built-in mark
        } else {
            EXPECT_EQ(shown.size(), size);
            // The centre pixel must be clearly red.
            EXPECT_GT(qRed(shown.pixel(32, 20)), 200);
            EXPECT_LT(qGreen(shown.pixel(32, 20)), 60);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MainWindowLogoTest,
                         ::testing::Values("customer.jpg", "customer.bmp", ""));

TEST(WindowedProgramTest, AStartRefusedByAnotherWorkstationWithoutAWindowWritesNothing)
{
    WorkingFolder folder;
    SingleInstanceLock otherWorkstation;
    // Another lock holds the lock file before the program starts.
    ASSERT_TRUE(otherWorkstation.TryAcquire(folder.Setup().LockFile));
    MessageBoxAnswerer answerer;
    const HangGuard guard;

    // The refused start returns 1 and creates no lm3.log.
    EXPECT_EQ(RunWindowedProgram(folder.Setup()), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "lm3.log"));
}

TEST(WindowedProgramTest, FineEntryEndsTheProgramThroughTheTeardown)
{
    WorkingFolder folder;
    MessageBoxAnswerer answerer;
    const HangGuard guard;
    QTimer chooseFine;
    // Every 200 ms, triggers Fine on any visible TMain that has a title.
    chooseFine.callOnTimeout([] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TMain*>(widget);
            if (window != nullptr && window->isVisible() && !window->windowTitle().isEmpty()) {
                window
                    ->findChild<QAction*>(ToQString(MenuItemSpecOf(MenuItem::FineFine).ObjectName))
                    ->trigger();
            }
        }
    });
    chooseFine.start(200);

    // Ending through Fine returns 0 and writes "Stop Lm3" once.
    EXPECT_EQ(RunWindowedProgram(folder.Setup()), 0);
    EXPECT_EQ(Occurrences(folder.Read("lm3.log"), "Stop Lm3\r\n"), 1);
}

}  // namespace
}  // namespace ortavel
