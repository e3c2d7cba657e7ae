// TImpAzienda: the Qt view of CompanyHeaderModel, one box of four lines without word wrap.
#pragma once

#include <QDialog>

#include "notes/company_header_model.h"

class QPlainTextEdit;

namespace ortavel {

class EntryGate;

class TImpAzienda : public QDialog {
public:
    explicit TImpAzienda(CompanyHeaderModel& model, EntryGate& gate, QWidget* parent = nullptr);

private:
    void Edited();

    CompanyHeaderModel& model_;

    EntryGate& gate_;
    QPlainTextEdit* box_ = nullptr;
};

}  // namespace ortavel
