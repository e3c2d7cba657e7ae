/*
 * Turns a download record into its status-panel text, with the progress right-aligned in three
 * characters.
 */
#include "supervision/program_transfer.h"

#include "base/formats.h"

namespace ortavel {

std::string TransferPanelText(const ProgramTransfer& transfer)
{
    // A download that was given up shows no percentage.
    if (transfer.Abandoned) {
        return "Trasf. " + transfer.Label + "interrotto";
    }
    return "Trasf. " + transfer.Label +
           "Lm3 = " + RightAligned(std::to_string(transfer.Progress), 3) + " %";
}

}  // namespace ortavel
