#include "remote/remote_session.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/machine_config.h"
#include "config/settings_service.h"
#include "diagnostics/weighing_tests.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "remote/remote_config_text.h"
#include "supervision/main_window_model.h"
#include "supervision/supervision_state.h"

namespace ortavel {

namespace {

constexpr std::string_view kOk = "OK";
constexpr std::string_view kUnknown = "Unknown command..";
constexpr std::string_view kNotAuthorised = "accesso da remoto non autorizzato";
constexpr std::string_view kNotConnected = "Centralina non collegata";
constexpr std::size_t kKappaWidth = 4;
constexpr std::size_t kTraceHalf = 50;

// The line of one receive event: nothing without a line feed, else the text before the first
// carriage return, empty when there is none, so that a line feed never reaches the unit or the
// log inside a command. The rest of the event is not kept.
std::optional<std::string_view> EventLine(std::string_view bytes)
{
    if (bytes.find('\n') == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = bytes.find('\r');
    return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end);
}

std::string ValuesLine(const LineFields& values)
{
    std::string line;
    for (const std::string& value : values) {
        line += value + " ";
    }
    return line;
}

}  // namespace

struct RemoteSession::Command {
    std::string_view Word;
    bool WholeLine;
    Replies (RemoteSession::*Run)(std::string_view line);
};

// In the order the lines are tried; at most one fits any line.
const std::vector<RemoteSession::Command>& RemoteSession::Commands()
{
    static const std::vector<Command> commands{
        {"exit", true, &RemoteSession::Exit},
        {"print", false, &RemoteSession::Print},
        {"read ", false, &RemoteSession::Read},
        {"reset", false, &RemoteSession::Reset},
        {"rundir", false, &RemoteSession::RunDirectory},
        {"req_taraupdate", false, &RemoteSession::TareUpdate},
        {"reload", false, &RemoteSession::Reload},
        {"set_kappa ", false, &RemoteSession::SetKappa},
        {"release", false, &RemoteSession::Release},
        {"test_celle", false, &RemoteSession::TestCells},
        {"req_kappa", false, &RemoteSession::RequestKappa},
        {"req_cfg", true, &RemoteSession::RequestConfig},
        {"set_cfg=", false, &RemoteSession::SetConfig},
        {"test_tara", false, &RemoteSession::TestTare},
        {"test_netto", false, &RemoteSession::TestNet},
        {"test_osc ", false, &RemoteSession::TestOscilloscope},
        {"", true, &RemoteSession::TestValues},
        {"status", false, &RemoteSession::Status},
        {"stop", false, &RemoteSession::Stop},
    };
    return commands;
}

RemoteSession::RemoteSession(RemoteContext context)
    : settings_(context.settings),
      link_(context.link),
      config_(settings_.Config()),
      downloads_(context.downloads),
      panels_(context.panels),
      programPath_(std::move(context.programPath)),
      state_(context.state),
      mainWindow_(context.mainWindow),
      log_(context.log),
      events_(context.events),
      weighingTests_(context.weighingTests),
      fileVersion_(std::move(context.fileVersion))
{
}

RemoteReply RemoteSession::Receive(RemoteConnectionId connection, std::string_view bytes,
                                   std::string_view peer, bool loginAllowed)
{
    const auto line = EventLine(bytes);
    if (!line) {
        return {};
    }
    current_ = connection;
    if (LoggedIn(connection)) {
        return {Run(*line)};
    }
    return Login(*line, peer, loginAllowed);
}

bool RemoteSession::LoggedIn(RemoteConnectionId connection) const
{
    return std::find(loggedIn_.begin(), loggedIn_.end(), connection) != loggedIn_.end();
}

std::optional<RemoteConnectionId> RemoteSession::FirstLoggedIn() const
{
    if (loggedIn_.empty()) {
        return std::nullopt;
    }
    return loggedIn_.front();
}

// A wrong greeting, and a right one without the operator's consent, is left to the server to
// log and count as any refusal: it knows how often the address tried.
// Memo1 starts afresh when the panel shows; a second technician joins what the first sees.
RemoteReply RemoteSession::Login(std::string_view line, std::string_view peer, bool allowed)
{
    if (line != kRemoteGreeting) {
        return {{std::string(kNotAuthorised)}, true};
    }
    if (!allowed) {
        events_.Record(
            EventKind::Remote, EventSeverity::Warning,
            "Accesso remoto rifiutato: assistenza non attivata (" + std::string(peer) + ")");
        return {{std::string(kNotAuthorised)}, true};
    }
    log_.WriteLog("accesso remoto da " + std::string(peer) + ": autorizzato\r\n");
    events_.Record(EventKind::Remote, EventSeverity::Info,
                   "Accesso remoto da " + std::string(peer) + ": autorizzato");
    if (loggedIn_.empty()) {
        panel_.Memo1.Clear();
    }
    loggedIn_.push_back(current_);
    panel_.Visible = true;
    Note("Login from Remote");
    return {{"accesso da remoto autorizzato"}};
}

void RemoteSession::LogOut(RemoteConnectionId connection)
{
    std::erase(loggedIn_, connection);
    panel_.Visible = !loggedIn_.empty();
}

RemoteSession::Replies RemoteSession::Run(std::string_view line)
{
    for (const Command& command : Commands()) {
        const bool fits = command.WholeLine ? line == command.Word : line.starts_with(command.Word);
        if (!fits || (command.Word.empty() && TestMode() == RemoteTestMode::None)) {
            continue;
        }
        return RunCommand(command, line);
    }
    return {std::string(kUnknown)};
}

// A field that is no number, or a configuration text that does not fit, refuses the command
// whole: nothing is applied or saved and no "OK" goes back. The technician's mistake is noted on
// the panel and in the log rather than in a box the operator would have to close.
RemoteSession::Replies RemoteSession::RunCommand(const Command& command, std::string_view line)
{
    try {
        Replies replies = (this->*command.Run)(line);
        replies.emplace_back(kOk);
        return replies;
    } catch (const ConversionError& error) {
        return Refuse(line, error.what());
    } catch (const RemoteConfigRefused& error) {
        return Refuse(line, error.what());
    }
}

RemoteSession::Replies RemoteSession::Refuse(std::string_view line, std::string reason)
{
    log_.WriteLog("comando remoto " + std::string(line) + ": " + reason + "\r\n");
    Note(std::move(reason));
    return {};
}

void RemoteSession::Note(std::string text)
{
    panel_.Memo1.Append(std::move(text));
}

// A technician who goes away cannot stop the test he started: it is stopped for him, or the
// unit would go on streaming and the operator's menus stay closed. Another connection going
// (a port scan, a second technician) leaves it running.
void RemoteSession::ConnectionClosed(RemoteConnectionId connection)
{
    LogOut(connection);
    if (connection == testOwner_) {
        StopRemoteTest();
    }
}

void RemoteSession::SocketError(SocketErrorKind kind, int code)
{
    struct Report {
        const char* Note;
        const char* Log;
    };
    const Report report = [kind]() -> Report {
        switch (kind) {
            case SocketErrorKind::Sending:
                return {"Socket error trasmissione", "socket error tx : "};
            case SocketErrorKind::Receiving:
                return {"Socket error ricezione", "socket error rx : "};
            case SocketErrorKind::Accepting:
                return {"Socket error Login", "socket error Login : "};
            case SocketErrorKind::Disconnecting:
                return {nullptr, "socket error Disconnect : "};
            case SocketErrorKind::General:
                break;
        }
        return {"Socket error generale", "socket error General : "};
    }();
    if (report.Note != nullptr) {
        Note(report.Note);
    } else {
        panel_.Visible = false;
        loggedIn_.clear();
    }
    log_.WriteLog(report.Log + std::to_string(code) + "\r\n");
    StopRemoteTest();
}

void RemoteSession::OfferOperatorLines()
{
    panel_.OperatorLinesReady = static_cast<int>(panel_.Memo2.size());
}

std::array<std::string, 2> RemoteSession::TraceLines(const rcTracciaGrafica& trace)
{
    std::array<std::string, 2> lines{"ON1 ", "ON2 "};
    for (std::size_t sample = 0; sample < 2 * kTraceHalf; ++sample) {
        lines[sample / kTraceHalf] += trace.Samples[sample] + " ";
    }
    return lines;
}

RemoteTestMode RemoteSession::TestMode() const
{
    return state_.Tests.IsCurrent(test_) ? state_.Tests.RemoteMode() : RemoteTestMode::None;
}

// Whatever test held the unit, the operator's or an earlier one of the technician's, is ended
// at the unit first.
void RemoteSession::BeginRemoteTest(RemoteTestMode mode, int screen, bool holdsMenus,
                                    TestSession::EndAtUnit end)
{
    test_ = state_.Tests.BeginRemoteTest(mode, screen, holdsMenus, std::move(end));
    testOwner_ = current_;
}

void RemoteSession::StopNetTestAtUnit()
{
    if (link_ != nullptr) {
        link_->StopStoredNetTest();
    }
}

void RemoteSession::StopOscilloscopeAtUnit()
{
    if (link_ != nullptr && link_->StopGraphicTrace()) {
        Note("stop oscilloscopio remoto..");
    }
    weighingTests_.Oscilloscope().Running = false;
}

// The test ends here whether or not the unit took the stop: a remote test left standing would
// keep the loop's polling off the line and the operator's menus closed for good.
void RemoteSession::StopRemoteTest()
{
    state_.Tests.StopTest(test_);
}

RemoteSession::Replies RemoteSession::Exit(std::string_view)
{
    LogOut(current_);
    return {};
}

RemoteSession::Replies RemoteSession::Print(std::string_view line)
{
    Note(std::string(CharactersAt(line, 7, line.size())));
    return {};
}

// Only the lines the operator offered go, and only they leave Memo2: what the operator is
// still typing stays.
RemoteSession::Replies RemoteSession::Read(std::string_view)
{
    const auto ready = static_cast<std::size_t>(
        std::clamp(panel_.OperatorLinesReady, 0, static_cast<int>(panel_.Memo2.size())));
    panel_.OperatorLinesReady = 0;
    if (ready == 0) {
        return {"read "};
    }
    Replies replies;
    for (std::size_t line = 0; line < ready; ++line) {
        replies.push_back("read " + panel_.Memo2[line]);
    }
    panel_.Memo2.erase(panel_.Memo2.begin(), panel_.Memo2.begin() + static_cast<long>(ready));
    return replies;
}

RemoteSession::Replies RemoteSession::Reset(std::string_view)
{
    state_.Unit.RequestReset();
    Note("Riavvio Centralina.. attendere");
    return {"RESET OK"};
}

RemoteSession::Replies RemoteSession::RunDirectory(std::string_view)
{
    return {programPath_};
}

RemoteSession::Replies RemoteSession::TareUpdate(std::string_view)
{
    Note("aggiornamento KAPPA... attendere");
    return {"RELOAD TARA OK"};
}

// 9999 stands for no work program: there is nothing to reload then.
RemoteSession::Replies RemoteSession::Reload(std::string_view)
{
    const int program = state_.Unit.WorkProgram();
    if (program > 0 && program != kNoProgram && state_.Unit.StateDigit() > 0) {
        downloads_.LoadWorkProgramIntoUnit(program);
    }
    Note("Ricarico programma lavorazione... attendere");
    return {"RELOAD OK"};
}

RemoteSession::Replies RemoteSession::SetKappa(std::string_view line)
{
    const std::string_view digit = CharactersAt(line, 11, 1);
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '0' + kLineCount) {
        const int k = StrToInt(CharactersAt(line, 13, 4));
        settings_.Change(SettingOrigin::RemoteTechnician, [&digit, k](MachineConfig& config) {
            config.LineK[static_cast<std::size_t>(digit[0] - '1')] = k;
        });
    }
    return {"SET KAPPA"};
}

