// The alarm banner of the main window on a 1024 x 768 screen: the oldest alarm waiting for the
// operator, red while it holds and grey once cleared, blank when none waits; a click opens
// "Allarmi". Nothing of the production frames moves when it shows. With ORTAVEL_SCREENSHOTS
// naming a folder, the window is saved there with the banner red and grey.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <map>

#include "supervision/ui/alarm_list_dialog.h"
#include "view_test_support.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"
#include "workstation/ui/qt_ui.h"
#include "workstation/workstation.h"

namespace ortavel {
namespace {

using view_tests::WorkingFolder;

const QSize kSmallScreen(1024, 768);

class AlarmBannerTest : public ::testing::Test {
protected:
    AlarmBannerTest()
    {
        ui_.AttachMainWindow(&window_);
        ui_.AttachGate(&workstation_.Gate());
        ui_.AttachLoopDriver(&driver_);
        RegisterAlarmViews(ui_.Views());
        window_.resize(kSmallScreen);
        window_.show();
        workstation_.Gate().Run([this] { workstation_.FormShow(); });
        // The frames' layout settles once the start-up's redraws have gone through.
        view_tests::RunEventLoopFor(100);
    }

    QPushButton* Banner() const { return window_.findChild<QPushButton*>("BannerAllarmi"); }

    // Where every widget of both frames stands in the window.
    std::map<const QWidget*, QRect> FramePlaces()
    {
        std::map<const QWidget*, QRect> places;
        auto* frames = window_.findChild<QStackedWidget*>("Frames");
        const int shown = frames->currentIndex();
        for (const int page : {0, 1}) {
            frames->setCurrentIndex(page);
            // A page lays itself out once shown.
            QApplication::processEvents();
            for (const QWidget* widget : frames->currentWidget()->findChildren<QWidget*>()) {
                if (!widget->isVisible()) {
                    continue;
                }
                places[widget] = QRect(widget->mapTo(&window_, QPoint(0, 0)), widget->size());
            }
        }
        frames->setCurrentIndex(shown);
        QApplication::processEvents();
        return places;
    }

    void ExpectSamePlaces(const std::map<const QWidget*, QRect>& before)
    {
        const std::map<const QWidget*, QRect> now = FramePlaces();
        ASSERT_EQ(now.size(), before.size());
        for (const auto& [widget, place] : before) {
            EXPECT_EQ(now.at(widget), place)
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }

    // The banner's colour, away from its text.
    QColor BannerColour() const { return Banner()->grab().toImage().pixelColor(2, 2); }

    void SaveScreenshot(const char* name)
    {
        const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            EXPECT_TRUE(window_.grab().save(QDir(pictures).filePath(QString::fromLatin1(name))));
        }
    }

    AlarmBoard& Board() { return workstation_.Watch().Alarms().Board(); }

    WorkingFolder folder_;
    // The start-up's message that no lot is in progress.
    view_tests::MessageBoxAnswerer answerer_;
    QtUi ui_;
    Workstation workstation_{ui_, folder_.Setup()};
    TMain window_{workstation_};
    LoopDriver driver_{workstation_};
};

TEST_F(AlarmBannerTest, ShowsTheOldestAlarmWaitingRedThenGreyAndMovesNoFrame)
{
    ASSERT_NE(Banner(), nullptr);
    EXPECT_EQ(Banner()->text(), QString());
    EXPECT_FALSE(Banner()->isEnabled());
    const int menuBarHeight = window_.menuBar()->height();
    const std::map<const QWidget*, QRect> before = FramePlaces();

    Board().Set(AlarmCondition::UnitSilent, true);
    Board().Set(AlarmCondition::ReaderUnplugged, true);
    QApplication::processEvents();
    EXPECT_TRUE(Banner()->text().startsWith(QStringLiteral("Centralina non risponde (da ")));
    EXPECT_TRUE(Banner()->text().endsWith(QStringLiteral("+1")));
    EXPECT_TRUE(Banner()->isEnabled());
    EXPECT_EQ(BannerColour(), QColor(0xc0, 0x00, 0x00));
    // The whole text shows, within the window.
    EXPECT_GE(Banner()->width(), Banner()->fontMetrics().horizontalAdvance(Banner()->text()));
    EXPECT_LE(Banner()->mapTo(&window_, QPoint(Banner()->width(), 0)).x(), window_.width());
    EXPECT_EQ(window_.menuBar()->height(), menuBarHeight);
    ExpectSamePlaces(before);
    SaveScreenshot("allarme_attivo_1024.png");

    Board().Set(AlarmCondition::UnitSilent, false);
    QApplication::processEvents();
    EXPECT_TRUE(Banner()->text().startsWith(QStringLiteral("Centralina non risponde (da ")));
    EXPECT_EQ(BannerColour(), QColor(0x70, 0x70, 0x70));
    ExpectSamePlaces(before);
    SaveScreenshot("allarme_rientrato_1024.png");

    Board().AcknowledgeAll();
    QApplication::processEvents();
    EXPECT_EQ(Banner()->text(), QString());
    EXPECT_FALSE(Banner()->isEnabled());
    ExpectSamePlaces(before);
}

TEST_F(AlarmBannerTest, AClickOpensTheAlarmList)
{
    Board().Set(AlarmCondition::DiskAlmostFull, true);
    QApplication::processEvents();
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
    });
    QTest::mouseClick(Banner(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("Allarmi"));
}

}  // namespace
}  // namespace ortavel
