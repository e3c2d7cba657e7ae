// A throwaway PostgreSQL cluster for tests and the day tool: initdb in a fresh folder under
// /tmp, the server on a Unix socket in that folder (no TCP at all), removed with everything
// when the object goes. A guard process stops the server and removes the folder if the test
// itself dies, so a server never outlives its test.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ortavel::testing {

class PgCluster {
public:
    // Makes the cluster and starts it; throws std::runtime_error (with initdb's or pg_ctl's
    // output) when PostgreSQL is missing or will not start.
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // libpq's connection string to the "postgres" database as user "ortavel".
    std::string ConnectionString() const;
    // Starts the server again on the same data, and waits until it takes connections.
    void Start();
    // A fast shutdown: sessions are ended, the data is clean.
    void Stop();
    // An immediate shutdown, as in a crash: the next start recovers from the log.
    void Kill();

private:
    void Run(const std::vector<std::string>& arguments, const std::string& what) const;
    void StartGuard();
    void EndGuard();

    std::filesystem::path folder_;
    std::filesystem::path bin_;
    int port_ = 5432;
    pid_t guard_ = -1;
    int guardPipe_ = -1;
    bool running_ = false;
};

}  // namespace ortavel::testing