RemoteSession::Replies RemoteSession::Release(std::string_view)
{
    return {mainWindow_.Caption, "SW:" + fileVersion_, "FW:" + state_.Unit.FirmwareVersion()};
}

RemoteSession::Replies RemoteSession::TestCells(std::string_view)
{
    // The cells are asked for at every pass: the unit has no test of its own to stop.
    BeginRemoteTest(RemoteTestMode::LoadCells, state_.Unit.UnitOn() ? kCellTestScreen : 0, false,
                    {});
    if (!state_.Unit.UnitOn()) {
        return {"TEST CELLE", std::string(kNotConnected)};
    }
    return {"TEST CELLE"};
}

RemoteSession::Replies RemoteSession::RequestKappa(std::string_view)
{
    std::string values;
    for (const int k : config_.LineK) {
        values += RightAlignedNumber(k, kKappaWidth) + " ";
    }
    return {"REQ KAPPA", values};
}

RemoteSession::Replies RemoteSession::RequestConfig(std::string_view)
{
    return {"REQ CFG", "CFG=" + RemoteConfigText(config_)};
}

RemoteSession::Replies RemoteSession::SetConfig(std::string_view line)
{
    settings_.Change(SettingOrigin::RemoteTechnician, [&line](MachineConfig& config) {
        ApplyRemoteConfigText(config, CharactersAt(line, 9, line.size()));
    });
    state_.Unit.RequestReconfiguration();
    return {"SET_CFG"};
}

