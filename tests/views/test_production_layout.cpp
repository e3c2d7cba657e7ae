// The production frames as the operator sees them in the main window: at the smallest panel
// of the machine and at a large one, every field filled with the widest text its rule can write
// shows whole, and nothing moves from where the empty frames had it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "notes/production_measure.h"
#include "operator/ui/qt_text.h"
#include "programs/program_parameters.h"
#include "supervision/ui/production_frames.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using view_tests::WorkingFolder;

// Each panel size is one parameter of the layout test; the growth test uses both sizes directly.
const QSize kSmallPanel(1024, 768);
const QSize kLargePanel(1920, 1080);

// Everything the settings can show is shown, so the frame is at its fullest.
template <typename Model>
Model ShownEmpty()
{
    // Tab names and visibility flags are set while every figure stays empty. Label positions taken
    // from this model are the baseline that the filled models must not move.
    Model model;
    model.TabControl1.Names = {"CLASSE BASE", "PRIMA SCELTA", "SECONDA SCELTA", "SCARTO"};
    model.TabControl1.Visible = true;
    model.ProductionVisible = true;
    model.SpeedControlsVisible = true;
    return model;
}

template <typename Model>
void FillIndicators(Model& model, const WidestFieldTexts& widest)
{
    const MeasureTexts measure = WidestMeasureTexts();
    model.BollaNum = "8888";
    model.numtazza = "888";
    model.Label53Visible = true;
    model.Production = measure.Production;
    model.Costo = measure.Cost;
    // The maximum puts the feed bar at its far end.
    model.ScrollBar2 = kSpeedBarMaximum;
    model.SpeedAlim = widest.Speed;
}

AccountingFrameModel WidestAccounting(const WidestFieldTexts& widest, const std::string& unit)
{
    auto model = ShownEmpty<AccountingFrameModel>();
    FillIndicators(model, widest);
    model.Label2 = "Contabile";
    model.Label3 = unit;
    model.NomeCal.fill(widest.CalibreName);
    model.PesoCal.fill(widest.Range);
    model.TotC.fill(widest.Weight);
    model.TotP.fill(widest.Share);
    // On the accounting frame Totale is a weight, so it gets the widest weight text; the work
    // frame gives it the widest piece total instead.
    for (std::string* weight : {&model.Lavorato, &model.Pesato, &model.NonPesato, &model.Totale}) {
        *weight = widest.Weight;
    }
    for (std::string* share : {&model.LavoratoP, &model.PesatoP, &model.NonPesatoP}) {
        *share = widest.Share;
    }
    return model;
}

WorkFrameModel WidestWork(const WidestFieldTexts& widest)
{
    auto model = ShownEmpty<WorkFrameModel>();
    FillIndicators(model, widest);
    model.NomeCal.fill(widest.CalibreName);
    model.PesoCal.fill(widest.Range);
    model.Uscite.fill(widest.Exits);
    model.TotN.fill(widest.Pieces);
    model.TotP.fill(widest.Share);
    model.Totale = widest.TotalPieces;
    return model;
}

// Called with 0 and 1, so both captions the setting can produce are tried.
std::string UnitCaption(int totalsInGrams)
{
    MachineConfig config;
    config.TotalsInGrams = totalsInGrams;
    return CalibreWeightCaption(config);
}

