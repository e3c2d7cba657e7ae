/*
 * Pairs each diagnostic model with its Qt dialog in the view registry. There are seven pairs: the
 * cell, stored net, line calibration, encoder, magnet, empty cups and oscilloscope tests, so that
 * the registry can open a model's matching window.
 */
#include "diagnostics/ui/diagnostic_views.h"

#include "diagnostics/ui/cell_test_dialog.h"
#include "diagnostics/ui/empty_cups_test_dialog.h"
#include "diagnostics/ui/encoder_test_dialog.h"
#include "diagnostics/ui/line_calibration_dialog.h"
#include "diagnostics/ui/magnet_test_dialog.h"
#include "diagnostics/ui/oscilloscope_dialog.h"
#include "diagnostics/ui/stored_net_test_dialog.h"

namespace ortavel {

void RegisterDiagnosticViews(ViewRegistry& views)
{
    views.RegisterDialog<CellTestModel, TTestCelle>();
    views.RegisterDialog<StoredNetTestModel, TTestMem>();
    views.RegisterDialog<LineCalibrationModel, TCalibrazione_Linee>();
    views.RegisterDialog<EncoderTestModel, TTestEncoder>();
    views.RegisterDialog<MagnetTestModel, TTestMagneti>();
    views.RegisterDialog<EmptyCupsTestModel, TTestTazzeVuote>();
    views.RegisterDialog<OscilloscopeModel, TTestOscilloscopio>();
}

}  // namespace ortavel
