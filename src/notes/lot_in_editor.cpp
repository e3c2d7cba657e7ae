/*
 * Writes the accounting view's texts and the lot header into the note editor's named components.
 * Only ShowAccountingView passes texts through FirstCommaAsPoint, and only for AsQuantities;
 * ShowLotHeader copies the header as it is.
 */
#include "notes/lot_in_editor.h"

#include "base/formats.h"
#include "notes/note_editor.h"
#include "supervision/production_display.h"

namespace ortavel {

void ShowAccountingView(const AccountingFrameModel& view, ShownDecimals decimals,
                        NoteEditorModel& editor)
{
    const auto show = [&](std::string_view component, const std::string& text) {
        editor.Show(component,
                    decimals == ShownDecimals::AsQuantities ? FirstCommaAsPoint(text) : text);
    };
    // Calibres count from 1 for the component names and from 0 for the view's arrays: calibre 1
    // shows TotC[0] and TotP[0].
    for (int calibre = 1; calibre <= kNoteCalibreCount; ++calibre) {
        const auto index = static_cast<std::size_t>(calibre - 1);
        show(CalibreTotalComponent(calibre), view.TotC[index]);
        show(CalibrePercentageComponent(calibre), view.TotP[index]);
    }
    show("Lavorato", view.Lavorato);
    show("LavoratoP", view.LavoratoP);
    show("Pesato", view.Pesato);
    show("PesatoP", view.PesatoP);
    show("NonPesato", view.NonPesato);
    show("NonPesatoP", view.NonPesatoP);
    show("Totale", view.Totale);
}

void ShowLotHeader(const LotHeader& header, NoteEditorModel& editor)
{
    editor.Show("Numero", header.Number);
    editor.Show("NomeProd", header.Description);
    editor.Show("CodProd", header.Code);
    editor.Show("Note", header.Note);
}

}  // namespace ortavel
