// The "Eventi" view as the core hands it to the operator's port: the lot database it reads and
// the day it opens on. The window queries the events itself; the console prints them with its
// own command instead.
#pragma once

#include <string>
#include <string_view>

#include "operator/ui_port.h"
#include "platform/local_time.h"

namespace ortavel {

class SqliteDatabase;

inline constexpr std::string_view kEventsCaption = "Eventi";

class EventViewModel : public ModalView {
public:
    EventViewModel(SqliteDatabase& database, LocalDateTime today)
        : database_(database), today_(today)
    {
    }

    std::string Caption() const override { return std::string(kEventsCaption); }
    // Nothing is typed into it from a script.
    bool Type(std::string_view, std::string_view) override { return false; }

    SqliteDatabase& Database() const { return database_; }
    const LocalDateTime& Today() const { return today_; }

private:
    SqliteDatabase& database_;
    LocalDateTime today_;
};

}  // namespace ortavel
