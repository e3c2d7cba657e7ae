/*
 * Builds the video and status views, with this object as the video views' source of program limits
 * and the video views as the listener for levels that the general status view confirms; the colour
 * system calls ServiceViews each pass and LevelsStarted when the link starts.
 */
#include "colour/colour_views.h"

#include "colour/colour_program_record.h"

namespace ortavel {

ColourViews::ColourViews(ColourViewsContext context)
    : editorProgram_(context.editorProgram),
      video_({.ui = context.ui,
              .settings = context.settings,
              .unit = context.unit,
              .programLimits = *this}),
      status_({.ui = context.ui,
               .settings = context.settings,
               .unit = context.unit,
               .levelsChanged = video_,
               .workingFolder = context.workingFolder})
{
}

void ColourViews::RegisterMenus(MenuOperations& menus)
{
    video_.RegisterMenus(menus);
    status_.RegisterMenus(menus);
}

void ColourViews::ServiceViews()
{
    video_.Service();
    status_.Service();
}

void ColourViews::LevelsStarted(const ColourLevels& levels)
{
    video_.SetLevels(levels);
    video_.SelectSyncLine(1);
}

ColourProgramLimits ColourViews::ProgramLimits() const
{
    // Recomputed from the editor's program on each call; only its three limits are kept.
    const ColourProgram classes = ColourProgramOf(editorProgram_, false);
    return {.MinimumLimit = classes.MinimumLimit,
            .BandShift = classes.BandShift,
            .FacetLimit = classes.FacetLimit};
}

}  // namespace ortavel
