// "Test Tazze Vuote" (TTestTazzeVuote): the unit weighs the empty cups going by and reports,
// per line, each cup whose reading lies beyond the limit the operator chose.
#pragma once

#include <string>

#include "diagnostics/view_fields.h"
#include "link/test_frames.h"

namespace ortavel {

class cVX40;

class EmptyCupsTestModel : public LiveView {
public:
    std::string LimiteGr;
    // The limit in the unit's weight units, 1 to 100; LimiteGr shows it in grams.
    UpDown Limit{1, 100, 10};
    LineFields NTazza;
    LineFields Valore;
    bool Running = false;  // a check runs: the loop shows its records

    std::string Caption() const override { return "Test Tazze Vuote"; }
    // Typing a number into LimiteGr moves its up-down.
    bool Type(std::string_view component, std::string_view text) override;
    PressOutcome Press(std::string_view button) override;
    std::vector<ViewField> Fields() const override;

    void Open(int weightMultiplier, cVX40* link);
    // The view closed: the check ends on the unit, whether or not one was started.
    void Close();
    void Present(const rcCOntrolloTazzeVuote& record);

private:
    void Begin();

    cVX40* link_ = nullptr;
    int weightMultiplier_ = 0;
};

}  // namespace ortavel
