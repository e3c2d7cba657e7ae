#include "colour/ui/colour_video_views.h"

#include "colour/ui/direct_video_dialog.h"
#include "colour/ui/sync_video_dialog.h"

namespace ortavel {

void RegisterColourVideoViews(ViewRegistry& views)
{
    views.Register<DirectVideoModel>([](DirectVideoModel& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(std::make_unique<TColDirVideo>(model, parent));
    });
    views.Register<SyncVideoModel>([](SyncVideoModel& model, QWidget* parent) {
        return std::unique_ptr<QDialog>(std::make_unique<TColVideoSync>(model, parent));
    });
}

}  // namespace ortavel
