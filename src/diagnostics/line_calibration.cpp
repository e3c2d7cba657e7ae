/*
 * Runs the line calibration view. Open loads each K from the installation. Type and the correction
 * buttons change the fields only while no calibration runs. Start turns the sample weight into the
 * unit's units and asks the link to begin. Each record from the unit goes through Present into its
 * line's fields, and Finish stops the run. CalibrationData writes the installed constants in the
 * form the unit takes.
 */
#include "diagnostics/line_calibration.h"

#include <array>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/machine_config.h"
#include "diagnostics/weight_scaling.h"
#include "link/cvx40.h"

namespace ortavel {

namespace {

constexpr std::size_t kFieldWidth = 4;

struct Correction {
    std::string_view Button;
    int Step;
    int Bound;  // the value is corrected only while it is below (or, stepping down, above) this
};

// Raising steps by 50 or 20 while K is below 1100, and lowering steps by 20 or 50 while K is above
// 700; the names hold the grams the operator sees, the steps hold K units.
constexpr std::array<Correction, 4> kCorrections{{
    {"+5gr", 50, 1100},
    {"+1gr", 20, 1100},
    {"-1gr", -20, 700},
    {"-5gr", -50, 700},
}};

const Correction* FindCorrection(std::string_view button)
{
    for (const Correction& correction : kCorrections) {
        if (correction.Button == button) {
            return &correction;
        }
    }
    return nullptr;
}

// A record's field as a number right-aligned in 4; a field that is no number reads as 0.
std::string NumberField(std::string_view text)
{
    return RightAlignedNumber(TryStrToInt(text).value_or(0), kFieldWidth);
}

}  // namespace

std::string CorrectedK(std::string_view k, std::string_view button)
{
    const Correction* correction = FindCorrection(button);
    // A K that is no number counts as 0, so "+1gr" turns it into "  20", while "-1gr" leaves it as
    // "   0".
    const int value = TryStrToInt(k).value_or(0);
    if (correction == nullptr) {
        // An unknown button gives back the text exactly as it came, not right-aligned.
        return std::string(k);
    }
    // Only the value before the step is checked: with "+5gr", 1090 becomes 1140, past the bound,
    // and a K of 1100 stays at 1100.
    const bool within =
        correction->Step > 0 ? value < correction->Bound : value > correction->Bound;
    return RightAlignedNumber(within ? value + correction->Step : value, kFieldWidth);
}

bool LineCalibrationModel::Type(std::string_view component, std::string_view text)
{
    // Typing while a calibration runs is ignored, but the field is still claimed, so it is never
    // reported as unknown.
    if (component == "PesoCamp") {
        if (!Running) {
            PesoCamp = text;
        }
        return true;
    }
    if (std::string* k = FindLineField(Kappa, "Kappa", component)) {
        // The unit takes four digits for each line.
        if (!Running) {
            *k = text.substr(0, kFieldWidth);
        }
        return true;
    }
    return false;
}

PressOutcome LineCalibrationModel::Press(std::string_view button)
{
    if (button == "Inizia") {
        Start();
        return PressOutcome::Done;
    }
    if (button == "Fine") {
        Finish();
        return PressOutcome::Done;
    }
    if (button == "Salva") {
        // Confirms only when no calibration runs; during a run, "Salva" does nothing.
        return Running ? PressOutcome::Done : PressOutcome::Confirms;
    }
    if (FindCorrection(button) == nullptr) {
        return PressOutcome::NoSuchButton;
    }
    // One correction press moves every line's K at once.
    if (!Running) {
        for (std::string& k : Kappa) {
            k = CorrectedK(k, button);
        }
    }
    return PressOutcome::Done;
}

std::vector<ViewField> LineCalibrationModel::Fields() const
{
    std::vector<ViewField> fields{{"PesoCamp", PesoCamp}};
    AppendLineFields(fields, "NPass", NPass);
    AppendLineFields(fields, "Peso", Peso);
    AppendLineFields(fields, "Kappa", Kappa);
    return fields;
}

void LineCalibrationModel::Open(const MachineConfig& config, cVX40* link)
{
    link_ = link;
    weightMultiplier_ = config.WeightMultiplier;
    Running = false;
    for (std::size_t line = 0; line < Kappa.size(); ++line) {
        Kappa[line] = RightAlignedNumber(config.LineK[line], kFieldWidth);
    }
    NPass.fill("");
    Peso.fill("");
    // With a multiplier of 0 or less, the sample weight keeps whatever it held, "200" on the first
    // opening; a multiplier of 5 gives "1000".
    if (weightMultiplier_ > 0) {
        PesoCamp = std::to_string(200 * weightMultiplier_);
    }
}

// The unit weighs in its own units: with a multiplier the grams typed become units, and the
// field shows the grams that those units really are.
void LineCalibrationModel::Start()
{
    if (Running) {
        return;
    }
    int weight = StrToInt(PesoCamp);
    // Grams are divided down and the field shows the grams that remain. With multiplier 5, a typed
    // 1003 becomes 200 units and shows "1000". A multiplier of 0 or 1 leaves the typed number as
    // units.
    if (weightMultiplier_ > 1) {
        weight /= weightMultiplier_;
        PesoCamp =
            RightAlignedNumber(static_cast<long long>(weight) * weightMultiplier_, kFieldWidth);
    }
    // Outside 150 to 999 units, or with no link, nothing is sent and Running stays false.
    if (weight < kLightestSampleWeight || weight > kHeaviestSampleWeight || link_ == nullptr) {
        return;
    }
    // Every weight accepted above has three digits, so the unit receives them as they stand, e.g.
    // "200"; Running takes the link's answer.
    Running = link_->StartLineCalibration(ZeroFilledNumber(weight, 3));
}

void LineCalibrationModel::Finish()
{
    // The stop goes to the unit only during a run, yet Running is cleared in every case.
    if (Running && link_ != nullptr) {
        link_->StopLineCalibration();
    }
    Running = false;
}

void LineCalibrationModel::Present(const rcCalibrazioneLinee& record)
{
    const auto line = LineOfDigit(record.Line);
    // A record whose line digit is not recognised is dropped.
    if (!line) {
        return;
    }
    const auto index = static_cast<std::size_t>(*line - 1);
    NPass[index] = NumberField(record.Passes);
    Peso[index] = ScaledWeight(NumberField(record.Weight), weightMultiplier_);
    Kappa[index] = NumberField(record.LineFactor);
}

std::string CalibrationData(const MachineConfig& config)
{
    std::string text;
    for (const int k : config.LineK) {
        text += RightAlignedNumber(k, kFieldWidth);
    }
    // Installed K values of 850 and 1200 give " 850" and "1200", which are sent as "0850" and
    // "1200".
    return BlanksToZeros(text);
}

}  // namespace ortavel
