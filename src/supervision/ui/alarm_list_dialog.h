// "Allarmi": the alarms standing in a table (state, alarm, raised at, cleared at), active ones
// in red and cleared ones in grey, with "Riconosci" for the selected row and "Riconosci tutti".
// It follows the alarms while it is open.
#pragma once

#include "operator/ui/live_dialog.h"
#include "operator/ui/view_registry.h"

class QPushButton;
class QTableWidget;

namespace ortavel {

class AlarmListModel;
class EntryGate;

class AlarmListDialog : public LiveDialog {
public:
    AlarmListDialog(AlarmListModel& model, EntryGate& gate, QWidget* parent = nullptr);

    void Redraw() override;

private:
    AlarmListModel& model_;
    QTableWidget* table_;
    QPushButton* acknowledge_;
    QPushButton* acknowledgeAll_;
    bool redrawing_ = false;
};

void RegisterAlarmViews(ViewRegistry& views);

}  // namespace ortavel
