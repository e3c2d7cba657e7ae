// The lasting texts at the right of the status bar's panels, as one record the main window's
// model holds and every view draws whole: a new text is a new field here and in the drawing, not
// a new operation of the port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ortavel {

class Ui;

// Windows-1252; an empty text shows nothing.
struct StatusBarTexts {
    std::string Database;          // what is wrong with the lot database's server
    std::string User;              // who is logged in: "Mario (tecnico)"
    std::string RemoteAssistance;  // until when the operator allows the remote technician

    bool operator==(const StatusBarTexts&) const = default;
};

// Each text of the record, in the order the status bar lays them out.
enum class StatusBarText { Database, User, RemoteAssistance };

// The texts that differ between two records, in that order: what a view that writes changes
// down (the console) says.
std::vector<StatusBarText> ChangedStatusBarTexts(const StatusBarTexts& before,
                                                 const StatusBarTexts& after);
const std::string& TextOf(const StatusBarTexts& texts, StatusBarText which);

// Sets one text of the record and, when that changed it, shows the whole record.
void ChangeStatusBarText(Ui& ui, StatusBarTexts& texts, std::string StatusBarTexts::*text,
                         std::string_view value);

}  // namespace ortavel
