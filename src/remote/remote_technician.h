// The remote technician's part of the program: the protocol session and the server that
// carries it, from start-up to the exit, the panel the operator sees meanwhile, and the
// operator's consent the installation may ask for.
#pragma once

#include "diagnostics/weighing_tests.h"
#include "remote/remote_server.h"
#include "remote/remote_session.h"

namespace ortavel {

class RemoteTechnician : public RemoteTraceSink {
public:
    explicit RemoteTechnician(RemoteContext context) : session_(std::move(context)) {}

    void Start(const PlatformSettings& settings, ReadinessWatcher& watcher, EntryGate& gate, Ui& ui)
    {
        server_.Start(settings, watcher, gate, ui);
    }
    // The exit: a remote test still running is ended first.
    void Stop()
    {
        session_.StopRemoteTest();
        server_.Stop();
    }

    // Timer1's tick: the server's patience with its peers.
    void Tick() { server_.Tick(); }

    // The operator's "Assistenza remota": on for an hour, or off at once, closing the
    // technicians logged in. A consent whose hour ran out unnoticed ends, as the operator who
    // saw it on meant.
    void ToggleConsent(const LocalDateTime& wallNow)
    {
        if (EndConsentIfDue()) {
            return;
        }
        if (consent_.On()) {
            consent_.SwitchOff();
            server_.CloseWithoutConsent();
        } else {
            consent_.SwitchOn(clock_.Now(), wallNow);
        }
    }
    // The consent's hour is over: it ends, and so do the technicians' connections. True when it
    // ended just now.
    bool EndConsentIfDue()
    {
        if (!consent_.EndIfDue(clock_.Now())) {
            return false;
        }
        server_.CloseWithoutConsent();
        return true;
    }
    const RemoteConsent& Consent() const { return consent_; }

    // A trace of the oscilloscope: while the technician runs it, it goes to the connection
    // logged in first as two lines and true says so; otherwise false, for the view to draw it.
    bool TakeTrace(const rcTracciaGrafica& trace) override
    {
        if (session_.TestMode() != RemoteTestMode::Oscilloscope) {
            return false;
        }
        if (const auto first = session_.FirstLoggedIn()) {
            const auto lines = RemoteSession::TraceLines(trace);
            server_.SendTo(*first, {lines[0], lines[1]});
        }
        return true;
    }

    RemotePanelModel& Panel() { return session_.Panel(); }
    RemoteSession& Session() { return session_; }
    const RemoteServer& Server() const { return server_; }

private:
    RemoteSession session_;
    SteadyLinkClock clock_;
    RemoteConsent consent_{session_.Events()};
    RemoteServer server_{session_, session_.Log(), session_.Events(), clock_, consent_};
};

}  // namespace ortavel