RemoteSession::Replies RemoteSession::TestTare(std::string_view)
{
    if (!state_.Unit.UnitOn() || link_ == nullptr) {
        return {"TARA CELLE", std::string(kNotConnected)};
    }
    if (!link_->RequestLineTares()) {
        return {"TARA CELLE"};
    }
    LineFields tares;
    std::copy_n(link_->CellTest().Values.begin(), tares.size(), tares.begin());
    return {"TARA CELLE", ValuesLine(tares)};
}

RemoteSession::Replies RemoteSession::TestNet(std::string_view)
{
    if (!state_.Unit.UnitOn() || link_ == nullptr) {
        return {"TEST NETTO", std::string(kNotConnected)};
    }
    BeginRemoteTest(RemoteTestMode::NetWeight, kStoredNetScreen, true,
                    [this] { StopNetTestAtUnit(); });
    if (!link_->StartStoredNetTest()) {
        state_.Tests.EndTest(test_);
        return {"TEST NETTO"};
    }
    return {"TEST NETTO", "L1 L2 L3 L4"};
}

RemoteSession::Replies RemoteSession::TestOscilloscope(std::string_view line)
{
    Note("oscilloscopio remoto avviato.. attendere");
    Note("valore trigger=" + std::string(CharactersAt(line, 10, 4)));
    if (!state_.Unit.UnitOn() || link_ == nullptr) {
        return {"TEST OSC", std::string(kNotConnected)};
    }
    BeginRemoteTest(RemoteTestMode::Oscilloscope, kOscilloscopeScreen, true,
                    [this] { StopOscilloscopeAtUnit(); });
    if (!link_->StartGraphicTrace(CharactersAt(line, 10, 5))) {
        state_.Tests.EndTest(test_);
        return {"TEST OSC"};
    }
    weighingTests_.Oscilloscope().Running = true;
    return {"TEST OSC"};
}

RemoteSession::Replies RemoteSession::TestValues(std::string_view)
{
    switch (TestMode()) {
        case RemoteTestMode::LoadCells:
            return {ValuesLine(weighingTests_.Cells().Cella)};
        case RemoteTestMode::NetWeight:
            return {ValuesLine(weighingTests_.StoredNet().Netto)};
        case RemoteTestMode::Oscilloscope:
        case RemoteTestMode::None:
            break;
    }
    return {};
}

RemoteSession::Replies RemoteSession::Status(std::string_view)
{
    const auto panel = [this](int index) { return panels_.Panel(index); };
    return {"program/" + panel(0), "Speed/" + panel(1), "Stato/" + panel(3)};
}

RemoteSession::Replies RemoteSession::Stop(std::string_view)
{
    StopRemoteTest();
    return {"STOP TEST CELLE"};
}

}  // namespace ortavel
