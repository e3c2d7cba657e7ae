// The lot in progress put into the delivery-note editor, as the end of a lot stores it and the
// lot's printout shows it: the accounting view's totals and the lot header.
#pragma once

#include "archive/work_state.h"

namespace ortavel {

class NoteEditorModel;
struct AccountingFrameModel;

enum class ShownDecimals {
    AsShown,      // for the printout: the view's texts as they are
    AsQuantities  // for the archive: a decimal comma becomes a point, so kilograms read as such
};

// The calibre totals and percentages, the worked, waste and grand totals of the view.
void ShowAccountingView(const AccountingFrameModel& view, ShownDecimals decimals,
                        NoteEditorModel& editor);

// Numero, NomeProd, CodProd and Note from the lot header.
void ShowLotHeader(const LotHeader& header, NoteEditorModel& editor);

}  // namespace ortavel
