// The views "Assistenza &Colore" opens: the video views and the status views. They are built
// on the colour system, which feeds them once a pass, so they are handed to it once built.
#pragma once

#include <filesystem>

#include "archive/grading_program.h"
#include "colour/colour_status_views.h"
#include "colour/colour_system.h"
#include "colour/colour_video.h"

namespace ortavel {

struct ColourViewsContext {
    Ui& ui;
    SettingsService& settings;
    ColourUnitAccess& unit;
    // The program last loaded into the program editor: its colour limits bound the video.
    const GradingProgram& editorProgram;
    // Where the stored data view's file dialog starts.
    std::filesystem::path workingFolder;
};

class ColourViews : public ColourViewFeed, private ColourProgramLimitsSource {
public:
    explicit ColourViews(ColourViewsContext context);
    ColourViews(const ColourViews&) = delete;
    ColourViews& operator=(const ColourViews&) = delete;

    void RegisterMenus(MenuOperations& menus);
    // The video views first, as they ask the unit for frames.
    void ServiceViews() override;
    // The synchronised view takes the unit's levels and starts on line 1.
    void LevelsStarted(const ColourLevels& levels) override;

private:
    ColourProgramLimits ProgramLimits() const override;

    const GradingProgram& editorProgram_;
    ColourVideo video_;
    ColourStatusViews status_;
};

}  // namespace ortavel
