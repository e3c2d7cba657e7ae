// The simulated weighing control unit, for integration tests, benchmarks and the
// ortavel-sim-centralina tool:
//
//     ortavel::sim::SimulatorOptions options;
//     options.BoardType = 3;
//     ortavel::sim::PseudoTerminalServer unit(options);
//     unit.Start();
//     ... open unit.SlavePath() as the serial port ...
//     unit.Model()->SetFaults({.NoEcho = true});
//     unit.Stop();
//
// ControlUnitModel is the unit itself, with no I/O and no clock, for byte-by-byte tests.
#pragma once

#include "control_unit/command_line.h"
#include "control_unit/control_unit_model.h"
#include "control_unit/pseudo_terminal_server.h"
#include "control_unit/simulator_options.h"
