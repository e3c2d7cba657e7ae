// The lot database's "Eventi" view for the events' view model.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterEventViews(ViewRegistry& views);

}  // namespace ortavel
