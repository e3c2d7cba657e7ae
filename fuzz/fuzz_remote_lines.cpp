// Any bytes from remote technicians, in receive events of any size, logged in or not: the
// session never fails, every reply is one line (no line end inside), a recognised command ends
// with "OK", and whatever runs leaves TestScreen back at 0 once "stop" comes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/settings_service.h"
#include "diagnostics/weighing_tests.h"
#include "fuzz_support.h"
#include "link/event_log.h"
#include "remote/remote_session.h"
#include "reports/report_printer.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"

using ortavel::fuzz::Check;

namespace {

class SilentUi : public ortavel::Ui {
public:
    void Beep() override {}
    void ShowMessage(ortavel::MessageKind, std::string_view) override {}
    bool Ask(ortavel::MessageKind, std::string_view, ortavel::DefaultAnswer) override
    {
        return false;
    }
    std::optional<std::size_t> SelectFromList(ortavel::ListSelection&) override
    {
        return std::nullopt;
    }
    bool RunModalView(ortavel::ModalView&) override { return false; }
    std::optional<std::string> ChooseFileToSave(std::string_view, std::string_view,
                                                std::string_view) override
    {
        return std::nullopt;
    }
    void SetPanel(int, std::string_view, ortavel::PanelAlignment) override {}
    void ShowNotice(std::string_view) override {}
    void ShowTransfer(std::string_view) override {}
    void ShowProgress(std::string_view, int, int) override {}
    void ShowStatusBarTexts(const ortavel::StatusBarTexts&) override {}
    void ShowAlarm(std::string_view, std::string_view) override {}
    void ViewChanged(const ortavel::ModalView&) override {}
    void MainWindowChanged() override {}
    void StartTimer1() override {}
    void CloseMainWindow() override {}
    void Terminate() override {}
    void ShowCommandWaiting(bool) override {}
};

// Events are cut at the byte 0xFF; an event starting with 0xFE is preceded by the greeting.
constexpr char kEventEnd = '\xff';
constexpr char kGreetFirst = '\xfe';

}  // namespace

// The rest of the program answers nothing, no trace is the technician's, and no event is kept.
class NoPorts : public ortavel::UnitDownloads,
                public ortavel::RemoteTraceSink,
                public ortavel::EventSink {
public:
    void Record(ortavel::EventKind, ortavel::EventSeverity, std::string_view) override {}
    bool TransferRunning() const override { return false; }
    void TransferStep() override {}
    void LoadWorkProgramIntoUnit(int) override {}
    bool LoadNoteIntoUnit(int) override { return false; }
    int ProgramCount() const override { return 0; }
    bool TakeTrace(const ortavel::rcTracciaGrafica&) override { return false; }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    SilentUi ui;
    NoPorts ports;
    // A set_kappa or set_cfg writes the settings, as it does in the program.
    ortavel::SettingsService settings(ortavel::fuzz::Folder() / "ov7.ini", ports);
    ortavel::SupervisionState state;
    state.Unit.RecordReply({});
    ortavel::MainWindowModel mainWindow;
    // Every login attempt is logged; a fuzzer makes millions.
    const ortavel::EventLog log("/dev/null",
                                [] { return ortavel::LocalDateTime{2026, 1, 1, 8, 0, 0}; });
    std::unique_ptr<ortavel::ReportPrinter> printer;
    const ortavel::UnitLinkHandle noLink;
    const ortavel::PanelKeepingUi panels(ui);
    ortavel::WeighingTests weighing({.ui = ui,
                                     .link = noLink,
                                     .settings = settings,
                                     .state = state,
                                     .log = log,
                                     .printer = printer,
                                     .workingFolder = ortavel::fuzz::Folder()});
    weighing.RouteTracesTo(ports);
    ortavel::RemoteSession session({.settings = settings,
                                    .link = noLink,
                                    .downloads = ports,
                                    .panels = panels,
                                    .programPath = {},
                                    .state = state,
                                    .mainWindow = mainWindow,
                                    .log = log,
                                    .events = ports,
                                    .weighingTests = weighing,
                                    .fileVersion = "0.1.0"});

    std::string_view rest = input;
    while (!rest.empty()) {
        std::string_view event = rest.substr(0, rest.find(kEventEnd));
        rest.remove_prefix(std::min(rest.size(), event.size() + 1));
        if (!event.empty() && event.front() == kGreetFirst) {
            session.Receive(1, std::string(ortavel::kRemoteGreeting) + "\r\n", "fuzz");
            event.remove_prefix(1);
        }
        const bool loggedIn = session.LoggedIn(1);
        const auto replies = session.Receive(1, event, "fuzz").Lines;
        for (const std::string& reply : replies) {
            Check(reply.find('\n') == std::string::npos);
        }
        if (loggedIn && replies.size() > 1) {
            Check(replies.back() == "OK");
        }
    }
    session.StopRemoteTest();
    Check(session.TestMode() == ortavel::RemoteTestMode::None);
    Check(state.Tests.TestScreen() == 0);
    return 0;
}
