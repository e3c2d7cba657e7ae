// The views of the weighing tests and the oscilloscope: each shows every component its model
// names, hands typing, up-downs and buttons to the model, and draws the model again when the loop
// feeds it. The models have no link, so the buttons that would talk to the unit do nothing.
// With ORTAVEL_SCREENSHOTS naming a folder, each view is saved there as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLineSeries>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/machine_config.h"
#include "diagnostics/cell_test.h"
#include "diagnostics/empty_cups_test.h"
#include "diagnostics/encoder_test.h"
#include "diagnostics/magnet_test.h"
#include "diagnostics/stored_net_test.h"
#include "diagnostics/ui/diagnostic_views.h"
#include "diagnostics/ui/line_calibration_dialog.h"
#include "diagnostics/ui/oscilloscope_dialog.h"
#include "operator/ui/live_dialog.h"
#include "operator/ui/qt_text.h"
#include "views/live_view_support.h"
#include "views/test_gate.h"
#include "workstation/ui/qt_ui.h"

namespace ortavel {
namespace {

using view_tests::Child;
using view_tests::ExpectShowsModel;
using view_tests::ShowFittingTheScreen;
using view_tests::ShownText;

// One entry per line for four lines. The K values differ so a correction can be checked per line,
// e.g. +5gr takes 1000 to 1050 and 720 to 770.
MachineConfig Installation()
{
    MachineConfig config;
    config.LineK = {1000, 980, 1080, 720};
    config.WeighStart = {30, 28, 32, 30};
    config.WeighEnd = {70, 72, 68, 70};
    config.EncoderZero = 10;
    config.CupCount = 120;
    return config;
}

// A cup's passage: the signal rises onto the cup's weight, stays there while the weighing
// window (30..70) is open, and falls away after it.
rcTracciaGrafica CupTrace()
{
    rcTracciaGrafica trace;
    trace.Cup = "17";
    // Minimum and Maximum are set apart from the samples; Zoom takes the level axis from these
    // two, giving 40 and 812 + 0.2 × 772 = 966.4, not from the lowest sample (52).
    trace.Minimum = "40";
    trace.Maximum = "812";
    // Positions run 1..kTraceSamples and are stored at position − 1. Below 25 the level rises 30 a
    // step (position 5 gives 190); after 78 it falls 34 a step (position 100 gives 52); between,
    // it stays at 800..812 by position % 5.
    for (int position = 1; position <= kTraceSamples; ++position) {
        int level = 800 + (position % 5) * 3;
        if (position < 25) {
            level = 40 + position * 30;
        } else if (position > 78) {
            level = 800 - (position - 78) * 34;
        }
        trace.Samples[static_cast<std::size_t>(position - 1)] = std::to_string(level);
    }
    // SampleCount tells the model how many of the samples to take.
    trace.SampleCount = kTraceSamples;
    return trace;
}

// Index 0 is the series outside the weighing window and index 1 the one inside, as
// ExpectChartShows reads them.
QLineSeries& Series(const QWidget& dialog, int index)
{
    const QList<QAbstractSeries*> series = Child<QChartView>(dialog, "Grafico").chart()->series();
    return *qobject_cast<QLineSeries*>(series.at(index));
}

// Takes the chart's first axis of the orientation, cast to the axis type the caller names.
template <class Axis>
Axis& ChartAxis(const QWidget& dialog, Qt::Orientation orientation)
{
    return *qobject_cast<Axis*>(
        Child<QChartView>(dialog, "Grafico").chart()->axes(orientation).at(0));
}

QValueAxis& LevelAxis(const QWidget& dialog)
{
    return ChartAxis<QValueAxis>(dialog, Qt::Vertical);
}

// Each series has points 0..100 at their positions, with the model's values.
void ExpectChartShows(const QWidget& dialog, const OscilloscopeModel& model)
{
    const QList<QPointF> outside = Series(dialog, 0).points();
    const QList<QPointF> inside = Series(dialog, 1).points();
    // Points run 0..kTraceSamples, one more than the samples.
    ASSERT_EQ(inside.size(), kTraceSamples + 1);
    ASSERT_EQ(outside.size(), kTraceSamples + 1);
    for (int point = 0; point <= kTraceSamples; ++point) {
        SCOPED_TRACE(point);
        const auto index = static_cast<std::size_t>(point);
        // x is the point's index and y the model's own window arrays, so the chart is checked
        // against what the model computed rather than against the raw trace.
        EXPECT_EQ(inside[point], QPointF(point, model.InsideWindow[index]));
        EXPECT_EQ(outside[point], QPointF(point, model.OutsideWindow[index]));
    }
}

// The seven models as a service engineer finds them in the middle of their tests.
struct Models {
    MachineConfig Config = Installation();
    CellTestModel Cells;
    StoredNetTestModel StoredNet;
    LineCalibrationModel Calibration;
    EncoderTestModel Encoder;
    MagnetTestModel Magnets;
    EmptyCupsTestModel EmptyCups;
    OscilloscopeModel Oscilloscope;

