// One workstation per machine. The guard is an exclusive flock on a lock file: the kernel
// drops it when the process ends, however it ends, so a crash never locks the program out.
#pragma once

#include <filesystem>

namespace ortavel {

class SingleInstanceLock {
public:
    // The lock file every workstation on this machine shares, unless the environment variable
    // ORTAVEL_LOCK names another one (tests that run workstations side by side set it).
    static std::filesystem::path DefaultPath();

    SingleInstanceLock() = default;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock();

    // Takes the lock, waiting at most 250 ms for another holder to let go. False when the file
    // cannot be opened or another process keeps the lock.
    bool TryAcquire(const std::filesystem::path& lockFile);
    bool Held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace ortavel
