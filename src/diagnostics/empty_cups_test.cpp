/*
 * Runs the empty-cups check. Open binds the link and weight multiplier and resets the limit to 10
 * unit steps. Type takes a new limit and shows it in grams, and pressing "Inizio" starts the check
 * with that limit turned back into the unit's own steps. A check that is already running is
 * stopped, and Begin pauses before starting the next one. Each reply record fills one line with
 * its cup number and scaled value, and Close stops the check.
 */
#include "diagnostics/empty_cups_test.h"

#include <chrono>

#include "base/formats.h"
#include "base/numbers.h"
#include "diagnostics/weight_scaling.h"
#include "link/cvx40.h"
#include "link/link_clock.h"

namespace ortavel {

namespace {

constexpr int kDefaultLimit = 10;

// The unit needs a moment after the ESC of one check before it takes the next.
constexpr long long kRestartPause = std::chrono::milliseconds(170) / kReplyTimeoutUnit;

}  // namespace

bool EmptyCupsTestModel::Type(std::string_view component, std::string_view text)
{
    if (component != "LimiteGr") {
        return false;
    }
    if (Limit.TypeNumber(text)) {
        // A multiplier of 0 counts as 1. With Position 12 and multiplier 5, grams is 60 and
        // LimiteGr becomes "060".
        const int grams = Limit.Position * (weightMultiplier_ == 0 ? 1 : weightMultiplier_);
        LimiteGr = ZeroFilledNumber(grams, 3);
    }
    // The component is known, so this returns true even when TypeNumber rejects the text.
    return true;
}

PressOutcome EmptyCupsTestModel::Press(std::string_view button)
{
    if (button != "Inizio") {
        return PressOutcome::NoSuchButton;
    }
    Begin();
    return PressOutcome::Done;
}

std::vector<ViewField> EmptyCupsTestModel::Fields() const
{
    std::vector<ViewField> fields{{"LimiteGr", LimiteGr}};
    AppendLineFields(fields, "NTazza", NTazza);
    AppendLineFields(fields, "Valore", Valore);
    return fields;
}

void EmptyCupsTestModel::Open(int weightMultiplier, cVX40* link)
{
    link_ = link;
    weightMultiplier_ = weightMultiplier;
    Running = false;
    Limit.Position = kDefaultLimit;
    // With multiplier 5 this shows "50". Any multiplier below 1 shows "010".
    LimiteGr = weightMultiplier < 1 ? "010" : std::to_string(kDefaultLimit * weightMultiplier);
}

// The limit goes to the unit in its own units.
void EmptyCupsTestModel::Begin()
{
    if (link_ == nullptr) {
        return;
    }
    if (Running) {
        link_->StopEmptyCupsTest();
        Running = false;
        link_->Pause(kRestartPause);
    }
    const std::string limit =
        weightMultiplier_ > 0 ? std::to_string(StrToInt(LimiteGr) / weightMultiplier_) : LimiteGr;
    Running = link_->StartEmptyCupsTest(limit);
}

void EmptyCupsTestModel::Close()
{
    Running = false;
    if (link_ != nullptr) {
        link_->StopEmptyCupsTest();
    }
}

void EmptyCupsTestModel::Present(const rcCOntrolloTazzeVuote& record)
{
    const auto line = LineOfDigit(record.Line);
    if (!line) {
        return;
    }
    const auto index = static_cast<std::size_t>(*line - 1);
    NTazza[index] = record.Cup;
    Valore[index] = ScaledSignedWeight(record.Value, weightMultiplier_);
}

}  // namespace ortavel
