// What the main thread keeps of the colour unit between passes: how many passes it is left
// alone before it is configured again or sent a program. The colour system owns it; the others
// only read it.
#pragma once

namespace ortavel {

class ColourUnitRecord {
public:
    // Passes still to wait; start-up leaves the unit this many to wake.
    int ColourHoldOff() const { return holdOff_; }

    // The colour system's pass: one pass less to wait.
    void CountDownHoldOff()
    {
        if (holdOff_ >= 1) {
            --holdOff_;
        }
    }
    // Leaves the unit alone for this many passes (after a program went to it, say).
    void HoldOffFor(int passes) { holdOff_ = passes; }

private:
    int holdOff_ = 50;
};

}  // namespace ortavel
