// The views of the installation settings and the about view.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterServiceInstallationViews(ViewRegistry& views);

}  // namespace ortavel
