// The parts program loading reaches, for its own tests: each operation runs the function a test
// set for it; one left unset does nothing, or gives what a program with nothing around it
// would.
#pragma once

#include <functional>
#include <string_view>

#include "supervision/program_loading.h"

namespace ortavel::testing {

// One object serves as all four parts program loading reaches, so a test sets hooks on a single
// stub.
class ProgramLoadingStub : public ProductionView,
                           public MachineGauges,
                           public NoteResumption,
                           public ColourUnitSteps {
public:
    // The parts, with the log the downloads write to.
    ProgramLoadingParts Parts(const EventLog& log)
    {
        // Every part is this same stub; only the log comes from the caller.
        return {.production = *this, .gauges = *this, .notes = *this, .colour = *this, .log = log};
    }

    void ReadWorkState(WorkStateRestored& state) override { Run(ReadWorkStateWith, state); }
    bool ResumeNoteInEditor(int note, ResumedNoteLines& lines) override
    {
        // An unset hook makes the resumption fail (false) without being called.
        return LoadNoteIntoEditorWith && LoadNoteIntoEditorWith(note, lines);
    }
    void FillLotHeaderFields(int note) override { Run(FillLotHeaderFieldsWith, note); }
    // These operations have no hook: each call is ignored.
    void ShowWorkProgram() override {}
    void ShowAccountingProgram() override { Run(ShowAccountingProgramWith); }
    void ShowProduction() override {}
    void ShowProgramName(int program) override { Run(ShowProgramNameWith, program); }
    void ShowNoteNumber(std::string_view text) override { Run(ShowNoteNumberWith, text); }
    void ColourSupervisionStep() override {}
    void SendColourProgramWhenConfigured(int) override {}
    void ProgramConfirmedInEditor() override {}
    void SendColourProgram(int slot) override { Run(SendColourProgramWith, slot); }
    // With no hook the visible frame reads as 0.
    int VisibleFrame() const override { return VisibleFrameWith ? VisibleFrameWith() : 0; }
    void SwitchToFrame(int frame) override { Run(SwitchToFrameWith, frame); }
    void MoveSpeedBar(int position) override { Run(MoveSpeedBarWith, position); }
    void ShowCupNumber(std::string_view) override {}
    void ShowFeedBlockWarning(bool) override {}
    void RestartCostMeasure() override { Run(RestartCostMeasureWith); }
    // With no hook the list is a default-built ListSelection.
    ListSelection NoteList() override { return NoteListWith ? NoteListWith() : ListSelection(); }
    void KeepLotHeader() override { Run(KeepLotHeaderWith); }

    std::function<void(WorkStateRestored&)> ReadWorkStateWith;
    std::function<bool(int, ResumedNoteLines&)> LoadNoteIntoEditorWith;
    std::function<void(int)> FillLotHeaderFieldsWith;
    std::function<void()> ShowAccountingProgramWith;
    std::function<void(int)> ShowProgramNameWith;
    std::function<void(std::string_view)> ShowNoteNumberWith;
    std::function<void(int)> SendColourProgramWith;
    std::function<int()> VisibleFrameWith;
    std::function<void(int)> SwitchToFrameWith;
    std::function<void(int)> MoveSpeedBarWith;
    std::function<void()> RestartCostMeasureWith;
    std::function<ListSelection()> NoteListWith;
    std::function<void()> KeepLotHeaderWith;

private:
    // type_identity_t keeps the call's arguments out of template deduction, so Arguments comes
    // from the std::function alone. Passing state to a function taking WorkStateRestored& would
    // otherwise deduce WorkStateRestored from the argument and clash.
    template <typename... Arguments>
    static void Run(const std::function<void(Arguments...)>& operation,
                    std::type_identity_t<Arguments>... arguments)
    {
        // An unset hook makes the operation a no-op.
        if (operation) {
            operation(arguments...);
        }
    }
};

}  // namespace ortavel::testing
