// The delivery notes' views: the note editor and the lot header dialog.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterNoteViews(ViewRegistry& views);

}  // namespace ortavel
