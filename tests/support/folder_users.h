// The users of a folder's lot database, as the access control reaches them; a test can close
// the database to see what happens without one.
#pragma once

#include <filesystem>
#include <memory>

#include "access/access_control.h"
#include "lotdb/lot_database.h"

namespace ortavel::testing {

class FolderUsers final : public UserDatabaseSource {
public:
    explicit FolderUsers(const std::filesystem::path& folder)
        : db_(std::make_unique<LotDatabase>(folder))
    {
    }
    SqliteDatabase* UserDatabase() override { return db_ ? &db_->Sqlite() : nullptr; }
    void Close() { db_.reset(); }

private:
    std::unique_ptr<LotDatabase> db_;
};

}  // namespace ortavel::testing
