// The colour status views: each dialog has a widget for every component its model names,
// showing the model's text, carries the labels as written and fits the smallest screen; typing,
// the lists and the buttons reach the model. With ORTAVEL_SCREENSHOTS naming a folder, each
// view is saved there as a picture.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "colour/encoder_status_view.h"
#include "colour/general_status_view.h"
#include "colour/stored_data_view.h"
#include "colour/ui/colour_status_dialogs.h"
#include "colour/video_status_view.h"
#include "operator/ui/live_dialog.h"
#include "operator/ui/view_registry.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;

// DialogOf builds a registry holding only the colour status views, so Create gives a dialog only
// for their models. It checks that the dialog is a LiveDialog titled with the model's caption,
// then returns it, possibly null, so each caller asserts before using it.
std::unique_ptr<QDialog> DialogOf(LiveView& model)
{
    ViewRegistry views;
    RegisterColourStatusViews(views);
    std::unique_ptr<QDialog> dialog = views.Create(model, view_tests::TestGate(), nullptr);
    EXPECT_NE(dynamic_cast<LiveDialog*>(dialog.get()), nullptr);
    // EXPECT_NE does not stop the helper, so the title check is guarded against a null dialog
    // here.
    if (dialog) {
        EXPECT_EQ(dialog->windowTitle(), ToQString(model.Caption()));
    }
    return dialog;
}

// The text must match whole, so inner and trailing spaces count. findChildren also searches nested
// widgets, not only direct children.
bool HasLabel(const QWidget& dialog, const char* text)
{
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QString::fromUtf8(text)) {
            return true;
        }
    }
    return false;
}

TEST(ColourStatusViewsTest, EncoderStatus)
{
    EncoderStatusModel model;
    ColourSettings settings;
    // Fill takes the status record and the settings together; the view shows what the model made
    // of both.
    model.Fill({.Configured = 1, .Synchronisation = 1, .AbsoluteStep = 65535, .CupNumber = 9},
               settings);
    const auto dialog = DialogOf(model);
    ASSERT_NE(dialog, nullptr);
    ExpectShowsModel(*dialog, model);
    // The labels are listed with their uneven spacing exactly as the view must carry them, since
    // HasLabel matches whole text.
    for (const char* label :
         {"Configurato? =", "Stato Syncron. =", "Passi x Tazza =", "Passo Tazza  =",
          "Passo Assol.  =", "Numero Tazza=", "Ritardo Zero   Encoder =", "Numero Passi Encoder =",
          "Numero Tazze Encoder =", "Distanza Celle Carico    ="}) {
        EXPECT_TRUE(HasLabel(*dialog, label)) << label;
    }
    auto& steps = Child<QLineEdit>(*dialog, "PassiEncoder");
    // Clearing first leaves only the typed digits in the model, so the field's value before typing
    // is not part of the comparison.
    steps.clear();
    QTest::keyClicks(&steps, QStringLiteral("1200"));
    EXPECT_EQ(model.PassiEncoder, "1200");
    // This field only displays status; being read-only, typing cannot reach the model through it.
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "sts_passo").isReadOnly());

    // The picture is taken before the click, because clicking Modifica must set the dialog's
    // result to Accepted.
    ShowFittingTheScreen(*dialog, "colore_stato_encoder.png");
    QTest::mouseClick(&Child<QPushButton>(*dialog, "Modifica"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST(ColourStatusViewsTest, VideoStatus)
{
    VideoStatusModel model;
    VideoStatus status;
    status.Configured = 1;
    // Only channel 0 is filled from the status; the edit below goes to Channels[1], so the new
    // height is checked on a channel Fill left untouched.
    status.Channels[0] = {
        .Active = 1, .ResolutionX = 640, .ResolutionY = 480, .Format = 2, .FrameRate = 25};
    model.Fill(status);
    const auto dialog = DialogOf(model);
    ASSERT_NE(dialog, nullptr);
    ExpectShowsModel(*dialog, model);
    auto& height = Child<QLineEdit>(*dialog, "dev1_nw_yr");
    height.clear();
    QTest::keyClicks(&height, QStringLiteral("576"));
    EXPECT_EQ(model.Channels[1].NewResolutionY, "576");
    ShowFittingTheScreen(*dialog, "colore_stato_video.png");
}

TEST(ColourStatusViewsTest, GeneralColourStatus)
{
    GeneralColourStatusModel model;
    ColourSettings settings;
    // The rotation type comes from the settings, not the status record; it decides the text
    // rot_type shows at the end.
    settings.RotationType = 2;
    model.Fill({.Configured = 1, .Program = 12}, settings);
    const auto dialog = DialogOf(model);
    ASSERT_NE(dialog, nullptr);
    ExpectShowsModel(*dialog, model);
    for (const char* label :
         {"Modo Analisi =", "Asse Centr.=", "Larg. Asse =", "Altez Tazze=", "Offset Taz. ="}) {
        EXPECT_TRUE(HasLabel(*dialog, label)) << label;
    }
    // The L4 field feeds Lines[3]: the number in the name counts from 1, the array from 0.
    auto& level = Child<QLineEdit>(*dialog, "min_nw_L4");
    level.clear();
    // The trailing letter shows the model keeps the text as typed, without reading it as a number.
    QTest::keyClicks(&level, QStringLiteral("12a"));
    EXPECT_EQ(model.Lines[3].NewMinimumLevel, "12a");

    auto& direction = Child<QComboBox>(*dialog, "mov_dir");
    // Asserting the count first makes itemText(1) and index 1 valid below.
    ASSERT_EQ(direction.count(), 2);
    EXPECT_EQ(direction.itemText(1), QStringLiteral("Orizzontale"));
    direction.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the test
    // emits it; mov_dir follows that signal's index.
    emit direction.activated(1);
    EXPECT_EQ(model.mov_dir, 1);
    EXPECT_EQ(Child<QComboBox>(*dialog, "rot_type").currentText(),
              QStringLiteral("Sviluppo superfice"));

    ShowFittingTheScreen(*dialog, "colore_stato_generale.png");
}

TEST(ColourStatusViewsTest, StoredData)
{
    StoredDataModel model;
    int saves = 0;
    // The callback counts calls, so the click on SalvaFile can be checked to reach it exactly
    // once.
    model.SetSaveToFile([&saves] { ++saves; });
    StoredDataRecord record;
    record.Lines[1] = {.PixelCount = 1200, .ColourIndex = 45, .Class = 2};
    model.Present(record);
    const auto dialog = DialogOf(model);
    ASSERT_NE(dialog, nullptr);
    ExpectShowsModel(*dialog, model);
    // The comment field starts with text the model supplies; the record presented above sets none.
    EXPECT_EQ(Child<QLineEdit>(*dialog, "commento").text(), QStringLiteral("Palla verde"));

    auto& comment = Child<QLineEdit>(*dialog, "commento");
    comment.clear();
    QTest::keyClicks(&comment, QStringLiteral("Pera"));
    EXPECT_EQ(model.commento, "Pera");
    // Typing also updates the model's log, whose pending comment is the text with CR LF appended.
    EXPECT_EQ(model.Log().PendingComment(), "Pera\r\n");

    auto& save = Child<QPushButton>(*dialog, "SalvaFile");
    EXPECT_EQ(save.text(), QStringLiteral("Salva su File"));
    // The dialog is shown before the click so the visibility check proves saving leaves it open.
    dialog->show();
    QTest::mouseClick(&save, Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(dialog->isVisible());
    ShowFittingTheScreen(*dialog, "colore_dati_memorizzati.png");
}

}  // namespace
}  // namespace ortavel
