// Readiness of descriptors on Qt's event loop: a socket notifier per watch, so that socket
// events arrive on the program's thread like any other event, in the window and headless.
#pragma once

#include "platform/readiness_watch.h"

namespace ortavel {

class QtReadiness : public ReadinessWatcher {
public:
    std::unique_ptr<ReadinessWatch> WatchReadable(int descriptor,
                                                  std::function<void()> ready) override;
};

}  // namespace ortavel
