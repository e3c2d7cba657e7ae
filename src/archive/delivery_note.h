// DeliveryNote: one delivery note ("bolla") as the archive "bolle.dat" stores it, every field a
// text of fixed width, and the layout of its 195-byte record.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace ortavel {

constexpr int kNoteCalibreCount = 12;
constexpr std::size_t kNoteRecordSize = 195;

struct DeliveryNote {
    std::string ProgramNumber;  // grading program the lot was accounted under
    std::string NoteDate;       // "dd-mm-yy"
    std::string NoteTime;       // "hh:mm"
    std::string LotTotal;       // "Tot Partita"
    std::string NoteNumber;     // "Numero"
    std::string ProducerCode;
    std::string ProducerName;
    std::string Remark;
    std::array<std::string, kNoteCalibreCount> CalibreTotal;  // quantity per grade 1..12
    std::string BenchReject;                                  // "scarto banchi"
    std::string SelectionReject;                              // "scarto selezione"
};

enum class FieldAlignment { Left, Right };

struct NoteField {
    std::size_t Offset;  // from the start of the record, 0-based
    std::size_t Width;
    FieldAlignment Alignment;
    bool Quantity;  // typed with a decimal point, stored in thousandths
};

constexpr std::size_t kNoteFieldCount = 8 + kNoteCalibreCount + 2;

// The record's fields in file order, the same order as NoteFieldTexts gives them.
constexpr std::array<NoteField, kNoteFieldCount> kNoteLayout = {{
    {0, 2, FieldAlignment::Right, false},   // ProgramNumber
    {2, 8, FieldAlignment::Right, false},   // NoteDate
    {10, 5, FieldAlignment::Right, false},  // NoteTime
    {15, 8, FieldAlignment::Right, false},  // LotTotal
    {23, 6, FieldAlignment::Left, false},   // NoteNumber
    {29, 4, FieldAlignment::Left, false},   // ProducerCode
    {33, 20, FieldAlignment::Left, false},  // ProducerName
    {53, 30, FieldAlignment::Left, false},  // Remark
    {83, 8, FieldAlignment::Right, true},   // CalibreTotal 1
    {91, 8, FieldAlignment::Right, true},   // CalibreTotal 2
    {99, 8, FieldAlignment::Right, true},   // CalibreTotal 3
    {107, 8, FieldAlignment::Right, true},  // CalibreTotal 4
    {115, 8, FieldAlignment::Right, true},  // CalibreTotal 5
    {123, 8, FieldAlignment::Right, true},  // CalibreTotal 6
    {131, 8, FieldAlignment::Right, true},  // CalibreTotal 7
    {139, 8, FieldAlignment::Right, true},  // CalibreTotal 8
    {147, 8, FieldAlignment::Right, true},  // CalibreTotal 9
    {155, 8, FieldAlignment::Right, true},  // CalibreTotal 10
    {163, 8, FieldAlignment::Right, true},  // CalibreTotal 11
    {171, 8, FieldAlignment::Right, true},  // CalibreTotal 12
    {179, 8, FieldAlignment::Right, true},  // BenchReject
    {187, 8, FieldAlignment::Right, true},  // SelectionReject
}};

// The fields tile the record without gaps.
constexpr bool LayoutTilesRecord()
{
    std::size_t next = 0;
    for (const NoteField& field : kNoteLayout) {
        if (field.Offset != next) {
            return false;
        }
        next += field.Width;
    }
    return next == kNoteRecordSize;
}
static_assert(LayoutTilesRecord());

// The note's texts in the order of kNoteLayout.
template <typename Note>  // DeliveryNote or const DeliveryNote
auto NoteFieldTexts(Note& note)
{
    using Text = decltype(&note.ProgramNumber);
    std::array<Text, kNoteFieldCount> texts{};
    const std::array<Text, 8> leading = {&note.ProgramNumber, &note.NoteDate,   &note.NoteTime,
                                         &note.LotTotal,      &note.NoteNumber, &note.ProducerCode,
                                         &note.ProducerName,  &note.Remark};
    std::size_t index = 0;
    for (const Text text : leading) {
        texts[index++] = text;
    }
    for (auto& total : note.CalibreTotal) {
        texts[index++] = &total;
    }
    texts[index++] = &note.BenchReject;
    texts[index] = &note.SelectionReject;
    return texts;
}

}  // namespace ortavel
