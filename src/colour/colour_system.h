// The colour system on the main thread: it wakes the colour unit at start-up and starts its
// link, keeps the unit configured while the program runs (the settings step by step, then the
// colour classes of the work program), shows the unit's state in status panel 4, feeds the
// colour views every pass, and halts the unit's operating system when the operator leaves.
// Nothing of it runs without ColourEnabled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "colour/colour_link.h"
#include "colour/colour_unit_access.h"
#include "colour/halt_session.h"
#include "colour/internal_information.h"
#include "link/event_log.h"
#include "supervision/loop_roles.h"

namespace ortavel {

class ProgramStore;
class ReadinessWatcher;
class Ui;
struct GradingProgram;
struct MachineConfig;
struct PlatformSettings;
struct SupervisionState;

// The slot every sender of a colour program uses.
inline constexpr int kColourProgramSlot = 1;
// Passes held back after an automatic program send.
inline constexpr int kColourProgramHoldOff = 40;
// Seconds between the link's status polls while the program runs.
inline constexpr int kColourStatusPeriod = 2;
// What the about view shows for the unit without colour, and before the unit has said who it is.
inline constexpr std::string_view kColourNotEnabled = "not enabled";
inline constexpr std::string_view kColourUnitUnknown = "non rilevata";

// The colour views the colour system feeds. They are built on the colour system, so they are
// handed to it once built (FeedViews).
class ColourViewFeed {
public:
    // At the end of every pass: the open colour views' services.
    virtual void ServiceViews() = 0;
    // The colour levels the unit starts with, given when the link starts.
    virtual void LevelsStarted(const ColourLevels& levels) = 0;

protected:
    ~ColourViewFeed() = default;
};

struct ColourSystemContext {
    Ui& ui;
    const MachineConfig& config;
    const PlatformSettings& platform;
    SupervisionState& state;
    const ProgramStore& store;
    // The program last loaded into the program editor: the one a download or the editor
    // sends.
    const GradingProgram& editorProgram;
    ColourLinkMaker& links;
    // "lm3.log": a unit that never says what it is is noted there.
    EventLog& log;
    // How the halt session's socket events enter the program.
    EntryGate& gate;
    // How the halt session hears of its socket; without a watcher there is no session and
    // "Fine" closes at once.
    ReadinessWatcher* readiness = nullptr;
};

class ColourSystem : public ColourUnitAccess, public ColourUnitIdentity, public ColourUnitSteps {
public:
    explicit ColourSystem(ColourSystemContext context);
    ~ColourSystem();
    ColourSystem(const ColourSystem&) = delete;
    ColourSystem& operator=(const ColourSystem&) = delete;

    // The views built on this system, fed from then on.
    void FeedViews(ColourViewFeed& views) { views_ = &views; }
    // Start-up, early: the wake-up datagram.
    void WakeColourUnit();
    // Start-up, later: the link, the views' levels, the status period.
    void StartColourLink();
    // One pass of the supervision loop.
    void ColourSupervisionStep() override;
    // "Fine": asks whether to switch the unit off; No closes the main window at once, Yes halts
    // the unit over telnet and the window closes once it is going down.
    void HaltColourUnit();
    // The teardown: the link ends.
    void StopColourLink();

    // Null before StartColourLink, after StopColourLink and without colour.
    ColourLink* Link() override { return link_.get(); }
    // The unit's status replies as the last pass with a connection copied them.
    const ColourUnitReplies& Replies() const override { return replies_; }

    // The about view's FirmColor.
    std::string ColourUnitInformation() override;
    // The editor's program to the unit (the downloads' and the editor's sends).
    void SendColourProgram(int slot) override;
    // As SendColourProgram, when the unit reports itself configured (status 7 or more): the
    // editor's refresh of a program the unit holds.
    void SendColourProgramWhenConfigured(int slot) override;
    // A program was confirmed in the editor; the unit is told so with every program from now on.
    void ProgramConfirmedInEditor() override { programEdited_ = true; }

    // "informazioni interne", from a double click on the status bar.
    void ShowInternalInformation();
    InternalInformationModel& InternalInformation() { return information_; }
    // The halt session, while one runs or after it ended; null before "Fine".
    const HaltSession* Halt() const { return halt_.get(); }
    // The unit answers the link; false without a link. Asks nothing of the unit.
    bool UnitReachable() const;

private:
    int ShowStatusAndConfigure();
    void NoteSilentUnit();
    void CheckProgram(int status);
    void FillInternalInformation();

    ColourSystemContext context_;
    ColourViewFeed* views_ = nullptr;
    std::unique_ptr<ColourLink> link_;
    ColourUnitReplies replies_;
    bool programEdited_ = false;
    InternalInformationModel information_;
    bool informationOpen_ = false;
    std::unique_ptr<HaltSession> halt_;
    bool silentUnitNoted_ = false;
};

}  // namespace ortavel
