// What a running program costs, read from /proc: the processor time it has used so far and the
// memory it holds now.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ortavel::bench {

// User and system time of one running process, from /proc/<pid>/stat.
inline double ProcessCpuSeconds(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The fields after the command name, which ends at the last ")": utime and stime are the
    // 12th and 13th of them.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::vector<std::string> values(13);
    for (std::string& value : values) {
        fields >> value;
    }
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return (std::stod(values[11]) + std::stod(values[12])) / ticks;
}

// The resident memory of one running process in bytes, from the "VmRSS:" line of
// /proc/<pid>/status.
inline double ResidentBytes(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024.0;
        }
    }
    return 0.0;
}

}  // namespace ortavel::bench
