// The colour video views: each opens with the components its model names, shows the model's
// images, passes the mouse on to the model in the image's own pixels, and fits the smallest
// screen. With ORTAVEL_SCREENSHOTS naming a folder, the views are saved there as pictures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSlider>
#include <cstdint>
#include <vector>

#include "colour/direct_video_model.h"
#include "colour/sync_video_model.h"
#include "colour/ui/colour_video_views.h"
#include "colour/ui/direct_video_dialog.h"
#include "colour/ui/sync_video_dialog.h"
#include "operator/ui/view_registry.h"
#include "support/scripted_ui.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// A black frame with p = 50 and a red fruit in the middle.
std::vector<std::uint8_t> DirectFrame()
{
    std::vector<std::uint8_t> frame(kDirectFrameSize);
    for (int y = 180; y < 200; ++y) {
        for (int x = 280; x < 320; ++x) {
            const auto at = (static_cast<std::size_t>(y) * kDirectWidth + x) * 3;
            frame[at] = 40;
            frame[at + 1] = 40;
            frame[at + 2] = 200;
        }
    }
    frame[0] = 50;
    return frame;
}

TEST(ColourVideoViews, TheDirectViewShowsTheFrameAndTheMouseEditsTheWindows)
{
    testing::ScriptedUi ui;
    DirectVideoModel model(ui, [] {});
    model.Open(ColourSettings(), {200, 260});
    model.ShowFrame(DirectFrame());
    TColDirVideo dialog(model, view_tests::TestGate());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Controllo Video Diretto Colore"));
    ExpectShowsModel(dialog, model);
    EXPECT_EQ(Child<QSlider>(dialog, "ScrollBar6").property("tag").toInt(), 2002);

    auto& picture = Child<QWidget>(dialog, "Image1");
    EXPECT_EQ(picture.size(), QSize(600, 450));
    // Image row 50 (the red line at p) is shown at row 79; column 300 at 474.
    const QImage shown = picture.grab().toImage();
    EXPECT_EQ(shown.pixelColor(300, 79), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(474, 300), QColor(200, 40, 40));

    // Window 1's bottom edge, image row 135, is at row 213; dragged 32 rows down, 21 image rows.
    SendMouse(picture, QEvent::MouseButtonPress, {158, 213}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(picture.cursor().shape(), Qt::SizeAllCursor);
    SendMouse(picture, QEvent::MouseMove, {158, 245}, Qt::NoButton, Qt::LeftButton);
    SendMouse(picture, QEvent::MouseButtonRelease, {158, 245}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(model.Offsets(1).Dbottom, 21);
    EXPECT_EQ(picture.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(model.WindowsModified());

    Child<QSlider>(dialog, "ScrollBar1").setValue(40);
    EXPECT_EQ(model.Levels().Lines[0].MinimumLevel, 40);
    ShowFittingTheScreen(dialog, "TColDirVideo.png");
}

TEST(ColourVideoViews, TheSynchronisedViewShowsBothCupsAndTakesClicks)
{
    testing::ScriptedUi ui;
    int acquired = 0;
    SyncVideoModel model(ui, [&acquired] { ++acquired; });
    SyncVideoHeader header;
    header.Width = 160;
    header.Height = 120;
    std::vector<std::uint8_t> frame(2 * 160 * 120 * 3 + 2 * 1024);
    for (std::size_t at = 0; at < 160 * 120 * 3; at += 3) {
        frame[at] = 40;
        frame[at + 1] = 40;
        frame[at + 2] = 200;  // image 1 all red: hue 240
    }
    frame[2 * 160 * 120 * 3 + 2 * 240] = 7;
    ASSERT_TRUE(model.ShowFrame(header, frame));

    TColVideoSync dialog(model, view_tests::TestGate());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Controllo Video Syncronizzato Colore"));
    ExpectShowsModel(dialog, model);
    EXPECT_EQ(Child<QComboBox>(dialog, "numero_linea").count(), 4);

    // The 160 × 120 image is shown twice as large; a click reaches the model in its pixels.
    auto& image = Child<QWidget>(dialog, "Image1");
    SendMouse(image, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view_tests::ShownText(Child<QWidget>(dialog, "By_Val")), QStringLiteral("240"));
    auto& histogram = Child<QWidget>(dialog, "Histo2");
    EXPECT_EQ(histogram.size(), QSize(512, 137));
    SendMouse(histogram, QEvent::MouseButtonPress, {77, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view_tests::ShownText(Child<QWidget>(dialog, "pos2")), QStringLiteral("77"));
    EXPECT_EQ(histogram.grab().toImage().pixelColor(100, 100), QColor(Qt::blue));

    Child<QAbstractButton>(dialog, "Acquisisci").click();
    EXPECT_EQ(acquired, 1);
    Child<QComboBox>(dialog, "numero_linea").setCurrentIndex(2);
    EXPECT_EQ(model.Line(), 3);
    ExpectShowsModel(dialog, model);
    ShowFittingTheScreen(dialog, "TColVideoSync.png");
}

TEST(ColourVideoViews, RegisteredForTheirModels)
{
    ViewRegistry views;
    RegisterColourVideoViews(views);
    testing::ScriptedUi ui;
    DirectVideoModel direct(ui, [] {});
    SyncVideoModel sync(ui, [] {});
    EXPECT_NE(
        dynamic_cast<TColDirVideo*>(views.Create(direct, view_tests::TestGate(), nullptr).get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<TColVideoSync*>(views.Create(sync, view_tests::TestGate(), nullptr).get()),
        nullptr);
}

}  // namespace
}  // namespace ortavel
