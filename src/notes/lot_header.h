// The lot header dialog (TModDati, "Dati Bolla"): the note number, producer code, producer
// description and note of the lot in progress. The dialog is made once and keeps its fields
// between uses; a use that is not saved puts back what the fields held when it opened.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "archive/work_state.h"
#include "operator/ui_port.h"
#include "programs/program_field_rules.h"

namespace ortavel {

inline constexpr std::string_view kLotHeaderCaption = "Dati Bolla";

// The fields in the order they are shown, with their maximum lengths: each keeps one
// character less, the width of the note record.
struct LotHeaderComponent {
    std::string_view Name;
    std::string_view Caption;
    std::size_t MaxLength;
};
inline constexpr std::array<LotHeaderComponent, 4> kLotHeaderComponents{{
    {"Numero", "Bolla ritiro N:", 7},
    {"Codice", "Codice", 5},
    {"Descrizione", "Descrizione", 21},
    {"Note", "Note", 31},
}};

class LotHeaderModel : public ModalView {
public:
    std::string Caption() const override;

    // The text of one of the four fields (std::out_of_range for any other name).
    const FieldText& Field(std::string_view component) const;
    // One change of a field as the widget reports it; false for a component that is not one
    // of the four.
    bool Edit(std::string_view component, std::string_view text, std::size_t caret);
    bool Type(std::string_view component, std::string_view text) override;

    // The fields show the header (at start-up, and when a note is resumed).
    void Fill(const LotHeader& header);
    LotHeader Header() const;

    // Opening the dialog copies the fields aside; Restore puts the copies back.
    void Open();
    void Restore();

private:
    std::size_t IndexOf(std::string_view component) const;

    std::array<FieldText, kLotHeaderComponents.size()> fields_{};
    std::array<FieldText, kLotHeaderComponents.size()> aside_{};
};

// Shows the dialog for the lot in progress. The header takes the fields whether the dialog was
// saved or not: a close without "Salva" has put the opening values back first.
void EditLotHeader(Ui& ui, LotHeaderModel& model, LotHeader& header);

}  // namespace ortavel
