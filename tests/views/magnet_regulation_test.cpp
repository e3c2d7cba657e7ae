// The magnet regulation view: every component its model names, the sliders and the exit list
// reaching the model, a typed delay taken on Enter, and the view drawn again from the model. The
// model has no link, so nothing is sent. With ORTAVEL_SCREENSHOTS naming a folder, the view is
// saved there as a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "operator/ui/qt_text.h"
#include "service/magnet_regulation.h"
#include "service/ui/magnet_regulation_dialog.h"
#include "service/ui/magnet_views.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;
using view_tests::ShownText;

class MagnetRegulationViewTest : public ::testing::Test {
protected:
    MagnetRegulationViewTest()
    {
        config.MagnetOpening = 30;
        config.MagnetTable[0] = {10, 12, 14, 16};
        config.MagnetTable[4] = {20, 21, 22, 23};
        model.Open({.Config = &config});
        dialog = std::make_unique<TREgolazioneMagn>(model, view_tests::TestGate());
    }

    template <class Widget>
    Widget& Child(const char* name)
    {
        auto* child = dialog->findChild<Widget*>(QString::fromLatin1(name));
        if (child == nullptr) {
            throw std::runtime_error(std::string("no widget ") + name);
        }
        return *child;
    }

    MachineConfig config;
    MagnetRegulationModel model;
    std::unique_ptr<TREgolazioneMagn> dialog;
};

TEST_F(MagnetRegulationViewTest, ShowsEveryComponentOfTheModel)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Regolazione attivazioni magneti"));
    ExpectShowsModel(*dialog, model);
    EXPECT_EQ(Child<QComboBox>("ComboBox1").count(), 24);
    EXPECT_EQ(Child<QSlider>("TrackBar4").maximum(), 49);
    for (const char* button : {"Stop Test", "Salva", "Stampa"}) {
        EXPECT_EQ(Child<QAbstractButton>(button).text(), QString::fromLatin1(button));
    }
}

TEST_F(MagnetRegulationViewTest, TheSlidersAndTheListReachTheModel)
{
    Child<QCheckBox>("CheckBox1").click();
    Child<QSlider>("TrackBar2").setValue(40);
    // Held back by "Mantieni distanze": opening 30 leaves room for 70 units of delay.
    EXPECT_EQ(model.TrackBar[1].Position, 35);
    EXPECT_EQ(config.MagnetTable[0][1], 35);
    Child<QComboBox>("ComboBox1").setCurrentIndex(4);
    EXPECT_EQ(model.CurrentExit(), 5);
    ExpectShowsModel(*dialog, model);
    EXPECT_EQ(Child<QSlider>("TrackBar4").value(), 23);
}

TEST_F(MagnetRegulationViewTest, ADelayIsTakenOnEnter)
{
    auto& field = Child<QLineEdit>("Edit3");
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("57"));
    EXPECT_EQ(model.TrackBar[2].Position, 14);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(model.TrackBar[2].Position, 28);
    EXPECT_EQ(Child<QSlider>("TrackBar3").value(), 28);
    EXPECT_EQ(field.text(), QStringLiteral("56"));
}

TEST_F(MagnetRegulationViewTest, SalvaConfirmsAndTheRegistryOpensTheView)
{
    dialog->show();
    Child<QAbstractButton>("Salva").click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    ViewRegistry views;
    RegisterMagnetViews(views);
    const auto opened = views.Create(model, view_tests::TestGate(), nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), QStringLiteral("REgolazioneMagn"));
}

TEST_F(MagnetRegulationViewTest, FitsTheScreen)
{
    ShowFittingTheScreen(*dialog, "regolazione_magneti.png");
}

}  // namespace
}  // namespace ortavel
