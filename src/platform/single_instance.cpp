#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace ortavel {

std::filesystem::path SingleInstanceLock::DefaultPath()
{
    if (const char* chosen = std::getenv("ORTAVEL_LOCK"); chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    // /run/lock is world-writable on Debian and shared by every user of the machine.
    return "/run/lock/ortavel.lock";
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

bool SingleInstanceLock::TryAcquire(const std::filesystem::path& lockFile)
{
    if (descriptor_ >= 0) {
        return true;
    }
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return false;
    }
    // Another workstation that is just ending gets 250 ms to let go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    descriptor_ = descriptor;
    return true;
}

}  // namespace ortavel
