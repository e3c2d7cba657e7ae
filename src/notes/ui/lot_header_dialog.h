// TModDati ("Dati Bolla"): the Qt view of the lot header's model. Every edit goes straight
// into the model; "Salva" accepts and the flow that opened the dialog does the rest.
#pragma once

#include <QDialog>

#include "notes/lot_header.h"

namespace ortavel {

class EntryGate;

class TModDati : public QDialog {
public:
    explicit TModDati(LotHeaderModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    LotHeaderModel& model_;
    EntryGate& gate_;
};

}  // namespace ortavel
