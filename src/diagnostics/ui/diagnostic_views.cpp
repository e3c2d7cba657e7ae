#include "diagnostics/ui/diagnostic_views.h"

#include "diagnostics/ui/cell_test_dialog.h"
#include "diagnostics/ui/empty_cups_test_dialog.h"
#include "diagnostics/ui/encoder_test_dialog.h"
#include "diagnostics/ui/line_calibration_dialog.h"
#include "diagnostics/ui/magnet_test_dialog.h"
#include "diagnostics/ui/oscilloscope_dialog.h"
#include "diagnostics/ui/stored_net_test_dialog.h"

namespace ortavel {

namespace {

template <class Model, class Dialog>
void RegisterDialog(ViewRegistry& views)
{
    views.Register<Model>([](Model& model, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<Dialog>(model, parent);
    });
}

}  // namespace

void RegisterDiagnosticViews(ViewRegistry& views)
{
    RegisterDialog<CellTestModel, TTestCelle>(views);
    RegisterDialog<StoredNetTestModel, TTestMem>(views);
    RegisterDialog<LineCalibrationModel, TCalibrazione_Linee>(views);
    RegisterDialog<EncoderTestModel, TTestEncoder>(views);
    RegisterDialog<MagnetTestModel, TTestMagneti>(views);
    RegisterDialog<EmptyCupsTestModel, TTestTazzeVuote>(views);
    RegisterDialog<OscilloscopeModel, TTestOscilloscopio>(views);
}

}  // namespace ortavel
