#include "lotdb/packhouse_schema.h"

#include <array>
#include <string>

#include "lotdb/pg_connection.h"

namespace ortavel {

namespace {

// Any fixed number of ours: the advisory lock the workstations take while they migrate.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7402300101)";

// Version 1.
// lines: one row per line, with the identity of its current local database and the last outbox
// row the server has applied from it.
// lots: the lines' closed lots, never updated; arrays as jsonb, [class][calibre or exit].
// notes: each line's "bolle.dat" as it stands, one row per record.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE ortavel.lines(
  line text PRIMARY KEY,
  database_id text NOT NULL,
  applied_seq bigint NOT NULL
);
CREATE TABLE ortavel.lots(
  line text NOT NULL REFERENCES ortavel.lines(line),
  lot_uid text NOT NULL,
  started_at timestamp,
  closed_at timestamp NOT NULL,
  closing text NOT NULL,
  note_record integer NOT NULL,
  note_number text NOT NULL,
  producer_code text NOT NULL,
  producer_name text NOT NULL,
  remark text NOT NULL,
  bin_code text NOT NULL,
  work_program integer NOT NULL,
  work_program_name text NOT NULL,
  accounting_program integer NOT NULL,
  accounting_program_name text NOT NULL,
  calibre_grams jsonb NOT NULL,
  exit_pieces jsonb NOT NULL,
  total_grams bigint NOT NULL,
  total_pieces bigint NOT NULL,
  bench_waste_grams bigint NOT NULL,
  selection_waste_grams bigint NOT NULL,
  hourly_quintals double precision NOT NULL,
  cost_per_kg_lire double precision NOT NULL,
  received_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (line, lot_uid)
);
CREATE INDEX lots_by_close ON ortavel.lots(closed_at);
CREATE TABLE ortavel.notes(
  line text NOT NULL REFERENCES ortavel.lines(line),
  record integer NOT NULL,
  program integer NOT NULL,
  note_date text NOT NULL,
  note_time text NOT NULL,
  note_number text NOT NULL,
  producer_code text NOT NULL,
  producer_name text NOT NULL,
  remark text NOT NULL,
  total_grams bigint NOT NULL,
  PRIMARY KEY (line, record)
);
)sql";

constexpr std::array<std::string_view, 1> kSteps = {kVersion1};

}  // namespace

std::span<const std::string_view> PackhouseSchemaSteps()
{
    return kSteps;
}

void PreparePackhouseSchema(PgConnection& connection)
{
    PgTransaction transaction(connection);
    connection.Execute(kMigrationLock);
    connection.Execute(
        "CREATE SCHEMA IF NOT EXISTS ortavel;"
        "CREATE TABLE IF NOT EXISTS ortavel.schema_version(version integer NOT NULL)");
    const PgResult found = connection.Execute("SELECT version FROM ortavel.schema_version");
    const long long version = found.Rows() > 0 ? found.Integer(0, 0) : 0;
    const auto steps = PackhouseSchemaSteps();
    if (version > static_cast<long long>(steps.size())) {
        throw PgError("lo schema del database centrale (versione " + std::to_string(version) +
                      ") è più recente di questo programma");
    }
    for (auto step = static_cast<std::size_t>(version); step < steps.size(); ++step) {
        connection.Execute(steps[step]);
    }
    if (found.Rows() == 0) {
        connection.Execute("INSERT INTO ortavel.schema_version VALUES ($1)",
                           {std::to_string(steps.size())});
    } else if (version < static_cast<long long>(steps.size())) {
        connection.Execute("UPDATE ortavel.schema_version SET version = $1",
                           {std::to_string(steps.size())});
    }
    transaction.Commit();
}

}  // namespace ortavel
