/*
 * Starts a program with fork and execv, with one pipe feeding its standard input and another
 * collecting its standard output, and lets a test write lines, wait for text and wait for the
 * exit. Output builds up in output_ through ReadSome, which both waiting methods call, so text
 * read while waiting for an exit can still be searched. The destructor closes the input first,
 * then kills and reaps a child whose exit was never seen.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace ortavel::testing {

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           std::string_view initialInput)
{
    int toChild[2];
    int fromChild[2];
    // Both pipes are close-on-exec, so the child keeps only the copies that dup2 puts on
    // descriptors 0 and 1, which do not carry that flag.
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    // This is written before the fork, while nothing reads the pipe yet, so the initial input has
    // to fit in the pipe's buffer.
    if (::write(toChild[1], initialInput.data(), initialInput.size()) !=
        static_cast<ssize_t>(initialInput.size())) {
        throw std::runtime_error("initial input");
    }
    // Built before the fork, so the child only takes pointers into strings it already holds;
    // argv[0] is the program path.
    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());

    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        for (const std::string& setting : environment) {
            ::putenv(const_cast<char*>(setting.c_str()));
        }
        std::vector<char*> argv;
        for (std::string& text : argumentTexts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    output_descriptor_ = fromChild[0];
}

ChildProcess::~ChildProcess()
{
    CloseInput();
    // A child that was already reaped has exitCode_ set and is left alone.
    if (!exitCode_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (output_descriptor_ >= 0) {
        ::close(output_descriptor_);
    }
}

void ChildProcess::WriteLine(std::string_view line)
{
    std::string text(line);
    text += '\n';
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("write to child");
    }
}

void ChildProcess::CloseInput()
{
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

bool ChildProcess::ReadSome(std::chrono::milliseconds limit)
{
    pollfd waiting{output_descriptor_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(limit.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t count = ::read(output_descriptor_, buffer, sizeof buffer);
    // A count of zero means the child closed its output, so a program that has ended makes
    // ReadSome return false.
    if (count <= 0) {
        return false;
    }
    output_.append(buffer, static_cast<std::size_t>(count));
    return true;
}

bool ChildProcess::WaitForOutput(std::string_view text, std::chrono::milliseconds limit,
                                 std::size_t from)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output_.find(text, from) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !ReadSome(left)) {
            // One last search, since the final read may have brought the text in.
            return output_.find(text, from) != std::string::npos;
        }
    }
    return true;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!exitCode_) {
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == pid_) {
            // A death by signal maps to 128 plus the signal number, so SIGKILL gives 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        // Keep draining the output so that the program never blocks on a full pipe.
        ReadSome(std::chrono::milliseconds(20));
    }
    // Once the exit is known, this drains what is left in the pipe without waiting.
    while (exitCode_ && ReadSome(std::chrono::milliseconds(0))) {
    }
    return exitCode_;
}

}  // namespace ortavel::testing
