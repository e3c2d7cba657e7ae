/*
 * Registers the direct and the synchronized video models with their Qt dialogs.
 */
#include "colour/ui/colour_video_views.h"

#include "colour/ui/direct_video_dialog.h"
#include "colour/ui/sync_video_dialog.h"

namespace ortavel {

void RegisterColourVideoViews(ViewRegistry& views)
{
    views.RegisterDialog<DirectVideoModel, TColDirVideo>();
    views.RegisterDialog<SyncVideoModel, TColVideoSync>();
}

}  // namespace ortavel
