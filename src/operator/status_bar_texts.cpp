/*
 * Reads, compares and updates the status bar's record field by field, redrawing the whole record
 * only when a field actually changes.
 */
#include "operator/status_bar_texts.h"

#include "operator/ui_port.h"

namespace ortavel {

// Any value other than Database or User falls through to RemoteAssistance.
const std::string& TextOf(const StatusBarTexts& texts, StatusBarText which)
{
    switch (which) {
        case StatusBarText::Database:
            return texts.Database;
        case StatusBarText::User:
            return texts.User;
        case StatusBarText::RemoteAssistance:
            break;
    }
    return texts.RemoteAssistance;
}

std::vector<StatusBarText> ChangedStatusBarTexts(const StatusBarTexts& before,
                                                 const StatusBarTexts& after)
{
    std::vector<StatusBarText> changed;
    for (const StatusBarText which :
         {StatusBarText::Database, StatusBarText::User, StatusBarText::RemoteAssistance}) {
        if (TextOf(before, which) != TextOf(after, which)) {
            changed.push_back(which);
        }
    }
    return changed;
}

void ChangeStatusBarText(Ui& ui, StatusBarTexts& texts, std::string StatusBarTexts::*text,
                         std::string_view value)
{
    // An unchanged text triggers no redraw, so repeating the same value costs nothing.
    if (texts.*text == value) {
        return;
    }
    texts.*text = value;
    ui.ShowStatusBarTexts(texts);
}

}  // namespace ortavel
