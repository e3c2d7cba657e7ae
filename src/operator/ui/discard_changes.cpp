/*
 * Guards leaving an editor with a Yes/No question that defaults to No.
 */
#include "operator/ui/discard_changes.h"

#include <string_view>

#include "operator/ui/message_box.h"

namespace ortavel {

namespace {

constexpr std::string_view kDiscardQuestion = "Uscire senza salvare le modifiche?";

}  // namespace

bool MayDiscardChanges(QWidget& editor, bool hasChanges)
{
    // Without changes, no question is asked.
    return !hasChanges ||
           AskYesNo(&editor, MessageKind::Confirmation, kDiscardQuestion, DefaultAnswer::No);
}

}  // namespace ortavel
