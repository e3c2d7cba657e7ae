// How the program hears that a descriptor has something to read while it does other things: a
// watch calls its function on the program's thread each time the descriptor is readable, until
// the watch is dropped. The Qt program watches with its event loop; tests pump a poll().
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ortavel {

class ReadinessWatch {
public:
    virtual ~ReadinessWatch() = default;
};

class ReadinessWatcher {
public:
    virtual ~ReadinessWatcher() = default;
    // A hang-up or an error counts as readable, so that the reader meets it. The function may
    // drop its own watch.
    virtual std::unique_ptr<ReadinessWatch> WatchReadable(int descriptor,
                                                          std::function<void()> ready) = 0;
};

// A watcher for tests: Pump polls every watched descriptor once and calls the ready ones.
class PolledReadiness : public ReadinessWatcher {
public:
    std::unique_ptr<ReadinessWatch> WatchReadable(int descriptor,
                                                  std::function<void()> ready) override;
    // Waits at most the given milliseconds for one descriptor to be ready; false when none was.
    bool Pump(int milliseconds);

private:
    struct Entry {
        int Descriptor;
        std::shared_ptr<std::function<void()>> Ready;
    };
    class Watch;
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
};

}  // namespace ortavel
