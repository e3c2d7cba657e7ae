// A view over the lot database as the core hands it to the operator's port: the database it
// reads and the day it opens on. The window does its own querying; the console has no such
// window, and prints or writes what it reads with commands of its own instead.
//
// Each view has a type of its own, as the Qt view registry finds a view's window by its type.
#pragma once

#include <string>
#include <string_view>

#include "operator/ui_port.h"
#include "platform/local_time.h"

namespace ortavel {

class SqliteDatabase;

class DatabaseViewModel : public ModalView {
public:
    std::string Caption() const override { return std::string(caption_); }
    // Nothing is typed into it from a script.
    bool Type(std::string_view, std::string_view) override { return false; }

    SqliteDatabase& Database() const { return database_; }
    const LocalDateTime& Today() const { return today_; }

protected:
    DatabaseViewModel(std::string_view caption, SqliteDatabase& database, LocalDateTime today)
        : caption_(caption), database_(database), today_(today)
    {
    }

private:
    std::string_view caption_;
    SqliteDatabase& database_;
    LocalDateTime today_;
};

// "Storico": the closed lots.
class HistoryViewModel final : public DatabaseViewModel {
public:
    HistoryViewModel(SqliteDatabase& database, LocalDateTime today)
        : DatabaseViewModel("Storico", database, today)
    {
    }
};

// "Eventi": the program's events.
class EventViewModel final : public DatabaseViewModel {
public:
    EventViewModel(SqliteDatabase& database, LocalDateTime today)
        : DatabaseViewModel("Eventi", database, today)
    {
    }
};

}  // namespace ortavel
