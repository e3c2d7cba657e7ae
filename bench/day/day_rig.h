// Everything a simulated packhouse day runs on: a scratch working folder, the simulated control
// unit and bin reader on pseudo-terminals, the simulated colour unit on loopback, a throwaway
// PostgreSQL server as the packhouse's, and the real workstation in headless mode, started,
// killed and started again as the day asks.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "barcode_reader/reader_terminal.h"
#include "colour_unit/colour_unit_simulator.h"
#include "control_unit/simulator.h"
#include "support/pg_cluster.h"
#include "support/child_process.h"

namespace ortavel::day {

class DayRig {
public:
    // Makes the folder under the system's temporary folder, starts the simulators and writes
    // the settings and the grading programs. Throws std::exception.
    explicit DayRig(std::uint32_t seed);
    ~DayRig();
    DayRig(const DayRig&) = delete;
    DayRig& operator=(const DayRig&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    sim::ModelAccess Unit() { return unit_->Model(); }
    sim::ColourUnitSimulator& Colour() { return *colour_; }
    int RemotePort() const { return remotePort_; }
    // The packhouse server the workstation sends its lots to, and its line's name there.
    std::string ServerConnection() const { return server_->ConnectionString(); }
    static constexpr std::string_view kLine = "giornata";
    // The server stopped (a fast shutdown, its sessions ended) and started again on the same
    // data, while the workstation runs.
    void StopServer();
    void StartServer();

    // A scan on the bin reader; false when the workstation left it unread for long.
    bool ScanBinCode(std::string_view code);
    // The reader's pseudo-terminal goes and a new one takes its name, as a reader unplugged
    // and plugged in again.
    void ReplugReader();

    // The workstation: started in the folder, its standard output kept from its start.
    void StartWorkstation();
    // SIGKILL, then its end is waited for; the kernel releases its lock.
    void KillWorkstation();
    // The operator's "&Fine": true when it ended by itself with code 0.
    bool ExitWorkstation();
    int WorkstationPid() const { return workstation_->Pid(); }
    // Console lines (commands and their answers) for the workstation's standard input.
    void Type(std::string_view lines);
    // Time passes; what the workstation prints meanwhile is kept.
    void Pause(std::chrono::milliseconds length);
    // From now on WaitFor looks only at what the workstation prints after this moment.
    void Mark();
    // True once the text was printed after the mark, within the time.
    bool WaitFor(std::string_view text, std::chrono::milliseconds limit);
    // The last text status panel n showed, "" before any.
    std::string LastPanel(int panel);

private:
    void WriteSettings();
    void KeepConsole();
    void PointReaderLink();

    std::filesystem::path folder_;
    std::unique_ptr<sim::PseudoTerminalServer> unit_;
    std::unique_ptr<sim::BarcodeReaderTerminal> reader_;
    std::unique_ptr<sim::ColourUnitSimulator> colour_;
    std::unique_ptr<testing::PgCluster> server_;
    std::unique_ptr<testing::ChildProcess> workstation_;
    std::size_t mark_ = 0;
    int remotePort_ = 0;
};

}  // namespace ortavel::day
