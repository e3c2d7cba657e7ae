// The bin traceability on the accounting frame: the heading "Rintracciabilita", the memo
// CodiciRintra with the selected code highlighted, the buttons Button3 (up) and Button4 (down),
// NumCodeBar (codes taken in), Label35 (the last trace count) and Label36 ("Cassoni
// disponibili") in the colour of the bin signal. It draws the Traceability's view and sends the
// buttons through the entry gate; "Cancella" belongs to the main window, which makes it with
// MakeCancellaButton.
#pragma once

#include <QWidget>

#include "traceability/traceability.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace ortavel {

class EntryGate;

class TraceabilityPanel : public QWidget {
public:
    TraceabilityPanel(Traceability& traceability, EntryGate& gate, QWidget* parent = nullptr);

    // Draws the view; what did not change is left alone.
    void Refresh();

private:
    void ShowMemo(const TraceabilityViewModel& view);

    Traceability& traceability_;
    QListWidget* memo_ = nullptr;
    QLabel* numCodeBar_ = nullptr;
    QLabel* label35_ = nullptr;
    QLabel* label36_ = nullptr;
    TraceabilityViewModel shown_;
    bool drawn_ = false;
};

// The main window's Button3, "Cancella": deletes the selected code.
QPushButton* MakeCancellaButton(Traceability& traceability, EntryGate& gate);

}  // namespace ortavel
