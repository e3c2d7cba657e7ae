#include "operator/gated_watch.h"

#include <utility>

namespace ortavel {

GatedWatch::GatedWatch(ReadinessWatcher& watcher, EntryGate& gate, int descriptor,
                       std::function<void()> read)
    : watcher_(watcher), gate_(gate), descriptor_(descriptor), read_(std::move(read))
{
    Watch();
}

void GatedWatch::Watch()
{
    watch_ = watcher_.WatchReadable(descriptor_, [this] { Readable(); });
}

// The read runs from a copy: it may destroy this watch, and read_ with it.
void GatedWatch::Readable()
{
    if (!gate_.Deferring()) {
        gate_.Run([read = read_] { read(); });
        return;
    }
    watch_.reset();
    gate_.Run([this, alive = std::weak_ptr<char>(alive_)] {
        if (alive.expired()) {
            return;
        }
        Watch();
        const auto read = read_;
        read();
    });
}

}  // namespace ortavel
