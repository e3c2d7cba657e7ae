// An event sink that keeps what it is told, one line per event: "<kind> <severity> <text>".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "operator/event_sink.h"

namespace ortavel::testing {

class RecordingEvents final : public EventSink {
public:
    void Record(EventKind kind, EventSeverity severity, std::string_view text) override
    {
        Lines.push_back(std::string(EventKindText(kind)) + " " +
                        std::string(EventSeverityText(severity)) + " " + std::string(text));
    }

    std::vector<std::string> Lines;
};

}  // namespace ortavel::testing
