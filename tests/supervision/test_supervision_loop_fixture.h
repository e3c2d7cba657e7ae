// A supervision loop on a scripted control unit and a virtual clock, with ports that record
// each call (and hand the automatic totals to the lot's totals when a test gives them), and
// helpers that script the unit's status replies.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive/program_store.h"
#include "notes/lot_totals.h"
#include "programs/new_program_model.h"
#include "supervision/supervision_loop.h"
#include "support/fake_serial_line.h"

namespace ortavel::testing {

// The operator's side, also keeping each panel's alignment and counting redraws.
class RecordingUi : public ScriptedUi {
public:
    std::array<PanelAlignment, kStatusPanelCount> Alignments{};
    int Redraws = 0;

    void SetPanel(int index, std::string_view text, PanelAlignment alignment) override
    {
        Alignments[static_cast<std::size_t>(index)] = alignment;
        ScriptedUi::SetPanel(index, text, alignment);
    }
    void MainWindowChanged() override { ++Redraws; }
};

// "A" reply: state, work program, speed, spare, cup number, four characters not decoded.
inline std::string ShortStatus(std::string_view state, std::string_view work = "05",
                               std::string_view speed = "125", std::string_view cup = "321")
{
    return std::string(state) + std::string(work) + std::string(speed) + "0" + std::string(cup) +
           "xxxx\r";
}

// "A1" reply: state, work program, accounting program, speed, bin flag, trace count, spare,
// cup number.
inline std::string LongStatus(std::string_view state, std::string_view work = "05",
                              std::string_view accounting = "03", std::string_view speed = "125",
                              std::string_view binFlag = "1", std::string_view traceCount = "004",
                              std::string_view cup = "321")
{
    return std::string(state) + std::string(work) + std::string(accounting) + std::string(speed) +
           std::string(binFlag) + std::string(traceCount) + "0" + std::string(cup) + "\r";
}

class SupervisionLoopTest : public ::testing::Test {
protected:
    SupervisionLoopTest()
    {
        Config.TareDelay = 7;
        Config.ControlUnitConfigString = "0123";
        Config.MagnetString = {"@1a", "@2b", "@3c", "@4d"};
        SetSpeedBars(0, 0);
    }

    // What the parts answer.
    bool Transfer = false;
    bool LoadStartsTransfer = false;  // a work program load starts a download
    int Programs = 0;
    int FinishedBin = 0;
    bool NoteLoadFails = false;   // a note's load throws, as a full disk would make it
    LotTotals* Totals = nullptr;  // what reads the automatic totals; none: only recorded
    // Every call the loop made of the parts, with its arguments: "LoadNoteIntoUnit 12".
    std::vector<std::string> Calls;

