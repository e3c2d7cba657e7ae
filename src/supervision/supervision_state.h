// What the subsystems share of the control unit and the lot in progress: one record per
// owner, each changed only through its owner's operations and read by the others.
#pragma once

#include "supervision/colour_unit_record.h"
#include "supervision/lot_record.h"
#include "supervision/test_session.h"
#include "supervision/unit_record.h"

namespace ortavel {

// TestScreen while an exchange of the workstation's own (a reload, the totals, magnet
// regulation, the tare table) keeps the status polling off the line.
constexpr int kOwnExchangeScreen = 99;

struct SupervisionState {
    // The unit and its link, kept by the supervision loop.
    UnitRecord Unit;
    // The test that holds the unit, and whether the technician's test closes its menus.
    TestSession Tests;
    // The lot in progress, kept by the notes and program loading.
    LotRecord Lot;
    // The colour unit's hold-off, counted by the colour system.
    ColourUnitRecord Colour;
};

}  // namespace ortavel
