// Serial devices that go away and come back. A pseudo-terminal's name cannot be chosen, so the
// settings name a link in the test's folder, as an installation names a USB adapter by its
// udev by-id link: unplugging removes the device and its link, plugging in makes a new device
// and points the link at it.
#pragma once

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "support/run_until.h"

namespace ortavel::testing {

using namespace std::chrono_literals;

// The name a port is configured with, and what it stands for at the moment.
class DeviceName {
public:
    explicit DeviceName(std::filesystem::path link) : link_(std::move(link)) {}

    const std::filesystem::path& Path() const { return link_; }

    // Points the name at a device, in one step as udev does.
    void PointAt(const std::string& device) const
    {
        const std::filesystem::path fresh = link_.string() + ".new";
        std::filesystem::remove(fresh);
        std::filesystem::create_symlink(device, fresh);
        std::filesystem::rename(fresh, link_);
    }
    void Remove() const { std::filesystem::remove(link_); }

private:
    std::filesystem::path link_;
};

// The descriptors this process holds.
inline int OpenDescriptorCount()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

// User and system time of the whole process so far.
inline std::chrono::microseconds ProcessCpuTime()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto total = [](const timeval& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
    };
    return total(usage.ru_utime) + total(usage.ru_stime);
}

// How many times the text occurs in the log.
inline int Occurrences(std::string_view log, std::string_view text)
{
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string_view::npos;
         at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

// A busy loop would burn a core for the whole time: a tenth of it is far above what waiting
// costs and far below spinning, on a loaded machine too.
constexpr double kIdleCpuShare = 0.1;

}  // namespace ortavel::testing