    // The components hold padded text, zeros and spaces included, because the views must show it
    // unchanged.
    Models()
    {
        Cells.Cella = {"0512", "0498", "0505", "0520"};
        StoredNet.Ntazza = {"17", "18", "19", "20"};
        StoredNet.Tara = {"  63", "  61", "  64", "  62"};
        StoredNet.Netto = {" 204", " 198", " 201", " 202"};
        StoredNet.Classe = {"3", "3", "3", "3"};
        // Open reads the K values from Config.LineK; the correction test starts from them.
        Calibration.Open(Config, nullptr);
        Calibration.NPass = {"  12", "  12", "  11", "  12"};
        Calibration.Peso = {" 200", " 199", " 201", " 200"};
        Encoder.NGiro = "000143";
        Encoder.Valore = "0512";
        Encoder.Errore = {"0", "1", "0", "0", "2"};
        Magnets.Open(nullptr);
        // Reopened with 2 by one test before its dialog is made, which changes how the limit
        // up-down shows in the field.
        EmptyCups.Open(0, nullptr);
        EmptyCups.NTazza = {"004", "", "087", ""};
        EmptyCups.Valore = {"+013", "", "-011", ""};
        OscilloscopeModel::Context context;
        context.Config = &Config;
        Oscilloscope.Open(context);
        // No link: "Cattura" only takes the selected line's window.
        Oscilloscope.Press("Cattura");
        // The trace is presented after Cattura, so the chart holds the window it took.
        Oscilloscope.Present(CupTrace());
    }
};

// Pairs a button's object name with its expected text; two magnet buttons share the caption
// "Inizio", so the name alone picks the button.
struct ButtonCaption {
    const char* Name;
    const char* Caption;
};

struct ViewCase {
    LiveView* Model;
    const char* Picture;
    std::vector<ButtonCaption> Buttons;
};

// The cases point into models, which must outlive every use of the returned vector.
std::vector<ViewCase> ViewCases(Models& models)
{
    return {
        {&models.Cells, "test_celle.png", {}},
        {&models.StoredNet, "test_netto_memorizzato.png", {}},
        {&models.Calibration,
         "calibrazione_linee.png",
         {{"Inizia", "Inizia"},
          {"Fine", "Fine"},
          {"+5gr", "+5gr"},
          {"+1gr", "+1gr"},
          {"-1gr", "-1gr"},
          {"-5gr", "-5gr"},
          {"Salva", "Salva"}}},
        {&models.Encoder, "test_encoder.png", {}},
        {&models.Magnets,
         "test_magneti.png",
         {{"InizioDinamico", "Inizio"}, {"InizioStatico", "Inizio"}, {"Stop", "Stop"}}},
        {&models.EmptyCups, "test_tazze_vuote.png", {{"Inizio", "Inizio"}}},
        {&models.Oscilloscope,
         "oscilloscopio.png",
         {{"Cattura", "Cattura"},
          {"Zoom", "Zoom"},
          {"Globale", "Globale"},
          {"Stampa", "Stampa"},
          {"Aggiorna", "Aggiorna"}}},
    };
}

TEST(DiagnosticViewsTest, EachModelOpensItsLiveDialogWithEveryComponentAndButton)
{
    ViewRegistry views;
    RegisterDiagnosticViews(views);
    Models models;
    for (const ViewCase& view : ViewCases(models)) {
        // The trace names the model whose view failed, since one loop checks all seven.
        SCOPED_TRACE(view.Model->Caption());
        const std::unique_ptr<QDialog> dialog =
            views.Create(*view.Model, view_tests::TestGate(), nullptr);
        // Asserting here keeps the checks below from using a null dialog.
        ASSERT_NE(dynamic_cast<LiveDialog*>(dialog.get()), nullptr);
        EXPECT_EQ(dialog->windowTitle(), ToQString(view.Model->Caption()));
        ExpectShowsModel(*dialog, *view.Model);
        for (const ButtonCaption& button : view.Buttons) {
            EXPECT_EQ(Child<QPushButton>(*dialog, button.Name).text(),
                      QString::fromLatin1(button.Caption));
        }
        ShowFittingTheScreen(*dialog, view.Picture);
    }
}

TEST(DiagnosticViewsTest, TypingReachesTheModelAndRedrawShowsWhatTheLoopFed)
{
    ViewRegistry views;
    RegisterDiagnosticViews(views);
    Models models;
    const std::unique_ptr<QDialog> cells =
        views.Create(models.Cells, view_tests::TestGate(), nullptr);
    const std::unique_ptr<QDialog> calibration =
        views.Create(models.Calibration, view_tests::TestGate(), nullptr);

    // The model is changed directly; the dialog shows the new values only after Redraw.
    models.Cells.Cella = {"0001", "0002", "0003", "0004"};
    dynamic_cast<LiveDialog&>(*cells).Redraw();
    ExpectShowsModel(*cells, models.Cells);

    // The operator is half way through a K when the unit's record for another line arrives.
    auto& k1 = Child<QLineEdit>(*calibration, "Kappa1");
    k1.clear();
    QTest::keyClicks(&k1, QStringLiteral("10"));
    EXPECT_EQ(models.Calibration.Kappa[0], "10");
    models.Calibration.Present({.Line = "2", .Passes = "13", .LineFactor = "990", .Weight = "201"});
    dynamic_cast<LiveDialog&>(*calibration).Redraw();
    QTest::keyClicks(&k1, QStringLiteral("45"));
    // "10" then "45" give "1045": Redraw updated Kappa2 yet kept the text being typed in Kappa1,
    // and the cursor at its end.
    EXPECT_EQ(models.Calibration.Kappa[0], "1045");
    ExpectShowsModel(*calibration, models.Calibration);
    EXPECT_EQ(Child<QLineEdit>(*calibration, "Kappa2").text(), QStringLiteral(" 990"));
}

TEST(DiagnosticViewsTest, TheUpDownsTheTickAndTheWindowFieldsTypeIntoTheModel)
{
    Models models;
    // With 2 passed to Open, the up-down value 25 shows in the field as "050".
    models.EmptyCups.Open(2, nullptr);
    ViewRegistry views;
    RegisterDiagnosticViews(views);
    const std::unique_ptr<QDialog> emptyCups =
        views.Create(models.EmptyCups, view_tests::TestGate(), nullptr);
    const std::unique_ptr<QDialog> magnets =
        views.Create(models.Magnets, view_tests::TestGate(), nullptr);
    const std::unique_ptr<QDialog> oscilloscope =
        views.Create(models.Oscilloscope, view_tests::TestGate(), nullptr);

    // Each case names an up-down, the value set on it, the field it drives and that field's
    // expected text, whose padding differs per field.
    struct StepCase {
        QDialog* Dialog;
        const char* UpDown;
        int Value;
        const char* Field;
        const char* Shown;
    };
    const StepCase steps[] = {
        {emptyCups.get(), "UpDownLimiteGr", 25, "LimiteGr", "050"},  // units shown in grams
        {magnets.get(), "UpDownUscitaDin", 7, "UscitaDin", "07"},
        {magnets.get(), "UpDownUscitaStat", 30, "UscitaStat", "30"},
        {oscilloscope.get(), "UpDownLinea", 3, "Linea", "3"},
        {oscilloscope.get(), "UpDownLimite", 450, "Limite", "450"},
        {oscilloscope.get(), "UpDownFase", 15, "Fase", " 15"},
    };
    for (const StepCase& step : steps) {
        SCOPED_TRACE(step.UpDown);
        auto& upDown = Child<QSpinBox>(*step.Dialog, step.UpDown);
        // setValue alone must update both the field and the model, with no typing.
        upDown.setValue(step.Value);
        EXPECT_EQ(Child<QLineEdit>(*step.Dialog, step.Field).text(),
                  QString::fromLatin1(step.Shown));
        // The number shows once, in the field: the up-down is its arrows alone.
        const auto* ownText = upDown.findChild<QLineEdit*>();
        ASSERT_NE(ownText, nullptr);
        EXPECT_FALSE(ownText->isVisible());
        EXPECT_LT(upDown.sizeHint().width(), Child<QLineEdit>(*step.Dialog, step.Field).width());
    }
    EXPECT_EQ(models.EmptyCups.LimiteGr, "050");
    // The magnets model keeps the static exit as a number, while the others keep text.
    EXPECT_EQ(models.Magnets.StaticExit.Position, 30);
    EXPECT_EQ(models.Oscilloscope.Limite, "450");
    // The phase moved five from its reference: the chart shows the samples shifted round.
    EXPECT_EQ(Series(*oscilloscope, 0).at(1).y(), 40 + 5 * 30);
    ExpectChartShows(*oscilloscope, models.Oscilloscope);

    // One click turns the flag on from its starting state off.
    Child<QCheckBox>(*oscilloscope, "saveflag").click();
    EXPECT_TRUE(models.Oscilloscope.saveflag);

    auto& end = Child<QLineEdit>(*oscilloscope, "Fine2");
    end.clear();
    QTest::keyClicks(&end, QStringLiteral("65"));
    // Fine2 feeds Fine[1]: the field's number counts from 1.
    EXPECT_EQ(models.Oscilloscope.Fine[1], "65");
}

TEST(DiagnosticViewsTest, TheOscilloscopesButtonsMoveTheLevelAxisAndAggiornaConfirms)
{
    Models models;
    // The dialog is built directly, not through the registry, so its own buttons are tested alone.
    TTestOscilloscopio dialog(models.Oscilloscope, view_tests::TestGate());
    ExpectChartShows(dialog, models.Oscilloscope);
    // The level axis opens at 0..1023, while Globale later sets 0..1024.
    EXPECT_EQ(LevelAxis(dialog).max(), 1023);

    Child<QPushButton>(dialog, "Zoom").click();
    EXPECT_EQ(LevelAxis(dialog).min(), 40);
    // DOUBLE_EQ because the 20 % margin makes the maximum fractional: 966.4.
    EXPECT_DOUBLE_EQ(LevelAxis(dialog).max(), 812 + 0.2 * (812 - 40));
    Child<QPushButton>(dialog, "Globale").click();
    EXPECT_EQ(LevelAxis(dialog).min(), 0);
    EXPECT_EQ(LevelAxis(dialog).max(), 1024);

    // Every fifth position is labelled, right-aligned in two.
    const QStringList labels = ChartAxis<QCategoryAxis>(dialog, Qt::Horizontal).categoriesLabels();
    // Labels every fifth position up to 100 give 20: 5, 10, …, 100.
    ASSERT_EQ(labels.size(), 20);
    // Two-character right alignment pads 5 to " 5"; 100 is wider than two and shows as is.
    EXPECT_EQ(labels.front(), QStringLiteral(" 5"));
    EXPECT_EQ(labels.back(), QStringLiteral("100"));

    Child<QPushButton>(dialog, "Aggiorna").click();
    // Aggiorna must accept the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DiagnosticViewsTest, TheCorrectionsMoveEveryKAndARunningCalibrationLocksThem)
{
    Models models;
    TCalibrazione_Linee dialog(models.Calibration, view_tests::TestGate());
    // +5gr adds 50 to every K, seen in the fields and in the model, where 770 is stored padded as
    // " 770".
    Child<QPushButton>(dialog, "+5gr").click();
    EXPECT_EQ(Child<QLineEdit>(dialog, "Kappa1").text(), QStringLiteral("1050"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "Kappa3").text(), QStringLiteral("1130"));
    EXPECT_EQ(models.Calibration.Kappa[3], " 770");

    const char* const locked[] = {"Salva", "Kappa1", "Kappa2", "Kappa3", "Kappa4",
                                  "+5gr",  "+1gr",   "-1gr",   "-5gr",   "PesoCamp"};
    // Both states are checked, so a Redraw must lock the fields and also unlock them again.
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running);
        models.Calibration.Running = running;
        dialog.Redraw();
        for (const char* name : locked) {
            EXPECT_EQ(Child<QWidget>(dialog, name).isEnabled(), !running) << name;
        }
        // Inizia and Fine stay enabled in both states, so a run can be started and stopped.
        EXPECT_TRUE(Child<QWidget>(dialog, "Inizia").isEnabled());
        EXPECT_TRUE(Child<QWidget>(dialog, "Fine").isEnabled());
        // The progress bar is hidden unless a calibration is running.
        EXPECT_EQ(Child<QProgressBar>(dialog, "Animazione").isHidden(), !running);
    }
}

// Through the program's Ui: the loop's ViewChanged redraws the open dialog, and "Salva"
// confirms it.
TEST(DiagnosticViewsTest, TheOpenViewFollowsTheLoopAndSalvaConfirmsIt)
{
    // The program's own Ui is used, so the redraw comes from ViewChanged rather than from a direct
    // Redraw call.
    QtUi ui;
    RegisterDiagnosticViews(ui.Views());
    ui.AttachGate(&view_tests::TestGate());
    Models models;
    QString shownWhileOpen;
    // A zero timer runs once the modal loop of RunModalView has started, so the active modal
    // widget is the opened dialog.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        models.Calibration.Present(
            {.Line = "4", .Passes = "9", .LineFactor = "1012", .Weight = "200"});
        // ViewChanged must redraw the open dialog: Kappa4 then shows 1012, four digits with no
        // padding.
        ui.ViewChanged(models.Calibration);
        shownWhileOpen = Child<QLineEdit>(*dialog, "Kappa4").text();
        // Clicking Salva ends the modal run, so RunModalView returns.
        Child<QPushButton>(*dialog, "Salva").click();
    });
    // RunModalView blocks until the dialog closes and returns true when Salva confirmed it.
    EXPECT_TRUE(ui.RunModalView(models.Calibration));
    EXPECT_EQ(shownWhileOpen, QStringLiteral("1012"));
}

}  // namespace
}  // namespace ortavel
