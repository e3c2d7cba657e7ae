// "informazioni interne": three numbers for the service technician, opened by a double click on
// the main window's status bar: the colour link's status, whether its connection is up, and
// the passes left before the automatic colour sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "operator/ui_port.h"

namespace ortavel {

class InternalInformationModel : public LiveView {
public:
    // The captions, as the view shows them beside the numbers.
    static constexpr std::string_view kLinkStatusCaption = "status connection colore";
    static constexpr std::string_view kConnectedCaption = "uploading status";
    static constexpr std::string_view kHoldOffCaption = "refresh status ";

    std::string LinkStatus;
    std::string Connected;
    std::string HoldOff;

    std::string Caption() const override { return "informazioni interne"; }
    bool Type(std::string_view, std::string_view) override { return false; }
    // "OK" closes the view.
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Fill(int linkStatus, bool connected, int holdOff);
};

}  // namespace ortavel
