// The lot database's schema, one step per version: a database opened by a newer program than
// the one that made it is brought up step by step, each step in its own transaction, and its
// version kept in SQLite's user_version.
#pragma once

#include <span>
#include <string_view>

namespace ortavel {

// Step i brings a database of version i to version i + 1.
std::span<const std::string_view> LotSchemaSteps();

}  // namespace ortavel
