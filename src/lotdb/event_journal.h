// The workstation's events on their way into the lot database: each stamped with the wall
// clock's time and turned into UTF-8 as it comes, then written with the others of the moment in
// one transaction when the workstation's timer flushes them (a tenth of a second later): one
// write to the disk for a burst, none for the caller to wait on.
//
// Until the lot database is open (the start's events come before it) they wait in memory, at
// most kMaximumWaiting of them, the later ones beyond that lost; so do they while another
// connection's write keeps the file locked longer than the window's thread waits. A database
// that refuses them loses that batch: the events are a record for people, not a ledger, and a
// failing disk is already said by the lots' own trouble report.
#pragma once

#include <cstddef>
#include <vector>

#include "lotdb/event_store.h"
#include "operator/event_sink.h"
#include "platform/local_time.h"

namespace ortavel {

class LotRecorder;

class EventJournal final : public EventSink {
public:
    static constexpr std::size_t kMaximumWaiting = 1000;

    EventJournal(LotRecorder& lots, WallClock clock);

    void Record(EventKind kind, EventSeverity severity, std::string_view text) override;
    // Writes what waits when the database is open.
    void Flush();
    std::size_t Waiting() const { return waiting_.size(); }

private:
    LotRecorder& lots_;
    WallClock clock_;
    std::vector<StoredEvent> waiting_;
};

}  // namespace ortavel
