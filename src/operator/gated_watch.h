// GatedWatch: a descriptor whose readiness enters the program through the entry gate.
//
// A socket stays readable until someone reads it, and during a wait on the control unit nobody
// does: the gate keeps the arrival for later. Left on, the watch would call again for the same
// bytes every time the waiting loop turned, keeping a new arrival each time, and the loop would
// never sleep. So the first arrival that the gate keeps also switches the watch off; the kept
// entry switches it on again and then reads. The read takes whatever has arrived meanwhile,
// so a source has at most one entry kept, and nothing it sent is lost: what comes after that
// read wakes the watch again.
#pragma once

#include <functional>
#include <memory>

#include "operator/entry_gate.h"
#include "platform/readiness_watch.h"

namespace ortavel {

class GatedWatch {
public:
    // read runs through the gate each time the descriptor is readable, and reads all that has
    // arrived; it may destroy this watch. An entry kept for a watch destroyed since does
    // nothing.
    GatedWatch(ReadinessWatcher& watcher, EntryGate& gate, int descriptor,
               std::function<void()> read);
    GatedWatch(const GatedWatch&) = delete;
    GatedWatch& operator=(const GatedWatch&) = delete;

private:
    void Watch();
    void Readable();

    ReadinessWatcher& watcher_;
    EntryGate& gate_;
    int descriptor_;
    std::function<void()> read_;
    std::unique_ptr<ReadinessWatch> watch_;
    // Expires with the watch: tells a kept entry that its source is gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace ortavel
