// TParProg: the Qt view of ProgramParametersModel. Every edit goes straight into the model;
// "Salva" accepts the dialog and leaves the rest to the flow that opened it.
#pragma once

#include <QDialog>

#include "programs/program_parameters.h"

class QFormLayout;

namespace ortavel {

class EntryGate;

class TParProg : public QDialog {
public:
    explicit TParProg(ProgramParametersModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    void AddSwitches(QFormLayout& layout);
    void AddTotalsUnit(QFormLayout& layout);
    void AddBinDelay(QFormLayout& layout);
    void ChoosePrintFont();

    ProgramParametersModel& model_;

    EntryGate& gate_;
};

}  // namespace ortavel
