/*
 * Runs a PostgreSQL cluster in a private folder under /tmp by forking the newest installed tools:
 * initdb, then pg_ctl start, stop or immediate stop. Each command is waited for, and its output is
 * kept in command.log. A guard process is forked first and blocks on a pipe. When the write end
 * closes, through EndGuard or the test's death, the guard stops the server immediately and removes
 * the folder. As root, every command runs as postgres through runuser.
 */
#include "support/pg_cluster.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ortavel::testing {

namespace {

// PostgreSQL refuses to run as root: as root (here and in CI) it runs as "postgres".
bool AsRoot()
{
    return ::geteuid() == 0;
}

// Picks the highest-numbered folder under /usr/lib/postgresql that holds bin/initdb; for example,
// 14 and 15 give 15/bin. atoi gives 0 for a name that is not a number. A missing parent folder
// leaves the loop empty through error, which ends in the throw.
std::filesystem::path NewestPostgresBin()
{
    std::filesystem::path newest;
    int newestVersion = -1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const std::string name = entry.path().filename().string();
        const int version = std::atoi(name.c_str());
        if (version > newestVersion && std::filesystem::exists(entry.path() / "bin" / "initdb")) {
            newestVersion = version;
            newest = entry.path() / "bin";
        }
    }
    if (newest.empty()) {
        throw std::runtime_error(
            "PostgreSQL not found: no /usr/lib/postgresql/*/bin/initdb (install postgresql-15)");
    }
    return newest;
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

PgCluster::PgCluster() : bin_(NewestPostgresBin())
{
    std::string pattern = "/tmp/ortavel-pg-XXXXXX";
    // mkdtemp fills in the six Xs in place, so pattern then names the folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("PgCluster: cannot make a folder under /tmp");
    }
    folder_ = pattern;
    // The guard starts before initdb so that any later failure still gets the folder removed. The
    // catch ends it because the destructor never runs for a constructor that throws.
    StartGuard();
    try {
        if (AsRoot()) {
            const passwd* user = ::getpwnam("postgres");
            // initdb runs as postgres and must be able to write inside the folder.
            if (user == nullptr || ::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
                throw std::runtime_error("PgCluster: no \"postgres\" user to run the server as");
            }
        }
        Run({(bin_ / "initdb").string(), "-D", (folder_ / "data").string(), "-A", "trust", "-U",
             "ortavel", "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"},
            "initdb");
        Start();
    } catch (...) {
        EndGuard();
        throw;
    }
}

PgCluster::~PgCluster()
{
    try {
        if (running_) {
            Stop();
        }
    } catch (const std::exception&) {
        // The guard below stops what is left.
    }
    EndGuard();
}

void PgCluster::EndGuard()
{
    // Closing the pipe lets the guard stop any server left and remove the folder.
    ::close(guardPipe_);
    ::waitpid(guard_, nullptr, 0);
}

std::string PgCluster::ConnectionString() const
{
    return "host=" + folder_.string() + " port=" + std::to_string(port_) +
           " user=ortavel dbname=postgres";
}

void PgCluster::Start()
{
    const std::string options = "-k " + folder_.string() + " -c listen_addresses='' -p " +
                                std::to_string(port_) + " -c fsync=off";
    Run({(bin_ / "pg_ctl").string(), "start", "-w", "-t", "60", "-D", (folder_ / "data").string(),
         "-l", (folder_ / "server.log").string(), "-o", options},
        "pg_ctl start");
    running_ = true;
}

void PgCluster::Stop()
{
    // running_ is cleared first, so the destructor does not repeat a stop that failed; the guard's
    // immediate stop covers that case.
    running_ = false;
    Run({(bin_ / "pg_ctl").string(), "stop", "-w", "-m", "fast", "-D",
         (folder_ / "data").string()},
        "pg_ctl stop");
}

void PgCluster::Kill()
{
    running_ = false;
    Run({(bin_ / "pg_ctl").string(), "stop", "-w", "-m", "immediate", "-D",
         (folder_ / "data").string()},
        "pg_ctl stop -m immediate");
}

void PgCluster::Run(const std::vector<std::string>& arguments, const std::string& what) const
{
    std::vector<std::string> command;
    if (AsRoot()) {
        command = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : command) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    const std::filesystem::path output = folder_ / "command.log";
    const pid_t child = ::fork();
    if (child == 0) {
        // In the child, stdout and stderr both go to command.log, which is truncated on each run,
        // so a failure message holds only this command's output. An exec that fails exits with
        // 127.
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::chdir("/tmp");
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("PgCluster: " + what + " failed:\n" + ReadAll(output) +
                                 ReadAll(folder_ / "server.log"));
    }
}

void PgCluster::StartGuard()
{
    int ends[2];
    // O_CLOEXEC keeps the programs that Run execs from holding the write end open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("PgCluster: pipe");
    }
    // Made before the fork: the child may only read, then exec.
    const std::string data = (folder_ / "data").string();
    // The shell gets the tools folder, the data folder and the cluster folder as $1 to $3, with
    // pg-guard as $0, so the paths reach it as arguments and are never spliced into the script.
    std::string script = "\"$1\"/pg_ctl stop -m immediate -D \"$2\" >/dev/null 2>&1";
    if (AsRoot()) {
        script = "/usr/sbin/runuser -u postgres -- " + script;
    }
    script += "; rm -rf \"$3\"";
    const std::string bin = bin_.string();
    const std::string folder = folder_.string();
    std::vector<char*> argv = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                               script.data(), const_cast<char*>("pg-guard"),
                               const_cast<char*>(bin.c_str()), const_cast<char*>(data.c_str()),
                               const_cast<char*>(folder.c_str()), nullptr};
    guard_ = ::fork();
    if (guard_ == 0) {
        // Its own session: a Ctrl-C meant for the test leaves it to clean up.
        ::setsid();
        ::close(ends[1]);
        char byte = 0;
        // read returns 0 only when every write end is closed, by EndGuard or by the test's exit.
        while (::read(ends[0], &byte, 1) != 0 || errno == EINTR) {
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[0]);
    guardPipe_ = ends[1];
}

}  // namespace ortavel::testing
