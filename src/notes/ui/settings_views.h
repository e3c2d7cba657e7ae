// The installation views of the accounting: the company header and the labour costs.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterSettingsViews(ViewRegistry& views);

}  // namespace ortavel
