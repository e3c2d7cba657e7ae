/*
 * A poll()-based ReadinessWatcher for tests. Each watch adds an entry that pairs a descriptor with
 * a shared function, and the returned Watch removes that entry when destroyed. Pump polls every
 * entry once and calls the functions of the readable ones.
 */
#include "platform/readiness_watch.h"

#include <poll.h>

#include <algorithm>

namespace ortavel {

class PolledReadiness::Watch : public ReadinessWatch {
public:
    Watch(std::weak_ptr<std::vector<Entry>> entries, std::shared_ptr<std::function<void()>> ready)
        : entries_(std::move(entries)), ready_(std::move(ready))
    {
    }
    ~Watch() override
    {
        // The list is held only weakly, so a watch that outlives its PolledReadiness finds nothing
        // to erase.
        if (const auto entries = entries_.lock()) {
            // Entries are matched by the function's shared pointer, not by descriptor, so two
            // watches on one descriptor are removed separately.
            std::erase_if(*entries, [this](const Entry& entry) { return entry.Ready == ready_; });
        }
    }

private:
    std::weak_ptr<std::vector<Entry>> entries_;
    std::shared_ptr<std::function<void()>> ready_;
};

std::unique_ptr<ReadinessWatch> PolledReadiness::WatchReadable(int descriptor,
                                                               std::function<void()> ready)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(ready));
    entries_->push_back({descriptor, shared});
    return std::make_unique<Watch>(entries_, shared);
}

// The functions called may add and drop watches: they run from a copy of the ready list, each
// only while its watch still exists.
bool PolledReadiness::Pump(int milliseconds)
{
    std::vector<pollfd> descriptors;
    for (const Entry& entry : *entries_) {
        descriptors.push_back({entry.Descriptor, POLLIN, 0});
    }
    if (descriptors.empty() || ::poll(descriptors.data(), descriptors.size(), milliseconds) <= 0) {
        return false;
    }
    std::vector<std::weak_ptr<std::function<void()>>> ready;
    for (std::size_t index = 0; index < descriptors.size(); ++index) {
        // descriptors was built in the order of entries_, so index names the same entry. Any
        // returned event counts, so POLLHUP and POLLERR also call the function.
        if (descriptors[index].revents != 0) {
            ready.push_back((*entries_)[index].Ready);
        }
    }
    for (const auto& weak : ready) {
        const auto stillWatched =
            std::any_of(entries_->begin(), entries_->end(),
                        [&weak](const Entry& entry) { return entry.Ready == weak.lock(); });
        if (const auto function = weak.lock(); function && stillWatched) {
            (*function)();
        }
    }
    return true;
}

}  // namespace ortavel
