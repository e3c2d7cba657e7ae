// "Allarmi": the alarms standing, one row each with its state, its text, when it was raised and
// when it cleared, the oldest first; "Riconosci" acknowledges the selected row, "Riconosci
// tutti" every row. The rows are read from the board each time, so the list follows the
// alarms while it is open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "operator/ui_port.h"

namespace ortavel {

class AlarmBoard;

inline constexpr std::string_view kAlarmListCaption = "Allarmi";
inline constexpr std::string_view kAcknowledgeButton = "Riconosci";
inline constexpr std::string_view kAcknowledgeAllButton = "RiconosciTutti";
// Typing a row's number (from 1) into it selects that row.
inline constexpr std::string_view kAlarmRowsComponent = "Elenco";

struct AlarmRow {
    std::string State;
    std::string Text;       // Windows-1252
    std::string RaisedAt;   // "dd/mm/yyyy hh:mm:ss"
    std::string ClearedAt;  // empty while it holds
};

class AlarmListModel : public LiveView {
public:
    explicit AlarmListModel(AlarmBoard& board) : board_(board) {}

    std::vector<AlarmRow> Rows() const;
    // The selected row (from 0); none (-1) when the list is empty. It stays on its place as
    // rows go, the last row taking it when it falls beyond.
    int Selected() const;
    void Select(int row) { selected_ = row; }
    void AcknowledgeSelected();
    void AcknowledgeAll();

    std::string Caption() const override { return std::string(kAlarmListCaption); }
    bool Type(std::string_view component, std::string_view text) override;
    PressOutcome Press(std::string_view button) override;
    // "Riga<n>": "<state> | <text> | <raised> | <cleared>"
    std::vector<ViewField> Fields() const override;

private:
    AlarmBoard& board_;
    int selected_ = 0;
};

}  // namespace ortavel
