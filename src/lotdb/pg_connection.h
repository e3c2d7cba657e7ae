// A small RAII wrapper of libpq: a connection, results that free themselves and statements
// with text parameters. Errors throw PgError with the server's or libpq's message.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ortavel {

class PgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result, &PQclear) {}

    int Rows() const { return PQntuples(result_.get()); }
    bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    long long Integer(int row, int column) const;

private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

// Asks the server to stop the statement a connection runs. Usable from any thread, also after
// the connection ended; it opens a connection of its own to the server, so it can take as long
// as the server takes to answer.
class PgCancel {
public:
    explicit PgCancel(PGcancel* cancel) : cancel_(cancel, &PQfreeCancel) {}
    void Cancel() const;

private:
    std::unique_ptr<PGcancel, decltype(&PQfreeCancel)> cancel_;
};

class PgConnection {
public:
    // Connects, or throws PgError with libpq's reason. The defaults (keyword, value) apply
    // where the connection string (keywords or a URI) does not say otherwise.
    explicit PgConnection(const std::string& connectionString,
                          const std::vector<std::pair<std::string, std::string>>& defaults = {});
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one or more statements without parameters.
    PgResult Execute(std::string_view sql);
    // One statement; a missing parameter is SQL NULL.
    PgResult Execute(std::string_view sql,
                     const std::vector<std::optional<std::string>>& parameters);
    std::shared_ptr<const PgCancel> Canceller() const;

private:
    PgResult Checked(PGresult* result);

    PGconn* connection_ = nullptr;
};

// BEGIN on construction, ROLLBACK on destruction unless Commit() ran.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& connection);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void Commit();

private:
    PgConnection& connection_;
    bool done_ = false;
};

}  // namespace ortavel
