// The weighing tests of "&Servizio" > "&Assistenza Peso": each menu entry starts a test on the
// control unit and shows its view modally, and while the view is open the supervision loop
// feeds it what the test's thread collected (Feed). TestScreen tells the loop which view is
// open; it is non-zero exactly while one is.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "config/settings_service.h"
#include "diagnostics/cell_test.h"
#include "diagnostics/empty_cups_test.h"
#include "diagnostics/encoder_test.h"
#include "diagnostics/line_calibration.h"
#include "diagnostics/magnet_test.h"
#include "diagnostics/oscilloscope.h"
#include "diagnostics/stored_net_test.h"
#include "link/unit_link_handle.h"
#include "operator/menu_operations.h"
#include "supervision/loop_roles.h"

namespace ortavel {

class EventLog;
struct SupervisionState;

// TestScreen of each view.
enum TestScreenOf : int {
    kCellTestScreen = 1,
    kStoredNetScreen = 2,
    kLineCalibrationScreen = 3,
    kEncoderScreen = 4,
    kEmptyCupsScreen = 5,
    kOscilloscopeScreen = 6,
};

// Where a trace goes instead of the chart while a remote technician watches the oscilloscope.
class RemoteTraceSink {
public:
    // True when the technician took the trace; false, and the view draws it.
    virtual bool TakeTrace(const rcTracciaGrafica& trace) = 0;

protected:
    ~RemoteTraceSink() = default;
};

struct WeighingTestsContext {
    Ui& ui;
    const UnitLinkHandle& link;
    SettingsService& settings;
    SupervisionState& state;
    const EventLog& log;
    const std::unique_ptr<ReportPrinter>& printer;
    std::filesystem::path workingFolder;  // where the trace logs go
};

class WeighingTests : public TestFeed {
public:
    explicit WeighingTests(WeighingTestsContext context);

    void RegisterMenus(MenuOperations& menus);
    // The remote technician's server, built on these tests, takes the oscilloscope's traces
    // while the technician runs it; until it is handed in, the view draws every trace.
    void RouteTracesTo(RemoteTraceSink& sink) { remoteTraces_ = &sink; }

    // One pass of the loop: the open view gets what its test brought since the last pass.
    void Feed() override;

    void ControlloCELLE1Click();
    void Memorizzato1Click();
    void Calibrazione1Click();
    void Encoder1Click();
    void TestMagneti1Click();
    void ControlloTazze1Click();
    void Oscilloscopio1Click();

    // The views' models, which the remote technician's tests share.
    CellTestModel& Cells() { return cells_; }
    StoredNetTestModel& StoredNet() { return storedNet_; }
    OscilloscopeModel& Oscilloscope() { return oscilloscope_; }

private:
    void FeedStoredNet();
    void FeedLineCalibration();
    void FeedEncoder();
    void FeedEmptyCups();
    void FeedTrace();
    void SaveCalibration();
    void SaveEncoderZero();
    bool RunOscilloscopeOnce();

    Ui& ui_;
    const UnitLinkHandle& link_;
    SettingsService& settings_;
    const MachineConfig& config_;
    SupervisionState& state_;
    const EventLog& log_;
    const std::unique_ptr<ReportPrinter>& printer_;
    std::filesystem::path workingFolder_;
    RemoteTraceSink* remoteTraces_ = nullptr;

    // The views keep what they show between openings, as the program's views always have.
    CellTestModel cells_;
    StoredNetTestModel storedNet_;
    LineCalibrationModel calibration_;
    EncoderTestModel encoder_;
    MagnetTestModel magnets_;
    EmptyCupsTestModel emptyCups_;
    OscilloscopeModel oscilloscope_;
};

}  // namespace ortavel
