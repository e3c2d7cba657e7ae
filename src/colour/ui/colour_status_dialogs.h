// The Qt views of the colour status views: encoder, video boards, general colour status and
// stored data.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterColourStatusViews(ViewRegistry& views);

}  // namespace ortavel
