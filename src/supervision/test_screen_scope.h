// TestScreen for as long as a scope lasts: a diagnostic view that is open, or an exchange of
// the workstation's own with the unit, keeps the loop's status requests off the line exactly
// that long. Back to 0 however the scope is left, an error included, or the polling would stay
// stopped for good.
#pragma once

#include "supervision/supervision_state.h"

namespace ortavel {

class TestScreenScope {
public:
    TestScreenScope(SupervisionState& state, int screen) : state_(state)
    {
        state_.TestScreen = screen;
    }
    ~TestScreenScope() { state_.TestScreen = 0; }
    TestScreenScope(const TestScreenScope&) = delete;
    TestScreenScope& operator=(const TestScreenScope&) = delete;

private:
    SupervisionState& state_;
};

}  // namespace ortavel
