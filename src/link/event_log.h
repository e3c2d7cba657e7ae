// The event log "lm3.log": the link and the supervision append what went wrong and what they
// did. Each entry is "dd/mm/yyyy hh:mm:ss | " and the message as given, cut to 255 characters,
// with no line end added (messages that close a line carry their own "\r\n"). The file is
// opened and closed for every entry; an entry that cannot be written is lost and the caller
// goes on.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/local_time.h"

namespace ortavel {

class EventLog {
public:
    EventLog(std::filesystem::path file, WallClock clock);

    void WriteLog(std::string_view message) const;

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    WallClock clock_;
};

}  // namespace ortavel
