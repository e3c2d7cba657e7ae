#include "lotdb/lot_schema.h"

#include <array>

namespace ortavel {

namespace {

// Version 1.
// meta: "database_id", a random text made with the file, which tells the packhouse server that
// a rebuilt database numbers its outbox afresh.
// lots: one row per closed lot, never updated; arrays as JSON, [class][calibre or exit].
// notes: "bolle.dat" as it stands, one row per record, its 195 bytes and their fields decoded.
// outbox: what the packhouse server has yet to receive, in order; the sender deletes a row once
// the server has committed it.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE meta(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE lots(
  id INTEGER PRIMARY KEY,
  lot_uid TEXT NOT NULL UNIQUE,
  started_at TEXT NOT NULL,
  closed_at TEXT NOT NULL,
  closing TEXT NOT NULL,
  note_record INTEGER NOT NULL,
  note_number TEXT NOT NULL,
  producer_code TEXT NOT NULL,
  producer_name TEXT NOT NULL,
  remark TEXT NOT NULL,
  bin_code TEXT NOT NULL,
  work_program INTEGER NOT NULL,
  work_program_name TEXT NOT NULL,
  accounting_program INTEGER NOT NULL,
  accounting_program_name TEXT NOT NULL,
  calibre_grams TEXT NOT NULL,
  exit_pieces TEXT NOT NULL,
  total_grams INTEGER NOT NULL,
  total_pieces INTEGER NOT NULL,
  bench_waste_grams INTEGER NOT NULL,
  selection_waste_grams INTEGER NOT NULL,
  hourly_quintals REAL NOT NULL,
  cost_per_kg_lire REAL NOT NULL
);
CREATE INDEX lots_by_close ON lots(closed_at);
CREATE TABLE notes(
  record INTEGER PRIMARY KEY,
  bytes BLOB NOT NULL,
  program INTEGER NOT NULL,
  note_date TEXT NOT NULL,
  note_time TEXT NOT NULL,
  note_number TEXT NOT NULL,
  producer_code TEXT NOT NULL,
  producer_name TEXT NOT NULL,
  remark TEXT NOT NULL,
  total_grams INTEGER NOT NULL
);
CREATE TABLE outbox(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL,
  payload TEXT NOT NULL,
  queued_at TEXT NOT NULL
);
)sql";

// Version 2.
// events: what the program met, one row per event, never updated. "at" is the local time
// "YYYY-MM-DD HH:MM:SS", "kind" the kind's text, "severity" 0 info, 1 warning, 2 alarm. The
// viewer reads them newest first over a period: by time, or by kind and time when it filters
// one kind (which also serves the alarms alone, the kind of their changes of state), or by
// time among the warnings and alarms alone, which are few.
constexpr std::string_view kVersion2 = R"sql(
CREATE TABLE events(
  id INTEGER PRIMARY KEY,
  at TEXT NOT NULL,
  kind TEXT NOT NULL,
  severity INTEGER NOT NULL,
  text TEXT NOT NULL
);
CREATE INDEX events_by_time ON events(at);
CREATE INDEX events_by_kind ON events(kind, at);
CREATE INDEX events_serious ON events(at) WHERE severity > 0;
)sql";

// Version 3.
// events_text: a trigram index of the events' texts, so that a part of a text is found among a
// million events without reading each. It keeps no copy of the texts (they stay in events) and
// is filled by the trigger as events are recorded; events are never updated nor removed. A file
// of version 2 has its events indexed by the step itself.
constexpr std::string_view kVersion3 = R"sql(
CREATE VIRTUAL TABLE events_text USING fts5(
  text, content='events', content_rowid='id', tokenize='trigram'
);
INSERT INTO events_text(events_text) VALUES('rebuild');
CREATE TRIGGER events_text_added AFTER INSERT ON events BEGIN
  INSERT INTO events_text(rowid, text) VALUES(new.id, new.text);
END;
)sql";

// Version 4.
// users: who may log in at the workstation and at what level ("operatore", "capoturno",
// "tecnico"). The PIN is kept only as libsodium's salted hash. "failures" counts the wrong PINs
// in a row and "locked_until" (local time, "" when none) the lock they led to, here so that a
// restart does not lift them. Names are unique regardless of case. Users stay on this machine:
// no outbox rows.
constexpr std::string_view kVersion4 = R"sql(
CREATE TABLE users(
  name TEXT PRIMARY KEY COLLATE NOCASE,
  level TEXT NOT NULL,
  pin_hash TEXT NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0,
  locked_until TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
)sql";

constexpr std::array<std::string_view, 4> kSteps = {kVersion1, kVersion2, kVersion3, kVersion4};

}  // namespace

std::span<const std::string_view> LotSchemaSteps()
{
    return kSteps;
}

}  // namespace ortavel
