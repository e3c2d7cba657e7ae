// "TABELLA TARA" (Ttabtara): the tare the control unit holds for every cup of every weighing
// line, read from the unit and shown as a grid with one row per cup.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "operator/ui_port.h"

namespace ortavel {

class cVX40;

constexpr int kTareTableLines = 4;
// The most cups one request may ask for: the unit's time-out counts 150 per cup in 16 bits.
// Larger tables are read in several requests of at most this many cups each.
constexpr int kLargestTareRequest = 436;
// "Rinfresca" rewrites at most this many rows; the rows below keep what the opening read.
constexpr int kRefreshedTareRows = 255;
// What a cell shows until the unit reports its tare.
constexpr std::string_view kUnreadTare = "----";
// The notice shown while the table is read at the view's opening.
constexpr std::string_view kTareTransferNotice = "Trasferimento in corso";

// One row of StringGrid1: column 0 the cup number, columns 1..4 the tares of lines 1..4.
using TareRow = std::array<std::string, 1 + kTareTableLines>;

// The requests that read cups 1..cupCount: {first cup, count}, none larger than
// kLargestTareRequest.
std::vector<std::pair<int, int>> TareRequests(int cupCount);

class TareTableModel : public LiveView {
public:
    std::vector<TareRow> StringGrid1;

    std::string Caption() const override { return "TABELLA TARA"; }
    bool Type(std::string_view component, std::string_view text) override;
    // "Rinfresca" reads the table again.
    PressOutcome Press(std::string_view button) override;
    // One field per cup, "StringGrid1.<cup>", its four tares separated by "|".
    std::vector<ViewField> Fields() const override;

    // The grid anew for cupCount cups, every tare unread, then the first reading: false when
    // the unit did not answer (it has told the operator so).
    bool Open(cVX40* link, int cupCount);
    // The same requests again; on success the refreshed rows show what the unit sent, a cup
    // the reply does not cover left empty.
    bool Refresh();

private:
    // Sends every request and writes the rows it covers, keeping "----" where the reply is
    // short when keepUnread is set. Stops at the first request that fails.
    bool Read(int lastRow, bool keepUnread);

    cVX40* link_ = nullptr;
};

}  // namespace ortavel
