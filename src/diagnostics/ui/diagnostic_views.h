// The views of the weighing tests and the oscilloscope.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterDiagnosticViews(ViewRegistry& views);

}  // namespace ortavel
