// "TEST NETTO MEMORIZZATO" (TTestMem): per line, the last cup the unit weighed during the stored
// test, with its tare, net weight and class.
#pragma once

#include "diagnostics/view_fields.h"
#include "link/reply_records.h"
#include "link/test_frames.h"

namespace ortavel {

class StoredNetTestModel : public LiveView {
public:
    LineFields Ntazza;
    LineFields Tara;
    LineFields Netto;
    LineFields Classe;

    std::string Caption() const override { return "TEST NETTO MEMORIZZATO"; }
    bool Type(std::string_view, std::string_view) override { return false; }
    PressOutcome Press(std::string_view) override { return PressOutcome::NoSuchButton; }
    std::vector<ViewField> Fields() const override;

    // Before the test: every tare reads "0000" and the other fields are empty.
    void Clear();
    // The line tares the unit reported for "R", each multiplied when the multiplier is above 0
    // and right-aligned in 4.
    void ShowLineTares(const rcTestCelle& tares, int weightMultiplier);
    // The latest values of line 1 to 4. A tare of "   0" means the unit has none yet for the line:
    // the one shown stays.
    void Present(int line, const rcTestMemorizzato& values, int weightMultiplier);
};

}  // namespace ortavel
