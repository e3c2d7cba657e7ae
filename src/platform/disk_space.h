// How much room the disk of a folder has left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace ortavel {

struct DiskSpace {
    std::uint64_t Available = 0;  // bytes an ordinary user may still write
    std::uint64_t Total = 0;
};

// None when the folder's file system cannot be asked.
std::optional<DiskSpace> DiskSpaceOf(const std::filesystem::path& folder);

// Under 1 % or under 500 MB left: time to make room before a save fails.
bool AlmostFull(const DiskSpace& space);

}  // namespace ortavel
