/*
 * Asks statvfs about a folder's file system and judges whether too little room is left.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

namespace ortavel {

namespace {

// This is 524,288,000 bytes.
constexpr std::uint64_t kLeastBytes = 500ULL * 1024 * 1024;
constexpr std::uint64_t kLeastPercent = 1;

}  // namespace

std::optional<DiskSpace> DiskSpaceOf(const std::filesystem::path& folder)
{
    struct statvfs stats {};
    if (::statvfs(folder.c_str(), &stats) != 0) {
        return std::nullopt;
    }
    return DiskSpace{static_cast<std::uint64_t>(stats.f_bavail) * stats.f_frsize,
                     static_cast<std::uint64_t>(stats.f_blocks) * stats.f_frsize};
}

bool AlmostFull(const DiskSpace& space)
{
    // Multiplying instead of dividing keeps the percentage exact: with a 100 GB total, anything
    // under 1 GB available counts as almost full.
    return space.Available < kLeastBytes || space.Available * 100 < space.Total * kLeastPercent;
}

}  // namespace ortavel
