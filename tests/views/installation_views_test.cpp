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

namespace ortavel {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

template <class Widget>
Widget& Child(const QWidget& dialog, const std::string& name)
{
    auto* child = dialog.findChild<Widget*>(QString::fromStdString(name));
    if (child == nullptr) {
        throw std::runtime_error("no widget " + name);
    }
    return *child;
}

QString ShownText(const QWidget& widget)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        return field->text();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(&widget)) {
        return list->currentText();
    }
    if (const auto* tick = qobject_cast<const QCheckBox*>(&widget)) {
        return tick->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    return QStringLiteral("<%1>").arg(QString::fromLatin1(widget.metaObject()->className()));
}

void ExpectShowsModel(const QWidget& dialog, const LiveView& model)
{
    for (const ViewField& field : model.Fields()) {
        SCOPED_TRACE(field.Component);
        const auto* widget = dialog.findChild<QWidget*>(QString::fromStdString(field.Component));
        ASSERT_NE(widget, nullptr);
        if (field.Component != "ProgramIcon") {
            EXPECT_EQ(ShownText(*widget), ToQString(field.Text));
        }
    }
}

InstallationModel FilledInstallation()
{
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
        config.Distance[exit] = static_cast<int>(10 + exit * 3);
    }
    InstallationModel model;
    model.Fill(config);
    PlatformSettings platform;
    model.ShowPortDevices(platform);
    return model;
}

TEST(InstallationViewsTest, TheInstallationViewShowsEveryComponentAndFitsTheScreen)
{
    ViewRegistry views;
    RegisterServiceInstallationViews(views);
    InstallationModel model = FilledInstallation();
    const std::unique_ptr<QDialog> dialog = views.Create(model, nullptr);
    ASSERT_NE(dynamic_cast<LiveDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Installazione"));
    ExpectShowsModel(*dialog, model);
    EXPECT_EQ(Child<QPushButton>(*dialog, "Button1").text(), QStringLiteral("Salva"));
    EXPECT_EQ(Child<QPushButton>(*dialog, "Button2").text(), QStringLiteral("Stampa"));
    // The list says "COM1"; the device it stands for is beside it and in its tooltip.
    const auto& port = Child<QComboBox>(*dialog, "ComSel1");
    EXPECT_EQ(port.itemText(1), QStringLiteral("COM1"));
    EXPECT_EQ(port.itemData(1, Qt::ToolTipRole).toString(), ToQString(model.PortDescription(1)));
    EXPECT_EQ(Child<QLabel>(*dialog, "ComDevice1").text(), ToQString(model.PortDevices[1]));

    dialog->show();
    EXPECT_LE(dialog->width(), kScreenWidth);
    EXPECT_LE(dialog->height(), kScreenHeight);
    const QString pictures = qEnvironmentVariable("ORTAVEL_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        EXPECT_TRUE(dialog->grab().save(QDir(pictures).filePath("installazione.png")));
    }
}

TEST(InstallationViewsTest, TypingTheListsAndTheEncoderButtonReachTheModel)
{
    ViewRegistry views;
    RegisterServiceInstallationViews(views);
    InstallationModel model = FilledInstallation();
    const std::unique_ptr<QDialog> dialog = views.Create(model, nullptr);

    auto& distance = Child<QLineEdit>(*dialog, "Dist24");
    distance.clear();
    QTest::keyClicks(&distance, QStringLiteral("456"));
    EXPECT_EQ(model.Dist[23], "45");

    auto& tare = Child<QComboBox>(*dialog, "tiptara");
    tare.setCurrentIndex(5);
    emit tare.activated(5);
    EXPECT_EQ(model.tiptara, 5);

    auto& encoder = Child<QPushButton>(*dialog, "SpeedButton1");
    EXPECT_EQ(encoder.text(), QStringLiteral("Sinistra"));
    QTest::mouseClick(&encoder, Qt::LeftButton);
    EXPECT_TRUE(model.SpeedButton1);
    EXPECT_EQ(encoder.text(), QStringLiteral("Destra"));
    EXPECT_TRUE(encoder.isChecked());

    Child<QCheckBox>(*dialog, "SensCatena").click();
    EXPECT_TRUE(model.SensCatena);

    MachineConfig config;
    model.TakeBack(config);
    EXPECT_EQ(config.Distance[29], 45);
    EXPECT_EQ(config.TareStep, 4);
}

TEST(InstallationViewsTest, TheAboutViewShowsItsTextsAndClosesWithOk)
{
    ViewRegistry views;
    RegisterServiceInstallationViews(views);
    AboutModel model;
    model.Fill({.Version = "0.1.0", .WorkingFolder = {}, .Config = nullptr, .State = nullptr});
    const std::unique_ptr<QDialog> dialog = views.Create(model, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Informazioni Programma"));
    ExpectShowsModel(*dialog, model);
    dialog->show();
    QTest::mouseClick(&Child<QPushButton>(*dialog, "OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace ortavel
