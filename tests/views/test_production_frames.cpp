/*
 * Checks the two production frames, TFrame1 for accounting and TFrame2 for work. The first two
 * tests build the frames on their own and check that every expected child exists under its object
 * name and that Refresh copies each model field into its label, tab bar or scroll bar.
 * InstalledFramesTest builds a two-page QStackedWidget, lets InstallProductionFrames put the
 * frames into those pages, and ties them to a ProductionDisplay made from a scripted UI, config,
 * supervision state, main window model, editor, store and totals. Its tests check where the frames
 * sit, that the two headings line up across both frames, and that clicks, scroll moves and tab
 * changes reach the display and the main window model.
 */
#include "supervision/ui/production_frames.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <string>
#include <vector>

#include "archive/program_store.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "operator/entry_gate.h"
#include "operator/ui/qt_text.h"
#include "programs/new_program_model.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;

QString Text(const QWidget& frame, const char* component)
{
    const auto* label = frame.findChild<QLabel*>(QString::fromLatin1(component));
    // A missing label yields "<missing>", so the comparison fails and shows it instead of
    // dereferencing null.
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
}

TEST(ProductionFramesTest, EveryComponentIsANamedWidget)
{
    // Default widest texts are enough here, since these tests check only names and contents, not
    // sizes.
    const TFrame1 accounting{WidestFieldTexts{}};
    const TFrame2 work{WidestFieldTexts{}};
    EXPECT_EQ(accounting.objectName(), "TFrame1");
    EXPECT_EQ(work.objectName(), "TFrame2");
    for (const QWidget* frame :
         {static_cast<const QWidget*>(&accounting), static_cast<const QWidget*>(&work)}) {
        // Names both frames must have; the accounting-only and work-only names follow below.
        for (const char* name : {"pcont", "plav", "BollaNum", "numtazza", "Label53", "Costo",
                                 "Production", "LavorPrec", "SpeedAlim", "NomeCal1", "NomeCal12",
                                 "PesoCal1", "PesoCal12", "TotP12", "Totale"}) {
            EXPECT_NE(frame->findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
        }
        EXPECT_NE(frame->findChild<QTabBar*>(QStringLiteral("TabControl1")), nullptr);
        EXPECT_NE(frame->findChild<QScrollBar*>(QStringLiteral("ScrollBar2")), nullptr);
    }
    for (const char* name : {"Label3", "TotC1", "TotC12", "Lavorato", "LavoratoP", "Pesato",
                             "PesatoP", "NonPesato", "NonPesatoP"}) {
        EXPECT_NE(accounting.findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const char* name : {"Uscite1", "Uscite12", "TotN1", "TotN30", "TotP30"}) {
        EXPECT_NE(work.findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
    }
    // This caption comes from the frame itself; no model field sets it.
    EXPECT_EQ(Text(accounting, "Label53"), "Blocco Alimentazione");
}

TEST(ProductionFramesTest, RefreshShowsTheModel)
{
    AccountingFrameModel accounting;
    accounting.Label3 = "Kg / Calibro";
    accounting.NomeCal[11] = "GROSSI";
    accounting.PesoCal[0] = "150-200";
    // Leading spaces are expected to survive, because labels show the model strings exactly as
    // given.
    accounting.TotC[0] = "  12,3";
    accounting.TotP[0] = "12,34";
    accounting.NonPesatoP = "0,00";
    accounting.BollaNum = "   3";
    accounting.Label53Visible = true;
    accounting.ProductionVisible = false;
    accounting.TabControl1.Names = {"BASE", "ROSSE", "GIALLE", "VERDI"};
    accounting.TabControl1.Visible = true;
    accounting.TabControl1.Selected = 2;
    accounting.ScrollBar2 = 128;
    accounting.SpeedAlim = "50,2%";
    accounting.SpeedControlsVisible = true;
    TFrame1 frame1{WidestFieldTexts{}};
    frame1.Refresh(accounting);
    EXPECT_EQ(Text(frame1, "pcont"), QString::fromUtf8("Contabilità"));
    EXPECT_EQ(Text(frame1, "plav"), "Lavorazione");
    EXPECT_EQ(Text(frame1, "Label3"), "Kg / Calibro");
    EXPECT_EQ(Text(frame1, "NomeCal12"), "GROSSI");
    EXPECT_EQ(Text(frame1, "PesoCal1"), "150-200");
    EXPECT_EQ(Text(frame1, "TotC1"), "  12,3");
    EXPECT_EQ(Text(frame1, "TotP1"), "12,34");
    EXPECT_EQ(Text(frame1, "NonPesatoP"), "0,00");
    EXPECT_EQ(Text(frame1, "BollaNum"), "   3");
    // isHidden is used instead of isVisible because the frame is never shown; the flags map
    // directly onto hidden or not.
    EXPECT_FALSE(frame1.findChild<QLabel*>(QStringLiteral("Label53"))->isHidden());
    EXPECT_TRUE(frame1.findChild<QLabel*>(QStringLiteral("Production"))->isHidden());
    const auto* tabs = frame1.findChild<QTabBar*>(QStringLiteral("TabControl1"));
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_EQ(tabs->tabText(3), "VERDI");
    // Names and the selected index go to the tab bar as they are: Selected 2 becomes current index
    // 2.
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(frame1.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->value(), 128);
    EXPECT_EQ(Text(frame1, "SpeedAlim"), "50,2%");

    WorkFrameModel work;
    work.Uscite[0] = "01 03";
    // Model arrays start at 0 while component names start at 1, so index 29 shows in TotN30 and
    // TotP30.
    work.TotN[29] = "     175";
    work.TotP[29] = "87,50";
    work.Totale = "      200";
    TFrame2 frame2{WidestFieldTexts{}};
    frame2.Refresh(work);
    EXPECT_EQ(Text(frame2, "Uscite1"), "01 03");
    EXPECT_EQ(Text(frame2, "TotN30"), "     175");
    EXPECT_EQ(Text(frame2, "TotP30"), "87,50");
    EXPECT_EQ(Text(frame2, "Totale"), "      200");
    // The work model sets no visibility flags, and with their defaults the test expects Label53,
    // the tab bar and the scroll bar all hidden.
    EXPECT_TRUE(frame2.findChild<QLabel*>(QStringLiteral("Label53"))->isHidden());
    EXPECT_TRUE(frame2.findChild<QTabBar*>(QStringLiteral("TabControl1"))->isHidden());
    EXPECT_TRUE(frame2.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->isHidden());
}

// The main window's two pages as TMain builds them, with the display behind the frames.
class InstalledFramesTest : public ::testing::Test {
protected:
    InstalledFramesTest()
    {
        // Set before InstallProductionFrames and before any Refresh in the tests.
        config.ColourEnabled = true;
        config.SpeedControlsShown = true;
        for (const char* name : {"Frame1", "Frame2"}) {
            // Each page already holds a grid layout with one label at column 1 when the frames are
            // installed.
            auto* page = new QWidget;
            page->setObjectName(QString::fromLatin1(name));
            auto* layout = new QGridLayout(page);
            layout->addWidget(new QLabel, 0, 1);
            pages.addWidget(page);
        }
        display.ClearProduction();
        frames = InstallProductionFrames(pages, display, gate);
    }

    template <typename Widget>
    Widget* On(const QWidget* frame, const char* name)
    {
        return frame->findChild<Widget*>(QString::fromLatin1(name));
    }

    // Declaration order is construction order: folder before store, store and config before
    // editor, and every part the display takes before the display; frames come last.
    testing::TempFolder folder;
    testing::ScriptedUi ui;
    EntryGate gate{ui};
    MachineConfig config;
    SupervisionState state;
    MainWindowModel mainWindow;
    GradingProgram held;
    ProgramStore store{folder / "programmi.lm3"};
    NewProgramModel editor{store, held, config};
    ProductionTotals totals;
    ProductionDisplay display{ui, config, state, mainWindow, editor, store, totals};
    QStackedWidget pages;
    ProductionFrames frames;
};

TEST_F(InstalledFramesTest, FramesSitInTheirPages)
{
    EXPECT_EQ(frames.Accounting->parentWidget()->objectName(), "Frame1");
    EXPECT_EQ(frames.Work->parentWidget()->objectName(), "Frame2");
}

// Bold in its own frame, a link in the other: each heading keeps its place when the frames
// switch.
TEST_F(InstalledFramesTest, TheHeadingsStayInPlaceWhenTheFramesSwitch)
{
    pages.resize(1024, 700);
    pages.show();
    // One refresh from the display fills both frames before anything is measured.
    frames.Refresh(display);
    const auto places = [this](const QWidget* frame) {
        // Where each heading starts, and how large its letters are.
        std::vector<std::pair<QPoint, int>> found;
        for (const char* heading : {"pcont", "plav"}) {
            const QLabel* label = On<QLabel>(frame, heading);
            // pixelSize is -1 for a font set in points. Both frames are measured the same way, so
            // the comparison still holds.
            found.emplace_back(label->mapTo(frame, QPoint(0, 0)), label->font().pixelSize());
        }
        return found;
    };
    const auto showPage = [this](int index) {
        pages.setCurrentIndex(index);
        // Three rounds of event processing let the page switch, and the layouts it triggers,
        // finish before anything is measured.
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
        }
    };
    // Each page is shown once before measuring, so both frames have been laid out at the stacked
    // widget's size.
    showPage(1);
    showPage(0);
    const auto accounting = places(frames.Accounting);
    showPage(1);
    EXPECT_EQ(places(frames.Work), accounting);
}

TEST_F(InstalledFramesTest, OperatorActionsReachTheDisplay)
{
    state.Unit.FollowWorkProgram(5);
    QTest::mouseClick(On<QLabel>(frames.Accounting, "plav"), Qt::LeftButton);
    EXPECT_EQ(mainWindow.VisibleFrame, 2);
    // The work frame is expected to put the followed program number into the first status panel.
    EXPECT_EQ(ui.Panels[0], " 5 - ***************");
    // The frame's own heading does not switch.
    QTest::mouseClick(On<QLabel>(frames.Work, "plav"), Qt::LeftButton);
    EXPECT_EQ(mainWindow.VisibleFrame, 2);
    QTest::mouseClick(On<QLabel>(frames.Work, "pcont"), Qt::LeftButton);
    EXPECT_EQ(mainWindow.VisibleFrame, 1);

    On<QScrollBar>(frames.Work, "ScrollBar2")->setValue(51);
    // The bar moved on the work frame is expected to reach the accounting frame after a refresh:
    // 51 shows there too, with "20,0%".
    frames.Refresh(display);
    EXPECT_EQ(On<QScrollBar>(frames.Accounting, "ScrollBar2")->value(), 51);
    EXPECT_EQ(On<QLabel>(frames.Accounting, "SpeedAlim")->text(), "20,0%");

    On<QTabBar>(frames.Accounting, "TabControl1")->setCurrentIndex(3);
    // The tab choice on one frame changes only that frame's model; the work model keeps 0.
    EXPECT_EQ(display.Accounting().TabControl1.Selected, 3);
    EXPECT_EQ(display.Work().TabControl1.Selected, 0);
}

}  // namespace
}  // namespace ortavel