    VirtualClock Clock;
    TempFolder Folder;
    EventLog Log{Folder / "lm3.log", [] { return LocalDateTime{2026, 3, 14, 9, 26, 53}; }};
    RecordingUi Operator;
    ScriptedSerialLine* Line = nullptr;  // owned by Unit
    std::unique_ptr<cVX40> Unit = MakeUnit();
    UnitLinkHandle UnitLink{Unit.get()};
    SupervisionState State;
    MachineConfig Config;
    MainWindowModel Window;
    ProgramStore Store{Folder / "programmi.lm3"};
    GradingProgram Edited;
    // The program editor, whose speed bars the speed command takes; both start at 0.
    NewProgramModel Editor{Store, Edited, WithSpeedControls()};
    // Every part the loop reaches, recording each call with its arguments and answering what
    // the test set.
    class RecordingParts : public ProductionView,
                           public MachineGauges,
                           public UnitDownloads,
                           public BinTracking,
                           public LotAccounts,
                           public ColourUnitSteps,
                           public TestFeed {
    public:
        explicit RecordingParts(SupervisionLoopTest& test) : test_(test) {}

        void TakeBinCodes() override { test_.Record("TakeBinCodes"); }
        void ColourSupervisionStep() override { test_.Record("ColourSupervisionStep"); }
        void SendColourProgramWhenConfigured(int) override {}
        void ProgramConfirmedInEditor() override {}
        void SendColourProgram(int slot) override
        {
            test_.Record("SendColourProgram " + std::to_string(slot));
        }
        bool TransferRunning() const override { return test_.Transfer; }
        void TransferStep() override { test_.Record("TransferStep"); }
        void Feed() override { test_.Record("TestFeed"); }
        int FinishedBin() const override { return test_.FinishedBin; }
        void EndLotByCountdown() override { test_.Record("EndOfLot"); }
        void TraceabilityTick() override { test_.Record("TraceabilityTick"); }
        void ApplyBinSignals(std::string_view flag, std::string_view count) override
        {
            test_.Record("ApplyBinSignals " + std::string(flag) + " " + std::string(count));
        }
        void LoadWorkProgramIntoUnit(int program) override
        {
            test_.Record("LoadWorkProgramIntoUnit " + std::to_string(program));
            test_.Transfer = test_.Transfer || test_.LoadStartsTransfer;
        }
        bool LoadNoteIntoUnit(int note) override
        {
            if (test_.NoteLoadFails) {
                throw std::runtime_error("disco pieno");
            }
            test_.Record("LoadNoteIntoUnit " + std::to_string(note) + " while TestScreen " +
                         std::to_string(test_.State.Tests.TestScreen()));
            return true;
        }
        int ProgramCount() const override { return test_.Programs; }
        void ShowProgramName(int program) override
        {
            test_.Record("ShowProgramName " + std::to_string(program));
        }
        void ShowWorkProgram() override { test_.Record("ShowWorkProgram"); }
        void ShowAccountingProgram() override { test_.Record("ShowAccountingProgram"); }
        void ShowProduction() override { test_.Record("ShowProduction"); }
        void ShowNoteNumber(std::string_view text) override
        {
            test_.Record("ShowNoteNumber " + std::string(text));
        }
        int VisibleFrame() const override { return test_.Window.VisibleFrame; }
        void SwitchToFrame(int frame) override
        {
            test_.Record("SwitchToFrame " + std::to_string(frame));
        }
        void RefreshTotals() override { test_.Record("RefreshTotals"); }
        void ReadNextTotalsClass() override
        {
            test_.Record("ReadNextTotalsClass");
            if (test_.Totals != nullptr) {
                test_.Totals->ReadNextClassWhenDue();
            }
        }
        void MoveSpeedBar(int position) override
        {
            test_.Record("MoveSpeedBar " + std::to_string(position) + " with FeedField " +
                         test_.State.Unit.FeedField());
        }
        void ShowCupNumber(std::string_view) override {}
        void ShowFeedBlockWarning(bool) override {}

    private:
        SupervisionLoopTest& test_;
    };
    RecordingParts Parts{*this};
    SupervisionLoop Loop{State,
                         Config,
                         Window,
                         Operator,
                         Log,
                         UnitLink,
                         {.production = Parts,
                          .gauges = Parts,
                          .downloads = Parts,
                          .editor = Editor,
                          .bins = Parts,
                          .lot = Parts,
                          .colour = Parts,
                          .tests = Parts}};

    // The program editor's bars, as the operator moves them.
    void SetSpeedBars(int machine, int feed)
    {
        Editor.MoveScrollBar(kMachineSpeedComponent, machine);
        Editor.MoveScrollBar(kFeedSpeedComponent, feed);
    }
    static MachineConfig WithSpeedControls()
    {
        MachineConfig config;
        config.SpeedControlsShown = true;
        return config;
    }

    // The next pass polls.
    void Poll()
    {
        PollDueAtNextPass();
        Loop.Pass();
    }
    void PollDueAtNextPass()
    {
        while (State.Unit.PollCounter() < kPassesPerPoll) {
            State.Unit.CountPollPass();
        }
    }
    // A unit known and answering whose reported programs are already shown: a poll in standby
    // sends only its request.
    void Settled()
    {
        State.Unit.RecordReply({});
        State.Unit.RecordIdentification("", 0);
        State.Unit.FollowWorkProgram(5);
        State.Unit.FollowAccountingProgram(99);
    }
    // A unit already identified as the given board, answering since the last pass.
    void IdentifiedAs(int boardType)
    {
        State.Unit.RecordReply({});
        State.Unit.RecordIdentification("", boardType);
    }
    // Identification replies: version "V2.31" and the board reply given.
    void AnswerIdentification(std::string boardReply)
    {
        Line->Answer(">0\r", "V2.31\r");
        Line->Answer(">1\r", std::move(boardReply));
    }
    // A unit that echoes nothing and answers nothing.
    void SwitchUnitOff()
    {
        Line->DefaultEcho = Echo::Nothing();
        Line->CarriageReturnEcho = Echo::Nothing();
    }
    // What went out to the unit since the last call.
    std::string NewlyWritten()
    {
        std::string all = Line->Written();
        std::string fresh = all.substr(writtenMark_);
        writtenMark_ = all.size();
        return fresh;
    }
    std::string Logged() const { return Folder.Read("lm3.log"); }
    static std::string LogEntries(const std::vector<std::string>& messages)
    {
        std::string entries;
        for (const std::string& message : messages) {
            entries += std::string(kLogStamp) + message;
        }
        return entries;
    }
    bool Called(std::string_view call) const
    {
        return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
    }

private:
    std::unique_ptr<cVX40> MakeUnit()
    {
        auto line = std::make_unique<ScriptedSerialLine>(Clock);
        Line = line.get();
        return std::make_unique<cVX40>(std::move(line), Clock, Log, Operator);
    }

    void Record(std::string call) { Calls.push_back(std::move(call)); }

    std::size_t writtenMark_ = 0;
};

}  // namespace ortavel::testing
