// The views of the magnet regulation.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterMagnetViews(ViewRegistry& views);

}  // namespace ortavel
