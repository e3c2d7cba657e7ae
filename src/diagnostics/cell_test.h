// "Test Celle" (TTestCelle): the raw readings of the four load cells, read again at every pass
// of the supervision loop while the view is open.
#pragma once

#include "diagnostics/view_fields.h"
#include "link/reply_records.h"

namespace ortavel {

class CellTestModel : public LiveView {
public:
    LineFields Cella;

    std::string Caption() const override { return "Test Celle"; }
    bool Type(std::string_view, std::string_view) override { return false; }
    PressOutcome Press(std::string_view) override { return PressOutcome::NoSuchButton; }
    std::vector<ViewField> Fields() const override;

    // Entries 1 to 4 of the unit's reply to "Q", scaled.
    void Present(const rcTestCelle& cells, int weightMultiplier);
};

}  // namespace ortavel
