// The stored measurements the colour unit streams for each fruit, as text lines, and the log file
// they go to: the operator chooses it with "Salva su File", and every record then adds its lines,
// after the comment the operator last typed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "colour/colour_records.h"

namespace ortavel {

// One line "<n>->v=<pixels> ic=<colour index> is=<surface index> cs=<coverage> d=<diameter>
// c=<class>" with carriage return and line feed for each line n = 1..4 of the record that
// measured something (its pixel count above 0), in line order.
std::string StoredDataLines(const StoredDataRecord& record);

class StoredDataLog {
public:
    // The comment field changed: its text and a line end go into the file before the next
    // record's lines, in place of any earlier comment that has not gone yet.
    void CommentChanged(std::string_view comment);

    // "Salva su File": the comment and a line end are written at the end of the file, which is
    // created when it does not exist, and it becomes the log file. The comment is then in the
    // file, so none is pending any more. False when the file could not be written: then there is
    // no log file.
    bool Open(const std::filesystem::path& file, std::string_view comment);

    // A record's lines, after the pending comment, at the end of the log file. Nothing happens
    // without a log file, or when it no longer exists: only Open creates it, and the comment stays
    // pending. False when the write failed: logging then stops until the next Open.
    bool Write(std::string_view lines);

    // The log file; none before the first Open, or after a failed write.
    const std::optional<std::filesystem::path>& File() const { return file_; }
    const std::string& PendingComment() const { return pendingComment_; }

private:
    std::optional<std::filesystem::path> file_;
    std::string pendingComment_;
};

}  // namespace ortavel
