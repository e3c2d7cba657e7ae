/*
 * Wraps libpq so that each call either gives an owned result or throws PgError. The constructor
 * connects or throws, Execute sends its text through Checked, which keeps only command and row
 * results, and PgTransaction brackets statements with BEGIN and either COMMIT or ROLLBACK. Every
 * message passes through Trimmed before it is thrown.
 */
#include "lotdb/pg_connection.h"

#include <array>
#include <string>
#include <vector>

namespace ortavel {

namespace {

// libpq's messages end in a newline, so trailing newlines and spaces are cut to fit one log line;
// a null message becomes empty text.
std::string Trimmed(const char* message)
{
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

long long PgResult::Integer(int row, int column) const
{
    // A NULL column reads as empty text, which std::stoll rejects with std::invalid_argument, so
    // callers check IsNull first; text that is not a number also throws.
    return std::stoll(Text(row, column));
}

PgConnection::PgConnection(const std::string& connectionString,
                           const std::vector<std::pair<std::string, std::string>>& defaults)
{
    // The string goes last as "dbname", which libpq expands into its settings: they override
    // the defaults before it.
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : defaults) {
        keywords.push_back(keyword.c_str());
        values.push_back(value.c_str());
    }
    keywords.push_back("dbname");
    values.push_back(connectionString.c_str());
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (connection_ == nullptr) {
        throw PgError("out of memory");
    }
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string message = Trimmed(PQerrorMessage(connection_));
        // A failed connection still gives a PGconn that must be freed here, because the destructor
        // does not run when the constructor throws.
        PQfinish(connection_);
        connection_ = nullptr;
        throw PgError(message);
    }
    // The server's notices (such as "relation already exists, skipping") are not ours to print.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    PQfinish(connection_);
}

PgResult PgConnection::Execute(std::string_view sql)
{
    return Checked(PQexec(connection_, std::string(sql).c_str()));
}

PgResult PgConnection::Execute(std::string_view sql,
                               const std::vector<std::optional<std::string>>& parameters)
{
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const std::optional<std::string>& parameter : parameters) {
        // A null pointer is how PQexecParams takes SQL NULL; the pointers point into parameters,
        // which outlive the call.
        values.push_back(parameter ? parameter->c_str() : nullptr);
    }
    return Checked(PQexecParams(connection_, std::string(sql).c_str(),
                                static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                nullptr, 0));
}

void PgCancel::Cancel() const
{
    std::array<char, 256> error{};
    // A statement that ended meanwhile has nothing to stop: the answer tells nothing more.
    PQcancel(cancel_.get(), error.data(), static_cast<int>(error.size()));
}

std::shared_ptr<const PgCancel> PgConnection::Canceller() const
{
    return std::make_shared<const PgCancel>(PQgetCancel(connection_));
}

PgResult PgConnection::Checked(PGresult* result)
{
    // Taking ownership first frees the result even when the status check throws. libpq gives a
    // null result when it runs out of memory or loses the connection, and a null result has a
    // fatal status, so its message is taken from the connection instead.
    PgResult owned(result);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw PgError(Trimmed(result != nullptr ? PQresultErrorMessage(result)
                                                : PQerrorMessage(connection_)));
    }
    return owned;
}

PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection)
{
    connection_.Execute("BEGIN");
}

PgTransaction::~PgTransaction()
{
    if (!done_) {
        try {
            connection_.Execute("ROLLBACK");
        } catch (const PgError&) {
            // A lost connection rolled the transaction back already.
        }
    }
}

void PgTransaction::Commit()
{
    connection_.Execute("COMMIT");
    // done_ is set only after COMMIT succeeds, so a failed COMMIT leaves the destructor to send
    // ROLLBACK.
    done_ = true;
}

}  // namespace ortavel
