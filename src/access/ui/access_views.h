// The login and "Utenti" views for their view models.
#pragma once

#include "operator/ui/view_registry.h"

namespace ortavel {

void RegisterAccessViews(ViewRegistry& views);

}  // namespace ortavel
