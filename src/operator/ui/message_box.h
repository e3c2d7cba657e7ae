// The program's message boxes, for the Qt port and for the views that ask something of their
// own: one look (the title "Ortavel", the icon of the kind) and one rule for the keys (Return
// gives the default answer, Escape says No).
#pragma once

#include <QMessageBox>
#include <string_view>

#include "operator/ui_port.h"

namespace ortavel {

// An OK box of the kind; the text is Windows-1252.
void ShowMessageBox(QWidget* parent, MessageKind kind, std::string_view text);

// A Yes/No question; true for Yes.
bool AskYesNo(QWidget* parent, MessageKind kind, std::string_view text,
              DefaultAnswer defaultAnswer);

}  // namespace ortavel
