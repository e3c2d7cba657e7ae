/*
 * Runs the weighing tests of the assistance menu. Each command asks for an empty machine where it
 * must, refuses while the unit is off, and runs its modal view with a closing step. Most commands
 * also mark their test screen in state_.Tests while the view is open. While a screen is marked,
 * Feed reads the running test from the link into that screen's model and tells the UI it changed.
 * Calibration and the oscilloscope end by changing the stored configuration.
 */
#include "diagnostics/weighing_tests.h"

#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/test_thread_classes.h"
#include "operator/closing_steps.h"
#include "supervision/supervision_state.h"
#include "supervision/test_screen_scope.h"
#include "supervision/unit_off.h"

namespace ortavel {

using namespace literals;

// link_ may be null: Feed and the stored net and encoder commands check it before use.
WeighingTests::WeighingTests(WeighingTestsContext context)
    : ui_(context.ui),
      link_(context.link),
      settings_(context.settings),
      config_(settings_.Config()),
      state_(context.state),
      log_(context.log),
      printer_(context.printer),
      workingFolder_(std::move(context.workingFolder))
{
}

void WeighingTests::RegisterMenus(MenuOperations& menus)
{
    // Each handler captures this, so the tests must outlive the menus.
    menus.Add(MenuItem::AssistenzaPesoControlloCelle, [this] { ControlloCELLE1Click(); });
    menus.Add(MenuItem::AssistenzaPesoMemorizzato, [this] { Memorizzato1Click(); });
    menus.Add(MenuItem::AssistenzaPesoCalibrazione, [this] { Calibrazione1Click(); });
    menus.Add(MenuItem::AssistenzaPesoEncoder, [this] { Encoder1Click(); });
    menus.Add(MenuItem::AssistenzaPesoTestMagneti, [this] { TestMagneti1Click(); });
    menus.Add(MenuItem::AssistenzaPesoControlloTazze, [this] { ControlloTazze1Click(); });
    menus.Add(MenuItem::AssistenzaPesoOscilloscopio, [this] { Oscilloscopio1Click(); });
}

void WeighingTests::Feed()
{
    // With no link, Feed does nothing, whatever screen is marked.
    if (link_ == nullptr) {
        return;
    }
    switch (state_.Tests.TestScreen()) {
        case kCellTestScreen:
            // The cell test is requested again on each feed; the view changes only when the
            // request succeeds.
            if (link_->RequestCellTest()) {
                cells_.Present(link_->CellTest(), config_.WeightMultiplier);
                ui_.ViewChanged(cells_);
            }
            return;
        case kStoredNetScreen:
            FeedStoredNet();
            return;
        case kLineCalibrationScreen:
            FeedLineCalibration();
            return;
        case kEncoderScreen:
            FeedEncoder();
            return;
        case kEmptyCupsScreen:
            FeedEmptyCups();
            return;
        case kOscilloscopeScreen:
            FeedTrace();
            return;
        // Any other screen value is not fed.
        default:
            return;
    }
}

void WeighingTests::FeedStoredNet()
{
    const auto* thread = RunningTest<tTestMemorizzato>(*link_);
    if (thread == nullptr) {
        return;
    }
    // All four lines are presented and the view is told on every feed while the test's thread
    // runs.
    for (int line = 1; line <= kTestLines; ++line) {
        storedNet_.Present(line, thread->GetLine(line), config_.WeightMultiplier);
    }
    ui_.ViewChanged(storedNet_);
}

void WeighingTests::FeedLineCalibration()
{
    auto* thread = RunningTest<tCalibrazioneLinee>(*link_);
    if (thread == nullptr) {
        return;
    }
    // A feed with no record leaves the view as it was.
    if (const auto record = thread->TakeRecord()) {
        calibration_.Present(*record);
        ui_.ViewChanged(calibration_);
    }
}

void WeighingTests::FeedEncoder()
{
    if (const auto* thread = RunningTest<tTestEncoder>(*link_)) {
        encoder_.Present(thread->GetValues());
        ui_.ViewChanged(encoder_);
    }
}

void WeighingTests::FeedEmptyCups()
{
    auto* thread = RunningTest<tControlloTazzeVuote>(*link_);
    // Nothing is taken from the thread unless the model is running.
    if (!emptyCups_.Running || thread == nullptr) {
        return;
    }
    if (const auto record = thread->TakeRecord()) {
        emptyCups_.Present(*record);
        ui_.ViewChanged(emptyCups_);
    }
}

void WeighingTests::FeedTrace()
{
    auto* thread = RunningTest<tTracciaGrafica>(*link_);
    if (!oscilloscope_.Running || thread == nullptr) {
        return;
    }
    if (const auto trace = thread->TakeRecord()) {
        oscilloscope_.Present(*trace);
        // The model always gets the trace; the view is told only when there is no remote taker or
        // it declines the trace.
        if (remoteTraces_ == nullptr || !remoteTraces_->TakeTrace(*trace)) {
            ui_.ViewChanged(oscilloscope_);
        }
    }
}

void WeighingTests::ControlloCELLE1Click()
{
    if (RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    // While the scope lives, the cell test screen is marked, so Feed refreshes cells_ under the
    // modal view.
    const TestScreenScope screen(state_.Tests, kCellTestScreen);
    ui_.RunModalView(cells_);
}

// The test is ended after the view closes even when the unit refused to start it, so that
// the operator hears that it did not run.
void WeighingTests::Memorizzato1Click()
{
    if (RefusedWhileUnitOff(ui_, state_) || link_ == nullptr) {
        return;
    }
    const TestScreenScope screen(state_.Tests, kStoredNetScreen, [this] { link_->StopStoredNetTest(); });
    storedNet_.Clear();
    // The tares are shown only when the unit answers the request; otherwise the tare fields stay
    // as Clear left them.
    if (link_->RequestLineTares()) {
        storedNet_.ShowLineTares(link_->CellTest(), config_.WeightMultiplier);
    }
    RunThenClose(
        [this] {
            // The view opens only if the unit accepts the start.
            if (link_->StartStoredNetTest()) {
                ui_.RunModalView(storedNet_);
            }
        },
        [this] {
            if (!link_->StopStoredNetTest()) {
                ui_.Beep();
                ui_.ShowMessage(MessageKind::Error, "Termine Memorizzato non accettato!");
            }
        });
}

void WeighingTests::Calibrazione1Click()
{
    log_.WriteLog("iniz calibrazione\r\n");
    // A No, or a unit that is off, returns with only the opening line logged.
    if (!ui_.Ask(MessageKind::Information,
                 "Verificare che la macchina sia vuota, premere Yes "
                 "per eseguire la calibrazione.",
                 DefaultAnswer::Yes) ||
        RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    {
        // The inner block ends the screen before the closing log line.
        const TestScreenScope screen(state_.Tests, kLineCalibrationScreen,
                                     [this] { calibration_.Finish(); });
        calibration_.Open(config_, link_);
        const bool saved = RunThenClose([this] { return ui_.RunModalView(calibration_); },
                                        [this] { calibration_.Finish(); });
        // Only a view that returns true saves the K constants; any other close leaves the
        // configuration unchanged.
        if (saved) {
            SaveCalibration();
        }
    }
    log_.WriteLog("fine calibrazione\r\n");
}

// The K fields that hold a number become the lines' constants; the unit gets them on its own
// when its board takes them, or with the whole configuration otherwise. It gets the constants
// as stored: a field that holds no number keeps its line's constant, and never reaches the
// unit as text.
void WeighingTests::SaveCalibration()
{
    settings_.Change(SettingOrigin::Calibration, [this](MachineConfig& config) {
        for (std::size_t line = 0; line < config.LineK.size(); ++line) {
            if (const auto k = TryStrToInt(calibration_.Kappa[line])) {
                config.LineK[line] = *k;
            }
        }
    });
    state_.Unit.QueueCalibration(CalibrationData(config_));
}

void WeighingTests::Encoder1Click()
{
    // The encoder test is started before the screen is marked, and a refused start ends the
    // command with no view and no message.
    if (RefusedWhileUnitOff(ui_, state_) || link_ == nullptr || !link_->StartEncoderTest()) {
        return;
    }
    const TestScreenScope screen(state_.Tests, kEncoderScreen, [this] { link_->StopEncoderTest(); });
    encoder_.Clear();
    // A refused stop is only beeped.
    RunThenClose([this] { ui_.RunModalView(encoder_); },
                 [this] {
                     if (!link_->StopEncoderTest()) {
                         ui_.Beep();
                     }
                 });
}

void WeighingTests::TestMagneti1Click()
{
    log_.WriteLog("iniz test magneti\r\n");
    if (!ui_.Ask(MessageKind::Information,
                 "Verificare che la macchina sia vuota, premere Yes per eseguire il Test.",
                 DefaultAnswer::Yes) ||
        RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    // No test screen is marked here, so Feed feeds nothing while this view is open.
    magnets_.Open(link_);
    RunThenClose([this] { ui_.RunModalView(magnets_); }, [this] { magnets_.Close(); });
    log_.WriteLog("fine test magneti\r\n");
}

void WeighingTests::ControlloTazze1Click()
{
    log_.WriteLog("iniz controllo tazze\r\n");
    if (!ui_.Ask(MessageKind::Information,
                 "Verificare che la macchina sia vuota, premere Yes per eseguire il test.",
                 DefaultAnswer::Yes) ||
        RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    {
        const TestScreenScope screen(state_.Tests, kEmptyCupsScreen, [this] { emptyCups_.Close(); });
        emptyCups_.Open(config_.WeightMultiplier, link_);
        RunThenClose([this] { ui_.RunModalView(emptyCups_); }, [this] { emptyCups_.Close(); });
    }
    log_.WriteLog("fine controllo tazze\r\n");
}

// "Aggiorna" keeps the phase the operator settled on and opens the view again with it as the
// reference; any other close ends the command.
void WeighingTests::Oscilloscopio1Click()
{
    if (!ui_.Ask(MessageKind::Information,
                 "Attenzione! nel quadro che segue è possibile alterare il funzionamento della "
                 "macchina, si vuole proseguire?"_cp,
                 DefaultAnswer::Yes) ||
        RefusedWhileUnitOff(ui_, state_)) {
        return;
    }
    const TestScreenScope screen(state_.Tests, kOscilloscopeScreen, [this] { oscilloscope_.Close(); });
    // Each true return means "Aggiorna": the settled phase is saved and the view opens again.
    while (RunOscilloscopeOnce()) {
        SaveEncoderZero();
    }
}

// A capture still running when the view closes ends with it, "Aggiorna" included: the view
// opens again not capturing, and the unit must not go on streaming traces nobody takes.
bool WeighingTests::RunOscilloscopeOnce()
{
    // Open runs again on each pass, so each reopened view starts from the link, settings and
    // folder as they are at that moment.
    oscilloscope_.Open({.Link = link_,
                        .Operator = &ui_,
                        .Printer = printer_.get(),
                        .Config = &config_,
                        .TraceFolder = workingFolder_});
    return RunThenClose([this] { return ui_.RunModalView(oscilloscope_); },
                        [this] { oscilloscope_.Close(); });
}

void WeighingTests::SaveEncoderZero()
{
    settings_.Change(SettingOrigin::Oscilloscope, [this](MachineConfig& config) {
        // The phase the operator settled on becomes the encoder zero, and the unit is then asked
        // to reinitialise.
        config.EncoderZero = oscilloscope_.SettledPhase();
    });
    state_.Unit.RequestReinitialisation();
}

}  // namespace ortavel
