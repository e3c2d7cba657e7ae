#include "archive/work_state.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "archive/quantity_text.h"
#include "base/formats.h"
#include "base/numbers.h"
#include "base/text.h"
#include "config/inifile32.h"
#include "platform/files.h"

namespace ortavel {
namespace {

constexpr std::string_view kWorkStateFile = "lm3.tmp";
constexpr std::string_view kLotHeaderFile = "dati.tmp";
constexpr std::string_view kLotHeaderSection = "dati";

constexpr std::size_t kNumberWidth = 4;
// Program numbers above this do not fit the accounting and are stored as program 0.
constexpr int kHighestStoredProgram = 99;
// The reader looks for each line's end within this many bytes, so a line holds at most 198
// characters before its CR LF.
constexpr std::size_t kChunkSize = 200;

constexpr int kResumedNoteLine = 1;
constexpr int kPendingProgramLine = 2;
constexpr int kFirstNoteLine = 3;
constexpr int kFirstCalibreLine = 10;
constexpr int kAccountingProgramLine = 22;

// Lines 3 to 9 in order: the first five are kept as held, the last two are quantities.
constexpr std::array kNoteLineFields = {
    &DeliveryNote::ProducerCode, &DeliveryNote::ProducerName, &DeliveryNote::NoteNumber,
    &DeliveryNote::Remark,       &DeliveryNote::LotTotal,     &DeliveryNote::SelectionReject,
    &DeliveryNote::BenchReject,
};
constexpr std::size_t kHeldFieldCount = 5;

std::string ProgramLine(int program)
{
    return RightAlignedNumber(program > kHighestStoredProgram ? 0 : program, kNumberWidth);
}

std::vector<std::string> WorkStateLines(int resumedNote, int accountingProgram,
                                        const DeliveryNote& note)
{
    std::vector<std::string> lines{RightAlignedNumber(resumedNote, kNumberWidth),
                                   ProgramLine(accountingProgram)};
    for (std::size_t index = 0; index < kNoteLineFields.size(); ++index) {
        const std::string& text = note.*kNoteLineFields[index];
        lines.push_back(index < kHeldFieldCount ? text : StoredQuantity(text));
    }
    for (const std::string& total : note.CalibreTotal) {
        lines.push_back(StoredQuantity(total));
    }
    lines.push_back(ProgramLine(accountingProgram));
    return lines;
}

// The field a line from 3 to 21 restores, or nullptr for the other lines.
std::string* NoteFieldOfLine(DeliveryNote& note, int lineNumber)
{
    const int noteIndex = lineNumber - kFirstNoteLine;
    if (noteIndex >= 0 && noteIndex < static_cast<int>(kNoteLineFields.size())) {
        return &(note.*kNoteLineFields[static_cast<std::size_t>(noteIndex)]);
    }
    const int calibreIndex = lineNumber - kFirstCalibreLine;
    if (calibreIndex >= 0 && calibreIndex < static_cast<int>(note.CalibreTotal.size())) {
        return &note.CalibreTotal[static_cast<std::size_t>(calibreIndex)];
    }
    return nullptr;
}

int NumberOrZero(std::string_view text)
{
    return TryStrToInt(text).value_or(0);
}

void ApplyLine(int lineNumber, std::string_view line, WorkStateRestored& state)
{
    if (lineNumber == kResumedNoteLine) {
        state.ResumedNote = NumberOrZero(line);
    } else if (lineNumber == kPendingProgramLine) {
        state.Note.ProgramNumber = std::string(line);
        state.PendingProgram = NumberOrZero(line);
    } else if (lineNumber == kAccountingProgramLine) {
        state.RestoredAccountingProgram = NumberOrZero(line);
    } else if (std::string* field = NoteFieldOfLine(state.Note, lineNumber)) {
        *field = std::string(line);
    }
}

// The next line from position, by the chunk rule: the text before the first LF of the next
// 200 bytes, less its last character (the CR of the line end). Nullopt when the chunk holds no
// LF: the line is too long or the file ends without a line end.
std::optional<std::string_view> NextLine(std::string_view bytes, std::size_t& position)
{
    const std::string_view chunk = bytes.substr(position, kChunkSize);
    const std::size_t lineFeed = chunk.find('\n');
    if (lineFeed == std::string_view::npos) {
        return std::nullopt;
    }
    position += lineFeed + 1;
    std::string_view line = chunk.substr(0, lineFeed);
    if (!line.empty()) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

void SaveWorkState(const std::filesystem::path& folder, int resumedNote, int accountingProgram,
                   const DeliveryNote& note)
{
    ReplaceFileAtomically(folder / kWorkStateFile,
                          JoinLinesCrLf(WorkStateLines(resumedNote, accountingProgram, note)));
}

bool LoadWorkState(const std::filesystem::path& folder, WorkStateRestored& state)
{
    const auto bytes = ReadFileIfExists(folder / kWorkStateFile);
    if (!bytes) {
        return false;
    }
    state.RestoredAccountingProgram = 0;
    std::size_t position = 0;
    for (int lineNumber = 1; position < bytes->size(); ++lineNumber) {
        const auto line = NextLine(*bytes, position);
        if (!line) {
            return false;
        }
        ApplyLine(lineNumber, *line, state);
    }
    return true;
}

void SaveLotHeader(const std::filesystem::path& folder, const LotHeader& header)
{
    TIniFile32 file(folder / kLotHeaderFile);
    file.WithDeferredSave([&] {
        file.WriteValue(kLotHeaderSection, "codice", header.Code);
        file.WriteValue(kLotHeaderSection, "descrizione", header.Description);
        file.WriteValue(kLotHeaderSection, "note", header.Note);
        file.WriteValue(kLotHeaderSection, "numero", header.Number);
    });
}

LotHeader LoadLotHeader(const std::filesystem::path& folder)
{
    const TIniFile32 file(folder / kLotHeaderFile);
    return {.Code = file.ReadValue(kLotHeaderSection, "codice", ""),
            .Description = file.ReadValue(kLotHeaderSection, "descrizione", ""),
            .Note = file.ReadValue(kLotHeaderSection, "note", ""),
            .Number = file.ReadValue(kLotHeaderSection, "numero", "")};
}

}  // namespace ortavel
