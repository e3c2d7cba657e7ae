// A remote session over a scripted unit, with the weighing tests it shares and links that
// record what the rest of the program was asked to do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics_fixture.h"
#include "remote/remote_session.h"
#include "supervision/main_window_model.h"

namespace ortavel::testing {

class RemoteSessionTest : public WeighingTestsTest {
protected:
    RemoteSessionTest()
    {
        mainWindow.Caption = "OV7 Calibratrice";
        session.SetLink(&link.Unit);
        RemoteLinks links;
        links.saveSettings = [this] { ++saves; };
        links.settingsChanged = [this] { ++rebuilds; };
        links.reloadWorkProgram = [this](int program) { reloads.push_back(program); };
        links.panelText = [](int panel) { return "pannello " + std::to_string(panel); };
        links.programPath = [] { return std::string("/opt/ortavel/bin/ortavel"); };
        session.SetLinks(std::move(links));
    }

    // The replies to one receive event.
    std::vector<std::string> Send(const std::string& bytes)
    {
        return session.Receive(bytes, "127.0.0.1:40000");
    }
    void LogIn() { ASSERT_EQ(Send(std::string(kRemoteGreeting) + "\r\n").size(), 1U); }

    MainWindowModel mainWindow;
    WeighingTests& weighing = tests;
    RemoteSession session{{.config = config,
                           .state = state,
                           .mainWindow = mainWindow,
                           .log = link.Log,
                           .weighingTests = weighing,
                           .fileVersion = "0.1.0",
                           .links = {}}};
    int saves = 0;
    int rebuilds = 0;
    std::vector<int> reloads;
};

}  // namespace ortavel::testing
