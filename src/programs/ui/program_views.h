// The grading programs' views: the shared list dialog and the program-parameters dialog.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterProgramViews(ViewRegistry& views);

}  // namespace ortavel
