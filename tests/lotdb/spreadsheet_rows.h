// The rows a spreadsheet reads from a CSV file of ours: for the tests of the history's and the
// events' exports.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ortavel::testing {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The rows a spreadsheet makes of the bytes: the mark off, CRLF ends lines outside quotes, ";"
// splits fields outside quotes, a doubled quote inside quotes is one quote.
inline std::vector<std::vector<std::string>> SpreadsheetRows(std::string_view bytes)
{
    EXPECT_TRUE(bytes.starts_with(kBom));
    bytes.remove_prefix(kBom.size());
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            rows.back().push_back(std::exchange(field, {}));
        } else if (c == '\r') {
            EXPECT_EQ(bytes.substr(i, 2), "\r\n") << "a line ends with CR alone";
            rows.back().push_back(std::exchange(field, {}));
            rows.emplace_back();
            ++i;
        } else {
            EXPECT_NE(c, '\n') << "a line ends with LF alone";
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && rows.back().empty()) << "the last line has no CRLF";
    rows.pop_back();
    return rows;
}

}  // namespace ortavel::testing
