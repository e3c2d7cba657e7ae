// How often each kind of fault left its entry in the workstation's log "lm3.log", so that a day
// shows whether every fault was logged, and logged once.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ortavel::day {

// Each entry kind the day can cause, with how many times the log holds it.
std::vector<std::pair<std::string, int>> TallyLog(const std::filesystem::path& log);

}  // namespace ortavel::day