void SettleLayouts()
{
    // Layout requests are posted events. Sending them and then processing the queue, for three
    // rounds, lets nested layouts that post further requests finish before positions are read.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// The windowed program's main window over a temporary working folder.
class ProductionLayoutTest : public ::testing::TestWithParam<QSize> {
protected:
    ProductionLayoutTest()
    {
        // Attached in the constructor body, after every member, including the workstation built
        // over the temporary folder, has been constructed.
        ui_.AttachMainWindow(&window_);
        ui_.AttachGate(&workstation_.Gate());
        ui_.AttachLoopDriver(&driver_);
    }

    void Show(const QSize& size)
    {
        window_.resize(size);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        // Laid out only after the window is exposed, so sizes come from the real window size.
        SettleLayouts();
    }

    // Shows the page of the frame, the frame drawing the model.
    template <typename Frame, typename Model>
    Frame* ShowFrame(int page, const Model& model)
    {
        auto* frames = window_.findChild<QStackedWidget*>(QStringLiteral("Frames"));
        frames->setCurrentIndex(page);
        // Page 0 holds TFrame1 and page 1 TFrame2; findChild takes the first widget of the frame
        // type on the shown page.
        auto* frame = frames->currentWidget()->findChild<Frame*>();
        frame->Refresh(model);
        SettleLayouts();
        return frame;
    }

    // Where every label of the frame sits in the window, by name or text.
    std::vector<std::string> Places(const QWidget& frame) const
    {
        std::vector<std::string> places;
        // The tree is the same between calls, so findChildren returns the labels in the same order
        // and the two vectors can be compared entry by entry. Any label that moves or changes size
        // changes its string.
        for (const QLabel* label : frame.findChildren<QLabel*>()) {
            const QPoint at = label->mapTo(&window_, QPoint(0, 0));
            places.push_back((label->objectName().isEmpty() ? label->text() : label->objectName())
                                 .toStdString() +
                             QStringLiteral(" %1,%2 %3x%4")
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(label->width())
                                 .arg(label->height())
                                 .toStdString());
        }
        return places;
    }

    // Each shown text whole inside its label, each label inside its frame, the frame and the
    // unit's state inside the window.
    void ExpectNothingClipped(const QWidget& frame) const
    {
        for (const QLabel* label : frame.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&window_)) {
                // A label hidden within the window is skipped for both checks.
                continue;
            }
            SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() +
                         "\"");
            EXPECT_TRUE(
                frame.rect().contains(QRect(label->mapTo(&frame, QPoint(0, 0)), label->size())));
            if (label->text().isEmpty()) {
                continue;
            }
            const QFontMetrics metrics(label->font());
            // Same rule as QLabel: a negative indent means half the width of 'x' when the label
            // has a frame, and no indent otherwise.
            const int indent =
                label->indent() >= 0
                    ? label->indent()
                    : (label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2
                                               : 0);
            const int margin = label->margin();
            // The room is the contents rect less the margin on every side. The text's width plus
            // indent must fit across it, and one line height must fit down it.
            const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
            EXPECT_LE(metrics.horizontalAdvance(label->text()) + indent, room.width());
            EXPECT_LE(metrics.height(), room.height());
        }
        const QRect window = window_.rect();
        EXPECT_TRUE(window.contains(QRect(frame.mapTo(&window_, QPoint(0, 0)), frame.size())));
        // The state panel in the status bar must also stay inside the window, or the frame has
        // pushed it out.
        auto* state = window_.statusBar()->findChild<QLabel*>(QStringLiteral("Panel3"));
        EXPECT_TRUE(window.contains(QRect(state->mapTo(&window_, QPoint(0, 0)), state->size())));
    }

    // Taken from the running workstation, so they follow the settings of its working folder.
    WidestFieldTexts Widest() { return workstation_.Production().WidestTexts(); }

    WorkingFolder folder_;
    QtUi ui_;
    Workstation workstation_{ui_, folder_.Setup()};
    TMain window_{workstation_};
    LoopDriver driver_{workstation_};
};

TEST_P(ProductionLayoutTest, WidestFiguresShowWholeAndMoveNothing)
{
    Show(GetParam());
    {
        SCOPED_TRACE("TFrame1");
        TFrame1* frame = ShowFrame<TFrame1>(0, ShownEmpty<AccountingFrameModel>());
        const std::vector<std::string> empty = Places(*frame);
        // The accounting frame is filled twice, once with each weight unit caption, and both fills
        // are compared with the same empty positions.
        for (const int grams : {0, 1}) {
            ShowFrame<TFrame1>(0, WidestAccounting(Widest(), UnitCaption(grams)));
            ExpectNothingClipped(*frame);
            EXPECT_EQ(Places(*frame), empty);
        }
    }
    {
        SCOPED_TRACE("TFrame2");
        TFrame2* frame = ShowFrame<TFrame2>(1, ShownEmpty<WorkFrameModel>());
        const std::vector<std::string> empty = Places(*frame);
        ShowFrame<TFrame2>(1, WidestWork(Widest()));
        ExpectNothingClipped(*frame);
        EXPECT_EQ(Places(*frame), empty);
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, ProductionLayoutTest, ::testing::Values(kSmallPanel, kLargePanel),
                         [](const auto& panel) {
                             // Gives the instances readable names such as Width1024 and Width1920.
                             return "Width" + std::to_string(panel.param.width());
                         });

// Read from two metres on the smallest panel, larger on a larger one.
TEST_F(ProductionLayoutTest, FiguresGrowWithTheWindow)
{
    const auto figureSize = [this](const char* component) {
        // Looked up across the whole window: TotC1 exists only in the accounting frame and TotN1
        // only in the work frame, so each name finds one label.
        return window_.findChild<QLabel*>(QString::fromLatin1(component))->font().pixelSize();
    };
    Show(kSmallPanel);
    ShowFrame<TFrame2>(1, ShownEmpty<WorkFrameModel>());
    const int smallWork = figureSize("TotN1");
    ShowFrame<TFrame1>(0, ShownEmpty<AccountingFrameModel>());
    const int smallAccounting = figureSize("TotC1");
    EXPECT_GE(smallAccounting, 20);
    EXPECT_GE(smallWork, 16);

    // The same window is resized to the large panel; the shown accounting frame is measured again
    // without being refreshed.
    Show(kLargePanel);
    EXPECT_GT(figureSize("TotC1"), smallAccounting);
    ShowFrame<TFrame2>(1, ShownEmpty<WorkFrameModel>());
    EXPECT_GT(figureSize("TotN1"), smallWork);
}

}  // namespace
}  // namespace ortavel
