// "Calibrazione Linee" (TCalibrazione_Linee): the automatic calibration of the four weighing
// lines with a sample weight, the line constants K it finds, and the operator's corrections.
#pragma once

#include <string>

#include "diagnostics/view_fields.h"
#include "link/test_frames.h"

namespace ortavel {

class cVX40;
struct MachineConfig;

// The sample weights the unit calibrates with, in its own weight units.
constexpr int kLightestSampleWeight = 150;
constexpr int kHeaviestSampleWeight = 999;

// The four line constants as the unit takes them: each right-aligned in 4, blanks as zeros.
std::string CalibrationData(const MachineConfig& config);

// The four correction buttons: each moves every K by its step while the K is within the bound
// the step heads for.
std::string CorrectedK(std::string_view k, std::string_view button);

class LineCalibrationModel : public LiveView {
public:
    std::string PesoCamp = "200";
    LineFields Kappa;
    LineFields NPass;
    LineFields Peso;
    // A calibration runs: the busy animation turns, and "Salva", the K fields and the
    // corrections are disabled until it ends.
    bool Running = false;

    std::string Caption() const override { return "Calibrazione Linee"; }
    bool Type(std::string_view component, std::string_view text) override;
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    // The K fields from the installation; the passes and weights cleared; with a multiplier above
    // 0, the sample weight of 200 units in grams.
    void Open(const MachineConfig& config, cVX40* link);
    // Ends a calibration still running ("Fine", and the view's closing).
    void Finish();
    // One record of the calibration thread, into the fields of its line.
    void Present(const rcCalibrazioneLinee& record);

private:
    void Start();

    cVX40* link_ = nullptr;
    int weightMultiplier_ = 0;
};

}  // namespace ortavel
