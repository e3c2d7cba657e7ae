// The colour video views of "Assistenza &Colore": "Video Diretto" and "Video Syncronizzato".
// Both ask the link for frames and take each one whole once it has arrived; the colour
// system's supervision step calls Service once per pass to ask for frames and to show those
// that arrived.
#pragma once

#include "colour/colour_link.h"
#include "colour/colour_unit_access.h"
#include "colour/direct_video_model.h"
#include "colour/sync_video_model.h"
#include "config/machine_config.h"
#include "operator/menu_operations.h"
#include "operator/ui_port.h"

namespace ortavel {

class SettingsService;

// The current work program's colour limits.
struct ColourProgramLimits {
    int MinimumLimit = 0;  // the lowest hue of a fruit
    int BandShift = 0;     // the highest
    int FacetLimit = 0;
};

// Where the current work program's colour limits come from: the program editor's program.
class ColourProgramLimitsSource {
public:
    virtual ColourProgramLimits ProgramLimits() const = 0;

protected:
    ~ColourProgramLimitsSource() = default;
};

// Told the levels a colour status view gave the unit.
class ColourLevelsListener {
public:
    virtual void SetLevels(const ColourLevels& levels) = 0;

protected:
    ~ColourLevelsListener() = default;
};

struct ColourVideoContext {
    Ui& ui;
    SettingsService& settings;  // windows, "rot_type", levels
    ColourUnitAccess& unit;
    const ColourProgramLimitsSource& programLimits;
};

class ColourVideo : public ColourLevelsListener {
public:
    explicit ColourVideo(ColourVideoContext context);

    void RegisterMenus(MenuOperations& menus);
    // The levels the unit was given: the synchronised view counts fruit pixels with them.
    void SetLevels(const ColourLevels& levels) override;
    // Line 1..4 of the synchronised view.
    void SelectSyncLine(int line);
    // Once per supervision pass: the open view asks for frames and shows those that arrived.
    void Service();

    void VideoDirettoClick();
    void VideoSyncronizzatoClick();

    DirectVideoModel& Direct() { return direct_; }
    SyncVideoModel& Sync() { return sync_; }

private:
    enum class OpenView { None, Direct, Sync };

    void ServiceDirect(ColourLink* link);
    void ServiceSync(ColourLink* link);
    void RequestDirect();
    void RequestSync(bool sameFruit);
    void ConfirmWindows();

    Ui& ui_;
    SettingsService& settings_;
    const MachineConfig& config_;
    ColourUnitAccess& unit_;
    const ColourProgramLimitsSource& programLimits_;

    DirectVideoModel direct_;
    SyncVideoModel sync_;
    // The last frame taken from the link: the views read it here while the link receives the
    // next one.
    ColourFrame frame_;
    OpenView open_ = OpenView::None;
    // Passes until the next automatic request, shared by both views.
    int refreshCountdown_ = 0;
    // A synchronised frame arrived since the last request for the same fruit.
    bool frameReceived_ = false;
};

}  // namespace ortavel
