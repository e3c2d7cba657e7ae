/*
 * Registers each colour status model with the Qt dialog that shows it: encoder status, video board
 * status, general colour status and stored data.
 */
#include "colour/ui/colour_status_dialogs.h"

#include "colour/ui/encoder_status_dialog.h"
#include "colour/ui/general_status_dialog.h"
#include "colour/ui/stored_data_dialog.h"
#include "colour/ui/video_status_dialog.h"

namespace ortavel {

void RegisterColourStatusViews(ViewRegistry& views)
{
    views.RegisterDialog<EncoderStatusModel, TColEncStatus>();
    views.RegisterDialog<VideoStatusModel, TColVideoStatus>();
    views.RegisterDialog<GeneralColourStatusModel, TColColStatus>();
    views.RegisterDialog<StoredDataModel, TColDatiMem>();
}

}  // namespace ortavel
