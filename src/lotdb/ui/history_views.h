// The lot database's views: "Storico" for the history's view model.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterHistoryViews(ViewRegistry& views);

}  // namespace ortavel
