#include "supervision/held_messages_ui.h"

#include <utility>

namespace ortavel {

// A message comes also while the held ones are being shown: it joins them, so that it does not
// open a second box over the one up now.
void HeldMessagesUi::ShowMessage(MessageKind kind, std::string_view text)
{
    if (holds_ > 0 || showing_) {
        held_.push_back({kind, std::string(text)});
        return;
    }
    ui_.ShowMessage(kind, text);
}

void HeldMessagesUi::ShowHeldMessages()
{
    if (holds_ > 0 || showing_) {
        return;
    }
    showing_ = true;
    while (!held_.empty()) {
        const HeldMessage message = std::move(held_.front());
        held_.pop_front();
        ui_.ShowMessage(message.Kind, message.Text);
    }
    showing_ = false;
}

}  // namespace ortavel
