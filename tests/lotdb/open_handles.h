// How many descriptors this process holds open on a file: whether a connection that a worker
// thread owns is still open, without asking the worker.
#pragma once

#include <filesystem>
#include <system_error>

namespace ortavel::testing {

inline int OpenHandles(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::canonical(file, error);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;  // a descriptor closed while listed
        if (std::filesystem::read_symlink(entry.path(), unreadable) == wanted) {
            ++count;
        }
    }
    return count;
}

}  // namespace ortavel::testing
