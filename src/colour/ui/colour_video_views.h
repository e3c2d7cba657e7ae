// The views of the colour video: "Video Diretto" and "Video Syncronizzato".
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterColourVideoViews(ViewRegistry& views);

}  // namespace ortavel
