// A remote session over a scripted unit, with the weighing tests it shares and links that
// record what the rest of the program was asked to do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics_fixture.h"
#include "remote/remote_session.h"
#include "support/counting_settings_listener.h"
#include "supervision/main_window_model.h"

namespace ortavel::testing {

class RemoteSessionTest : public WeighingTestsTest {
protected:
    RemoteSessionTest()
    {
        mainWindow.Caption = "OV7 Calibratrice";
        session.SetLink(&link.Unit);
    }

    // What the rest of the program was asked for.
    class RecordingPorts : public RemotePorts {
    public:
        void ReloadWorkProgram(int program) override { Reloads.push_back(program); }
        std::string PanelText(int panel) const override
        {
            return "pannello " + std::to_string(panel);
        }
        std::string ProgramPath() const override { return "/opt/ortavel/bin/ortavel"; }

        std::vector<int> Reloads;
    };

    // The replies to one receive event of the technician's connection, or another's.
    std::vector<std::string> Send(const std::string& bytes, RemoteConnectionId connection = 1)
    {
        return session.Receive(connection, bytes, "127.0.0.1:40000").Lines;
    }
    std::vector<std::string> Memo1()
    {
        const auto& lines = session.Panel().Memo1.Lines();
        return {lines.begin(), lines.end()};
    }
    void LogIn() { ASSERT_EQ(Send(std::string(kRemoteGreeting) + "\r\n").size(), 1U); }

    MainWindowModel mainWindow;
    WeighingTests& weighing = tests;
    CountingSettingsListener saved{settings};
    RecordingPorts ports;
    std::vector<int>& reloads = ports.Reloads;
    RemoteSession session{{.settings = settings,
                           .ports = ports,
                           .state = state,
                           .mainWindow = mainWindow,
                           .log = link.Log,
                           .events = events,
                           .weighingTests = weighing,
                           .fileVersion = "0.1.0"}};
};

}  // namespace ortavel::testing
