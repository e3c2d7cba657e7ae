// A remote session over a scripted unit, with the weighing tests it shares and links that
// record what the rest of the program was asked to do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics_fixture.h"
#include "remote/remote_session.h"
#include "supervision/main_window_model.h"
#include "support/counting_settings_listener.h"

namespace ortavel::testing {

class RemoteSessionTest : public WeighingTestsTest {
protected:
    RemoteSessionTest() { mainWindow.Caption = "OV7 Calibratrice"; }

    // The downloads the technician asked for.
    class RecordingDownloads : public UnitDownloads {
    public:
        bool TransferRunning() const override { return false; }
        void TransferStep() override {}
        void LoadWorkProgramIntoUnit(int program) override { Reloads.push_back(program); }
        bool LoadNoteIntoUnit(int) override { return false; }
        int ProgramCount() const override { return 0; }

        std::vector<int> Reloads;
    };
    // The status panels as the program shows them, on a status bar of their own.
    PanelKeepingUi WithPanels()
    {
        PanelKeepingUi shown(statusBar);
        for (int panel = 0; panel < kStatusPanelCount; ++panel) {
            shown.SetPanel(panel, "pannello " + std::to_string(panel), PanelAlignment::Left);
        }
        return shown;
    }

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
    RecordingDownloads downloads;
    std::vector<int>& reloads = downloads.Reloads;
    ScriptedUi statusBar;
    PanelKeepingUi panels = WithPanels();
    UnitLinkHandle unitLink{&link.Unit};
    RemoteSession session{{.settings = settings,
                           .link = unitLink,
                           .downloads = downloads,
                           .panels = panels,
                           .programPath = "/opt/ortavel/bin/ortavel",
                           .state = state,
                           .mainWindow = mainWindow,
                           .log = link.Log,
                           .events = events,
                           .weighingTests = weighing,
                           .fileVersion = "0.1.0"}};
};

}  // namespace ortavel::testing
