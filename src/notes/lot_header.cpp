/*
 * Keeps the four lot header fields as texts with carets, in the order of kLotHeaderComponents, and
 * turns them to and from a LotHeader. Edits go through CutName with each component's MaxLength,
 * while Fill puts the stored texts in uncut. EditLotHeader calls Open before running the modal
 * view, so that Restore can bring back the opening fields after a close without saving.
 */
#include "notes/lot_header.h"

#include <stdexcept>

namespace ortavel {

namespace {

// Positions in fields_, matching the order of kLotHeaderComponents: reordering that table needs
// these changed too.
constexpr std::size_t kNumero = 0;
constexpr std::size_t kCodice = 1;
constexpr std::size_t kDescrizione = 2;
constexpr std::size_t kNote = 3;

FieldText Shown(std::string text)
{
    // The caret goes after the last character, e.g. 3 for "ABC".
    const std::size_t caret = text.size();
    return {std::move(text), caret};
}

}  // namespace

std::string LotHeaderModel::Caption() const
{
    return std::string(kLotHeaderCaption);
}

std::size_t LotHeaderModel::IndexOf(std::string_view component) const
{
    for (std::size_t index = 0; index < kLotHeaderComponents.size(); ++index) {
        if (kLotHeaderComponents[index].Name == component) {
            return index;
        }
    }
    // One past the last index (4) means no such component.
    return kLotHeaderComponents.size();
}

const FieldText& LotHeaderModel::Field(std::string_view component) const
{
    const std::size_t index = IndexOf(component);
    if (index == kLotHeaderComponents.size()) {
        throw std::out_of_range("the lot header has no component " + std::string(component));
    }
    return fields_[index];
}

bool LotHeaderModel::Edit(std::string_view component, std::string_view text, std::size_t caret)
{
    const std::size_t index = IndexOf(component);
    if (index == kLotHeaderComponents.size()) {
        return false;
    }
    fields_[index] = CutName({std::string(text), caret}, kLotHeaderComponents[index].MaxLength);
    return true;
}

bool LotHeaderModel::Type(std::string_view component, std::string_view text)
{
    // Typing leaves the caret at the end of the text.
    return Edit(component, text, text.size());
}

void LotHeaderModel::Fill(const LotHeader& header)
{
    fields_[kNumero] = Shown(header.Number);
    fields_[kCodice] = Shown(header.Code);
    fields_[kDescrizione] = Shown(header.Description);
    fields_[kNote] = Shown(header.Note);
}

LotHeader LotHeaderModel::Header() const
{
    LotHeader header;
    header.Number = fields_[kNumero].Text;
    header.Code = fields_[kCodice].Text;
    header.Description = fields_[kDescrizione].Text;
    header.Note = fields_[kNote].Text;
    return header;
}

void LotHeaderModel::Open()
{
    aside_ = fields_;
}

void LotHeaderModel::Restore()
{
    fields_ = aside_;
}

void EditLotHeader(Ui& ui, LotHeaderModel& model, LotHeader& header)
{
    model.Open();
    if (!ui.RunModalView(model)) {
        model.Restore();
    }
    header = model.Header();
}

}  // namespace ortavel
