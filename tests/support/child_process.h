// Runs a program with pipes on its standard input and output, for the end-to-end scenarios.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortavel::testing {

class ChildProcess {
public:
    // Starts the program with the given arguments and extra environment ("NAME=value"); the
    // initial input is waiting on its standard input before it starts.
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, std::string_view initialInput = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void WriteLine(std::string_view line);
    void CloseInput();

    // Reads output until it holds the text (at or after position from) or the time runs out;
    // true when found.
    bool WaitForOutput(std::string_view text, std::chrono::milliseconds limit,
                       std::size_t from = 0);
    // Waits for the program to end; its exit code, or nullopt if it is still running.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    const std::string& Output() const { return output_; }
    int Pid() const { return pid_; }

private:
    bool ReadSome(std::chrono::milliseconds limit);

    int pid_ = -1;
    int input_ = -1;
    int output_descriptor_ = -1;
    std::string output_;
    std::optional<int> exitCode_;
};

}  // namespace ortavel::testing
