/*
 * Builds and refreshes the grid of cup tares. Open resets every row to the unread mark and reads
 * all cups. Refresh rereads only the first rows. Both go through Read, which splits the cups into
 * TareRequests chunks, asks the link for each chunk and copies the reply's table into the rows it
 * may write. Fields flattens each row into one view field.
 */
#include "service/tare_table.h"

#include <algorithm>

#include "link/cvx40.h"

namespace ortavel {

// Chunks of at most kLargestTareRequest cups. For example, 1000 cups give {1, 436}, {437, 436} and
// {873, 128}, since 1000 - 873 + 1 = 128. A zero or negative count gives no requests.
std::vector<std::pair<int, int>> TareRequests(int cupCount)
{
    std::vector<std::pair<int, int>> requests;
    for (int first = 1; first <= cupCount; first += kLargestTareRequest) {
        requests.emplace_back(first, std::min(kLargestTareRequest, cupCount - first + 1));
    }
    return requests;
}

bool TareTableModel::Type(std::string_view, std::string_view)
{
    return false;
}

PressOutcome TareTableModel::Press(std::string_view button)
{
    if (button != "Rinfresca") {
        return PressOutcome::NoSuchButton;
    }
    Refresh();
    return PressOutcome::Done;
}

std::vector<ViewField> TareTableModel::Fields() const
{
    std::vector<ViewField> fields;
    fields.reserve(StringGrid1.size());
    for (const TareRow& row : StringGrid1) {
        std::string tares = row[1];
        for (std::size_t line = 2; line < row.size(); ++line) {
            tares += "|" + row[line];
        }
        fields.push_back({"StringGrid1." + row[0], std::move(tares)});
    }
    return fields;
}

bool TareTableModel::Open(cVX40* link, int cupCount)
{
    link_ = link;
    // A negative cup count is taken as zero, which leaves an empty grid that Read leaves
    // untouched.
    StringGrid1.assign(static_cast<std::size_t>(std::max(cupCount, 0)), {});
    for (std::size_t row = 0; row < StringGrid1.size(); ++row) {
        StringGrid1[row].fill(std::string(kUnreadTare));
        StringGrid1[row][0] = std::to_string(row + 1);
    }
    return Read(static_cast<int>(StringGrid1.size()), true);
}

bool TareTableModel::Refresh()
{
    return Read(std::min(static_cast<int>(StringGrid1.size()), kRefreshedTareRows), false);
}

bool TareTableModel::Read(int lastRow, bool keepUnread)
{
    if (link_ == nullptr) {
        return false;
    }
    // The requests always span the whole grid, even on Refresh; lastRow only limits which rows are
    // written back.
    for (const auto& [first, count] : TareRequests(static_cast<int>(StringGrid1.size()))) {
        if (!link_->RequestCupTare(first, count)) {
            return false;
        }
        const auto& table = link_->CupTare().Table;
        // The last cup written is the smallest of three bounds: the chunk's end, lastRow and
        // kCupTareCups. The reply's table is indexed by the absolute cup, cup - 1, not by the
        // cup's place within the chunk.
        const int last = std::min({first + count - 1, lastRow, kCupTareCups});
        for (int cup = first; cup <= last; ++cup) {
            TareRow& row = StringGrid1[static_cast<std::size_t>(cup - 1)];
            for (std::size_t line = 0; line < table.size(); ++line) {
                const std::string& tare = table[line][static_cast<std::size_t>(cup - 1)];
                // On opening, an empty reply cell keeps "----". On a refresh, an empty cell
                // overwrites what was there.
                if (!keepUnread || !tare.empty()) {
                    row[line + 1] = tare;
                }
            }
        }
    }
    return true;
}

}  // namespace ortavel
