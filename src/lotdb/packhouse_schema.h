// The packhouse server's tables, in schema "ortavel", one step per version. Every workstation
// brings the server up to its own version when it connects, under a transaction-scoped advisory
// lock so that lines starting together take turns instead of clashing.
#pragma once

#include <span>
#include <string_view>

namespace ortavel {

class PgConnection;

// Step i brings a server schema of version i to version i + 1.
std::span<const std::string_view> PackhouseSchemaSteps();

// Creates or migrates the server's tables. Throws PgError on failure, also when the server's
// schema is newer than this program knows.
void PreparePackhouseSchema(PgConnection& connection);

}  // namespace ortavel
