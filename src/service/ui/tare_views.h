// The views of the tare table and the calibre check.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterTareViews(ViewRegistry& views);

}  // namespace ortavel
