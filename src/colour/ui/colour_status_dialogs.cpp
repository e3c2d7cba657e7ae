#include "colour/ui/colour_status_dialogs.h"

#include "colour/ui/encoder_status_dialog.h"
#include "colour/ui/general_status_dialog.h"
#include "colour/ui/stored_data_dialog.h"
#include "colour/ui/video_status_dialog.h"

namespace ortavel {

namespace {

template <class Model, class Dialog>
void RegisterDialog(ViewRegistry& views)
{
    views.Register<Model>([](Model& model, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<Dialog>(model, parent);
    });
}

}  // namespace

void RegisterColourStatusViews(ViewRegistry& views)
{
    RegisterDialog<EncoderStatusModel, TColEncStatus>(views);
    RegisterDialog<VideoStatusModel, TColVideoStatus>(views);
    RegisterDialog<GeneralColourStatusModel, TColColStatus>(views);
    RegisterDialog<StoredDataModel, TColDatiMem>(views);
}

}  // namespace ortavel
