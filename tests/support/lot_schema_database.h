// A file of the lot database's schema, made step by step as the workstation's own is, with none
// of its writer: for the tests and benchmarks that fill its tables by hand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "lotdb/lot_schema.h"
#include "lotdb/sqlite_database.h"

namespace ortavel::testing {

// Every step of the schema, and its version, as the lot database leaves them.
inline void MakeLotSchema(SqliteDatabase& db)
{
    for (const std::string_view step : LotSchemaSteps()) {
        db.Execute(step);
    }
    db.Execute("PRAGMA user_version=" + std::to_string(LotSchemaSteps().size()));
}

inline std::unique_ptr<SqliteDatabase> MakeLotSchemaDatabase(const std::filesystem::path& file)
{
    auto db = std::make_unique<SqliteDatabase>(file);
    MakeLotSchema(*db);
    return db;
}

}  // namespace ortavel::testing
