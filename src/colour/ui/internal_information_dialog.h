// "informazioni interne" (Tinfoint): the colour link's three numbers, redrawn every pass while
// open, closed with "OK".
#pragma once

#include "colour/internal_information.h"
#include "diagnostics/ui/test_dialog.h"
#include "operator/ui/view_registry.h"

namespace ortavel {

class Tinfoint : public TestDialog {
public:
    Tinfoint(InternalInformationModel& model, EntryGate& gate, QWidget* parent);
};

void RegisterInternalInformationView(ViewRegistry& views);

}  // namespace ortavel
