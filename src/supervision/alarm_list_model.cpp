/*
 * Builds the "Allarmi" rows and fields from the alarm board and passes the operator's selection
 * and acknowledgements back to it. Each call reads Standing() afresh, so rows, the selected index
 * and the condition acknowledged follow the board's current order.
 */
#include "supervision/alarm_list_model.h"

#include <algorithm>

#include "base/numbers.h"
#include "platform/local_time.h"
#include "supervision/alarm_board.h"

namespace ortavel {

namespace {

std::string DateTimeText(const LocalDateTime& when)
{
    return ShortDate(when) + " " + LongTime(when);
}

}  // namespace

std::vector<AlarmRow> AlarmListModel::Rows() const
{
    std::vector<AlarmRow> rows;
    for (const StandingAlarm& alarm : board_.Standing()) {
        rows.push_back({std::string(AlarmStateText(alarm.State)), AlarmText(alarm.Condition),
                        DateTimeText(alarm.RaisedAt),
                        alarm.ClearedAt ? DateTimeText(*alarm.ClearedAt) : std::string()});
    }
    return rows;
}

int AlarmListModel::Selected() const
{
    const int count = static_cast<int>(board_.Standing().size());
    // The stored selection is clamped, not reset: with 3 rows, 5 gives 2 and -1 gives 0.
    return count == 0 ? -1 : std::clamp(selected_, 0, count - 1);
}

void AlarmListModel::AcknowledgeSelected()
{
    const int row = Selected();
    if (row >= 0) {
        board_.Acknowledge(board_.Standing()[static_cast<std::size_t>(row)].Condition);
    }
}

void AlarmListModel::AcknowledgeAll()
{
    board_.AcknowledgeAll();
}

bool AlarmListModel::Type(std::string_view component, std::string_view text)
{
    if (component != kAlarmRowsComponent) {
        return false;
    }
    // Typed rows count from 1, so "3" selects index 2; text that is not a number leaves the
    // selection as it was, yet the component still counts as handled.
    if (const auto row = TryStrToInt(text)) {
        Select(*row - 1);
    }
    return true;
}

PressOutcome AlarmListModel::Press(std::string_view button)
{
    if (button == kAcknowledgeButton) {
        AcknowledgeSelected();
    } else if (button == kAcknowledgeAllButton) {
        AcknowledgeAll();
    } else {
        return PressOutcome::NoSuchButton;
    }
    return PressOutcome::Done;
}

std::vector<ViewField> AlarmListModel::Fields() const
{
    std::vector<ViewField> fields;
    int number = 0;
    for (const AlarmRow& row : Rows()) {
        fields.push_back(
            {"Riga" + std::to_string(++number),
             row.State + " | " + row.Text + " | " + row.RaisedAt + " | " + row.ClearedAt});
    }
    return fields;
}

}  // namespace ortavel
