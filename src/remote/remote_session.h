// The remote technician's protocol: a login state of each connection, a line-based command
// set, and the remote tests it runs on the control unit. Each receive event is handled
// on its own and answered with reply lines; the server puts them on the wire.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/test_frames.h"
#include "link/unit_link_handle.h"
#include "operator/event_sink.h"
#include "operator/panel_keeping_ui.h"
#include "remote/remote_panel.h"
#include "supervision/loop_roles.h"
#include "supervision/test_session.h"

namespace ortavel {

class cVX40;
class EventLog;
class WeighingTests;
class SettingsService;
struct MachineConfig;
struct MainWindowModel;
struct SupervisionState;

// The first line a client must send.
inline constexpr std::string_view kRemoteGreeting = "GX6 Pwyscp emhdht j3.2";

// Names a connection for as long as the program runs; the server gives them out.
using RemoteConnectionId = std::uint64_t;

// The reply lines to one receive event, without their CR LF; Refused says that the event was
// a wrong greeting.
struct RemoteReply {
    std::vector<std::string> Lines;
    bool Refused = false;
};

enum class SocketErrorKind { Sending, Receiving, Accepting, Disconnecting, General };

struct RemoteContext {
    SettingsService& settings;
    const UnitLinkHandle& link;
    // "reload" downloads the work program again, as the menu does.
    UnitDownloads& downloads;
    // What "status" reads back of the status panels.
    const PanelKeepingUi& panels;
    // The full path of the running program, for "dir".
    std::string programPath;
    SupervisionState& state;
    const MainWindowModel& mainWindow;
    const EventLog& log;
    // Logins and refusals, for the "Eventi" view.
    EventSink& events;
    WeighingTests& weighingTests;
    // The program's file version for "release", compiled in.
    std::string fileVersion = "0.0.0";
};

class RemoteSession {
public:
    explicit RemoteSession(RemoteContext context);

    // One receive event of a connection. The peer names the connection in the log of logins.
    // Without the operator's consent the greeting is refused as a wrong one would be, so that
    // the wire does not tell a guesser he had it right.
    RemoteReply Receive(RemoteConnectionId connection, std::string_view bytes,
                        std::string_view peer, bool loginAllowed = true);
    // The connection is gone: it is logged out, and a remote test it started is ended.
    void ConnectionClosed(RemoteConnectionId connection);
    void SocketError(SocketErrorKind kind, int code);
    // "stop", and what a socket error or a lost technician leaves running.
    void StopRemoteTest();

    bool LoggedIn(RemoteConnectionId connection) const;
    // The connection logged in first of those still logged in: the one that gets the
    // oscilloscope's traces.
    std::optional<RemoteConnectionId> FirstLoggedIn() const;
    RemoteTestMode TestMode() const;
    RemotePanelModel& Panel() { return panel_; }
    const EventLog& Log() const { return log_; }
    EventSink& Events() const { return events_; }
    // The operator pressed Enter in Memo2: its lines are offered.
    void OfferOperatorLines();

    // The two lines that carry a trace to the technician during the remote oscilloscope.
    static std::array<std::string, 2> TraceLines(const rcTracciaGrafica& trace);

private:
    using Replies = std::vector<std::string>;
    struct Command;
    static const std::vector<Command>& Commands();

    RemoteReply Login(std::string_view line, std::string_view peer, bool allowed);
    void LogOut(RemoteConnectionId connection);
    Replies Run(std::string_view line);
    Replies RunCommand(const Command& command, std::string_view line);
    Replies Refuse(std::string_view line, std::string reason);
    void Note(std::string text);

    Replies Exit(std::string_view line);
    Replies Print(std::string_view line);
    Replies Read(std::string_view line);
    Replies Reset(std::string_view line);
    Replies RunDirectory(std::string_view line);
    Replies TareUpdate(std::string_view line);
    Replies Reload(std::string_view line);
    Replies SetKappa(std::string_view line);
    Replies Release(std::string_view line);
    Replies TestCells(std::string_view line);
    Replies RequestKappa(std::string_view line);
    Replies RequestConfig(std::string_view line);
    Replies SetConfig(std::string_view line);
    Replies TestTare(std::string_view line);
    Replies TestNet(std::string_view line);
    Replies TestOscilloscope(std::string_view line);
    Replies TestValues(std::string_view line);
    Replies Status(std::string_view line);
    Replies Stop(std::string_view line);

    void BeginRemoteTest(RemoteTestMode mode, int screen, bool holdsMenus,
                         TestSession::EndAtUnit end);
    void StopNetTestAtUnit();
    void StopOscilloscopeAtUnit();

    SettingsService& settings_;
    const UnitLinkHandle& link_;
    const MachineConfig& config_;
    UnitDownloads& downloads_;
    const PanelKeepingUi& panels_;
    std::string programPath_;
    SupervisionState& state_;
    const MainWindowModel& mainWindow_;
    const EventLog& log_;
    EventSink& events_;
    WeighingTests& weighingTests_;
    std::string fileVersion_;

    // The connections logged in, the first to log in first.
    std::vector<RemoteConnectionId> loggedIn_;
    // The connection whose event is being handled.
    RemoteConnectionId current_ = 0;
    // The technician's last test and the connection that started it; the session knows whether
    // it still runs.
    TestSession::Ticket test_ = 0;
    RemoteConnectionId testOwner_ = 0;
    RemotePanelModel panel_;
};

}  // namespace ortavel
