/*
 * Backs the calibre check view. Open copies the setup and resets the three up-downs together with
 * their right-aligned texts. Type moves one up-down and rewrites its text from the position. Press
 * sends the three texts joined together through the link. ExitsUsedBy works out the used-exit
 * marks from the base class, which the caller hands in through the setup so that Fields can flag
 * the exit shown. Open must run before Type or Fields, because ShowCalibre indexes setup_.Weights
 * by the calibre.
 */
#include "service/calibre_check.h"

#include <algorithm>
#include <utility>

#include "base/formats.h"
#include "base/numbers.h"
#include "link/cvx40.h"
#include "operator/ui_port.h"

namespace ortavel {

// Only the base class, Grades[0], is read. An exit text that is not an integer, or that lies
// outside 1..kMarkedExits, marks nothing: "x" and "17" are both skipped. A repeated exit sets the
// same flag again.
UsedExits ExitsUsedBy(const GradingProgram& program)
{
    UsedExits used{};
    for (int calibre = 0; calibre < kCalibreCount; ++calibre) {
        for (const std::string& exit : program.Grades[0][static_cast<std::size_t>(calibre)].Exits) {
            const auto number = TryStrToInt(exit);
            if (number && *number >= 1 && *number <= kMarkedExits) {
                used[static_cast<std::size_t>(*number - 1)] = true;
            }
        }
    }
    return used;
}

bool CalibreCheckModel::Type(std::string_view component, std::string_view text)
{
    if (component == "Num_Cal") {
        Calibre.TypeNumber(text);
        ShowCalibre();
        return true;
    }
    if (component == "Num_Usc") {
        Exit.TypeNumber(text);
        // The text is rebuilt from Position, not copied from the typed text, so the value shown is
        // the one the up-down kept.
        Num_Usc = RightAlignedNumber(Exit.Position, 2);
        return true;
    }
    if (component == "Num_Pezzi") {
        Pieces.TypeNumber(text);
        Num_Pezzi = RightAlignedNumber(Pieces.Position, 4);
        return true;
    }
    return false;
}

PressOutcome CalibreCheckModel::Press(std::string_view button)
{
    if (button != "Inizia") {
        return PressOutcome::NoSuchButton;
    }
    // The link zero-fills the three fields and repeats the command until the unit takes it; it
    // gives up only when the operator says so, and then nothing was sent to confirm.
    if (setup_.Link != nullptr && setup_.Link->SendCalibreCheck(Num_Cal + Num_Usc + Num_Pezzi) &&
        setup_.Operator != nullptr) {
        // The message appears only when a link exists, the send reports success and an operator Ui
        // was given.
        setup_.Operator->ShowMessage(MessageKind::Information, "Messaggio inviato!");
    }
    return PressOutcome::Done;
}

std::vector<ViewField> CalibreCheckModel::Fields() const
{
    return {{"Num_Cal", Num_Cal},
            {"Num_Usc", Num_Usc},
            {"Num_Pezzi", Num_Pezzi},
            {"Peso", Peso},
            {"UscitaUsata", ExitUsed() ? "1" : "0"}};
}

void CalibreCheckModel::Open(CalibreCheckSetup setup)
{
    setup_ = std::move(setup);
    Calibre.Position = 1;
    // The max keeps the upper bound at 1 or more, even when the setup says zero exits.
    Exit = {1, std::max(setup_.ExitCount, 1), 1};
    Pieces.Position = 10;
    ShowCalibre();
    Num_Usc = RightAlignedNumber(Exit.Position, 2);
    Num_Pezzi = RightAlignedNumber(Pieces.Position, 4);
}

bool CalibreCheckModel::ExitUsed() const
{
    // An exit above kMarkedExits reports not used instead of reading past the end of Used.
    return Exit.Position >= 1 && Exit.Position <= kMarkedExits &&
           setup_.Used[static_cast<std::size_t>(Exit.Position - 1)];
}

void CalibreCheckModel::ShowCalibre()
{
    Num_Cal = RightAlignedNumber(Calibre.Position, 2);
    // Position - 1 indexes Weights, so Calibre must stay within 1..kCalibreCount.
    Peso = setup_.Weights[static_cast<std::size_t>(Calibre.Position - 1)];
}

}  // namespace ortavel
