// The installation view and the about view: every component the model names has its widget,
// typing and the lists reach the model, the encoder's button switches side. With
// ORTAVEL_SCREENSHOTS naming a folder, the installation view is saved there as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "operator/ui/live_dialog.h"
#include "operator/ui/qt_text.h"
#include "operator/ui/view_registry.h"
#include "service/about.h"
#include "service/installation.h"
#include "service/ui/service_installation_views.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;
using view_tests::ShownText;

InstallationModel FilledInstallation()
{
    // The figures are arbitrary but distinct: four lines, 24 exits and per-line values, so each
    // widget's text can be matched against the model it came from.
    MachineConfig config;
    config.SerialPort = 1;
    config.AuxSerialPort = 2;
    config.LineCount = 4;
    config.ExitCount = 24;
    config.CupCount = 1200;
    config.LineK = {1000, 980, 1080, 720};
    config.WeighStart = {30, 28, 32, 30};
    config.WeighEnd = {70, 72, 68, 70};
    for (std::size_t exit = 0; exit < kDistanceCount; ++exit) {
        // Each exit gets its own distance, 10 plus three per exit: exit 0 gets 10, exit 1 gets 13,
        // exit 23 gets 79.
        config.Distance[exit] = static_cast<int>(10 + exit * 3);
    }
    InstallationModel model;
    model.Fill(config);
    PlatformSettings platform;
    // Fills the model's port device names from default platform settings, which the port list and
    // its labels read below.
    model.ShowPortDevices(platform);
    return model;
}

TEST(InstallationViewsTest, TheInstallationViewShowsEveryComponentAndFitsTheScreen)
{
    ViewRegistry views;
    RegisterServiceInstallationViews(views);
    InstallationModel model = FilledInstallation();
    const std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);
    // The view must be a LiveDialog, the kind that draws its widgets from the model, not a plain
    // QDialog.
    ASSERT_NE(dynamic_cast<LiveDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Installazione"));
    // ProgramIcon shows a picture rather than its text, so it is left out of the text comparison.
    ExpectShowsModel(*dialog, model, {"ProgramIcon"});
    EXPECT_EQ(Child<QPushButton>(*dialog, "Button1").text(), QStringLiteral("Salva"));
    EXPECT_EQ(Child<QPushButton>(*dialog, "Button2").text(), QStringLiteral("Stampa"));
    // The list says "COM1"; the device it stands for is beside it and in its tooltip.
    const auto& port = Child<QComboBox>(*dialog, "ComSel1");
    // Item 1 of the port list is checked, the entry for serial port 1.
    EXPECT_EQ(port.itemText(1), QStringLiteral("COM1"));
    EXPECT_EQ(port.itemData(1, Qt::ToolTipRole).toString(), ToQString(model.PortDescription(1)));
    EXPECT_EQ(Child<QLabel>(*dialog, "ComDevice1").text(), ToQString(model.PortDevices[1]));

    ShowFittingTheScreen(*dialog, "installazione.png");
}

TEST(InstallationViewsTest, TypingTheListsAndTheEncoderButtonReachTheModel)
{
    ViewRegistry views;
    RegisterServiceInstallationViews(views);
    InstallationModel model = FilledInstallation();
    const std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);

    // Dist24 is the 24th exit's field and is bound to the model's Dist[23].
    auto& distance = Child<QLineEdit>(*dialog, "Dist24");
    distance.clear();
    QTest::keyClicks(&distance, QStringLiteral("456"));
    // Three keys are typed, yet the model is expected to hold only the first two digits.
    EXPECT_EQ(model.Dist[23], "45");

    auto& tare = Child<QComboBox>(*dialog, "tiptara");
    tare.setCurrentIndex(5);
    // In Qt, setCurrentIndex does not emit activated, which only a user's choice raises, so the
    // signal is emitted by hand for the view to pass the choice on.
    emit tare.activated(5);
    EXPECT_EQ(model.tiptara, 5);

    auto& encoder = Child<QPushButton>(*dialog, "SpeedButton1");
    EXPECT_EQ(encoder.text(), QStringLiteral("Sinistra"));
    // One click both sets the model's flag and relabels the button, which also stays checked.
    QTest::mouseClick(&encoder, Qt::LeftButton);
    EXPECT_TRUE(model.SpeedButton1);
    EXPECT_EQ(encoder.text(), QStringLiteral("Destra"));
    EXPECT_TRUE(encoder.isChecked());

    Child<QCheckBox>(*dialog, "SensCatena").click();
    EXPECT_TRUE(model.SensCatena);

    // A fresh config receives the model's values through TakeBack, so only what the view changed
    // differs from the defaults.
    MachineConfig config;
    model.TakeBack(config);
    // The test expects the 24th field, Dist[23], to come back as Distance[29], with the two typed
    // digits read as 45.
    EXPECT_EQ(config.Distance[29], 45);
    // The tare list's index 5 is expected to come back as a TareStep of 4.
    EXPECT_EQ(config.TareStep, 4);
}

TEST(InstallationViewsTest, TheAboutViewShowsItsTextsAndClosesWithOk)
{
    ViewRegistry views;
    RegisterServiceInstallationViews(views);
    AboutModel model;
    // Only a version is given; without config or state, the model's other texts come from its Fill
    // alone.
    model.Fill({.Version = "0.1.0", .WorkingFolder = {}, .Config = nullptr, .State = nullptr});
    const std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Informazioni Programma"));
    ExpectShowsModel(*dialog, model, {"ProgramIcon"});
    dialog->show();
    QTest::mouseClick(&Child<QPushButton>(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace ortavel
