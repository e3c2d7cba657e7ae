// The transfer window for as long as a scope lasts: it goes down however the transfer ends, a
// failure or an error included.
#pragma once

#include <string_view>

#include "operator/ui_port.h"

namespace ortavel {

class TransferNotice {
public:
    TransferNotice(Ui& ui, std::string_view text) : ui_(ui) { ui_.ShowTransfer(text); }
    ~TransferNotice() { ui_.ShowTransfer({}); }
    TransferNotice(const TransferNotice&) = delete;
    TransferNotice& operator=(const TransferNotice&) = delete;

private:
    Ui& ui_;
};

}  // namespace ortavel
