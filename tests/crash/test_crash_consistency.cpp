// Kills ortavel-crash-writer with SIGKILL at random moments of its saves, then looks at the
// folder as the next start would: after the start-up clean-up no temporary file is left, every
// file holds the bytes of the last save begun or of the one before it, and the program's own
// readers take it whole. ORTAVEL_CRASH_KILLS sets the kills per kind (a few hundred by
// default), ORTAVEL_CRASH_SEED repeats a run; both are printed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "archive/note_archive.h"
#include "crash/crash_steps.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace ortavel::crash {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Files = std::map<std::string, std::string>;

constexpr int kDefaultKills = 200;
// Kills land from a microsecond to some fifty milliseconds after the first step began, spread
// evenly on a logarithmic scale: the early ones catch a write half-way, the late ones a run of
// saves.
constexpr double kShortestDelayMicroseconds = 1.0;
constexpr double kLongestDelayMicroseconds = 50000.0;

int KillsPerKind()
{
    const char* kills = std::getenv("ORTAVEL_CRASH_KILLS");
    return kills != nullptr ? std::atoi(kills) : kDefaultKills;
}

unsigned RunSeed()
{
    static const unsigned seed = [] {
        const char* given = std::getenv("ORTAVEL_CRASH_SEED");
        return given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                : std::random_device{}();
    }();
    return seed;
}

Files ReadFiles(const fs::path& folder)
{
    Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = TempFolder::ReadFile(entry.path());
    }
    return files;
}

void WriteFiles(const fs::path& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
}

struct Snapshot {
    Files files;
    ReadersView view;
};

// The kind's steps run in this process, undisturbed: the folder after each number of steps.
class ReferenceRun {
public:
    explicit ReferenceRun(WriteKind kind) : kind_(kind)
    {
        Setup(kind_, folder_.Path());
        Record();
    }

    const Files& Initial() const { return snapshots_.front().files; }

    // The folder after that many steps; none when the kind has fewer.
    const Snapshot* After(int steps)
    {
        while (static_cast<int>(snapshots_.size()) <= steps && !finished_) {
            finished_ = !Step(kind_, folder_.Path(), static_cast<int>(snapshots_.size()) - 1);
            if (!finished_) {
                Record();
            }
        }
        return steps < static_cast<int>(snapshots_.size()) ? &snapshots_[steps] : nullptr;
    }

private:
    void Record()
    {
        snapshots_.push_back({ReadFiles(folder_.Path()), ReadFolder(kind_, folder_.Path())});
    }

    WriteKind kind_;
    TempFolder folder_;
    std::deque<Snapshot> snapshots_;  // grows without moving what After gave out
    bool finished_ = false;
};

struct KilledRun {
    int lastStep = -1;    // the last step the writer began; -1 when it began none
    bool killed = false;  // false when it ended on its own first
};

void ReadAll(int descriptor, std::string& bytes)
{
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno != EINTR) {
            return;
        }
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
    }
}

// Starts the writer on the folder, lets it run for the delay once its first step has begun,
// and kills it.
KilledRun RunAndKill(WriteKind kind, const fs::path& folder, long delayMicroseconds,
                     const std::optional<std::string>& fileSizeLimit = std::nullopt)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const std::string kindName(KindName(kind));
    const std::string folderName = folder.string();
    std::vector<const char*> arguments = {ORTAVEL_CRASH_WRITER, kindName.c_str(),
                                          folderName.c_str()};
    if (fileSizeLimit) {
        arguments.push_back(fileSizeLimit->c_str());
    }
    arguments.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execv(arguments[0], const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int first = -1;
    ssize_t got = 0;
    do {
        got = ::read(pipeEnds[0], &first, sizeof first);
    } while (got < 0 && errno == EINTR);
    const timespec delay{delayMicroseconds / 1000000, (delayMicroseconds % 1000000) * 1000};
    ::nanosleep(&delay, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string announced;
    ReadAll(pipeEnds[0], announced);
    ::close(pipeEnds[0]);
    KilledRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (got == static_cast<ssize_t>(sizeof first)) {
        run.lastStep = first;
    }
    for (std::size_t at = 0; at + sizeof(int) <= announced.size(); at += sizeof(int)) {
        std::memcpy(&run.lastStep, announced.data() + at, sizeof(int));
    }
    if (!run.killed) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the writer failed on its own, status " << status;
    }
    return run;
}

struct Figures {
    int kills = 0;
    int statesChecked = 0;
    int endedOld = 0;
    int endedNew = 0;
    int leftoversRemoved = 0;
    int endedBeforeKill = 0;
    int faults = 0;
};

