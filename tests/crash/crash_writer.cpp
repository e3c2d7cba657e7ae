// ortavel-crash-writer KIND FOLDER [FILE-SIZE-LIMIT]: runs the kind's steps on the folder one
// after another until it runs out of them or is killed. Before each step it writes the step's
// number (a native int) to its standard output, a pipe, so that whoever kills it knows which
// save it may have cut short. With a file size limit every file stops growing there, as on a
// full disk: a step that fails on it is passed over and the next one tried.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "crash/crash_steps.h"
#include "platform/files.h"

namespace {

bool Announce(int step)
{
    return ::write(STDOUT_FILENO, &step, sizeof step) == static_cast<ssize_t>(sizeof step);
}

void LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

int main(int argc, char** argv)
{
    const auto kind = argc >= 3 ? ortavel::crash::KindNamed(argv[1]) : std::nullopt;
    if (!kind || argc > 4) {
        std::fprintf(stderr, "uso: ortavel-crash-writer TIPO CARTELLA [LIMITE]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[2];
    const bool diskFull = argc == 4;
    if (diskFull) {
        LimitFileSize(std::stoull(argv[3]));
    }
    for (int step = 0; Announce(step); ++step) {
        try {
            if (!ortavel::crash::Step(*kind, folder, step)) {
                return 0;
            }
        } catch (const ortavel::FileError& error) {
            if (!diskFull) {
                std::fprintf(stderr, "%s\n", error.what());
                return 1;
            }
        }
    }
    return 1;
}