// Clears the folder as the start-up does (temporary files, a torn note), then compares it with the
// reference folder before and after the step cut short. True when it is one of them.
bool CheckFolder(WriteKind kind, const fs::path& folder, const Snapshot& before,
                 const Snapshot* after, Figures& figures)
{
    for (const auto& [name, bytes] : ReadFiles(folder)) {
        figures.leftoversRemoved += IsInterruptedWrite(name) ? 1 : 0;
    }
    RemoveInterruptedWrites(folder);
    NoteArchive(folder).CutTornRecord();
    const Files files = ReadFiles(folder);
    const bool old = files == before.files;
    const bool fresh = after != nullptr && files == after->files;
    EXPECT_TRUE(old || fresh) << "the files are neither as before nor as after the step";
    std::optional<ReadersView> view;
    try {
        view = ReadFolder(kind, folder);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the readers refuse the folder: " << error.what();
    }
    const bool readable =
        view && (*view == before.view || (after != nullptr && *view == after->view));
    EXPECT_TRUE(readable) << "the readers see neither the old nor the new content";
    ++figures.statesChecked;
    figures.endedOld += old ? 1 : 0;
    figures.endedNew += fresh && !old ? 1 : 0;
    return (old || fresh) && readable;
}

long RandomDelay(std::mt19937& random)
{
    std::uniform_real_distribution<double> exponent(std::log(kShortestDelayMicroseconds),
                                                    std::log(kLongestDelayMicroseconds));
    return std::lround(std::exp(exponent(random)));
}

void Report(WriteKind kind, const Figures& figures)
{
    std::cout << "[crash] " << KindName(kind) << ": " << figures.kills << " kills, "
              << figures.statesChecked << " states checked (" << figures.endedOld << " old, "
              << figures.endedNew << " new), " << figures.endedBeforeKill
              << " writers done before the kill, " << figures.leftoversRemoved
              << " leftover temporaries removed, " << figures.faults << " faults\n";
}

class KilledSave : public ::testing::TestWithParam<WriteKind> {};

TEST_P(KilledSave, LeavesEveryFileOldOrNew)
{
    const WriteKind kind = GetParam();
    const unsigned seed = RunSeed() + static_cast<unsigned>(kind);
    std::cout << "[crash] ORTAVEL_CRASH_SEED=" << RunSeed() << " (" << KindName(kind) << " seed "
              << seed << ")\n";
    std::mt19937 random(seed);
    ReferenceRun reference(kind);
    Figures figures;
    for (int kill = 0; kill < KillsPerKind(); ++kill) {
        const TempFolder folder;
        WriteFiles(folder.Path(), reference.Initial());
        const long delay = RandomDelay(random);
        const KilledRun run = RunAndKill(kind, folder.Path(), delay);
        ++figures.kills;
        figures.endedBeforeKill += run.killed ? 0 : 1;
        ASSERT_GE(run.lastStep, 0) << "the writer never began";
        const Snapshot* before = reference.After(run.lastStep);
        ASSERT_NE(before, nullptr);
        if (!CheckFolder(kind, folder.Path(), *before, reference.After(run.lastStep + 1),
                         figures)) {
            ++figures.faults;
            ADD_FAILURE() << "kill " << kill << " after " << delay << " us, in step "
                          << run.lastStep;
        }
    }
    Report(kind, figures);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KilledSave, ::testing::ValuesIn(kWriteKinds),
                         [](const auto& kindInfo) {
                             std::string name(KindName(kindInfo.param));
                             std::erase(name, '-');
                             return name;
                         });

// On a full disk every append fails part-way and is cut back; a kill while it fails still
// leaves the archive with its old records only.
TEST(KilledSaveOnFullDisk, LeavesTheArchiveAsItWas)
{
    const WriteKind kind = WriteKind::NoteAppend;
    std::mt19937 random(RunSeed());
    ReferenceRun reference(kind);
    const Snapshot* initial = reference.After(0);
    // Half a record fits before the disk is full.
    const std::string limit = std::to_string(initial->files.begin()->second.size() + 100);
    Figures figures;
    for (int kill = 0; kill < KillsPerKind() / 4; ++kill) {
        const TempFolder folder;
        WriteFiles(folder.Path(), reference.Initial());
        const long delay = RandomDelay(random);
        const KilledRun run = RunAndKill(kind, folder.Path(), delay, limit);
        ++figures.kills;
        if (!CheckFolder(kind, folder.Path(), *initial, nullptr, figures)) {
            ++figures.faults;
            ADD_FAILURE() << "kill " << kill << " after " << delay << " us, in step "
                          << run.lastStep;
        }
    }
    Report(kind, figures);
}

}  // namespace
}  // namespace ortavel::crash
