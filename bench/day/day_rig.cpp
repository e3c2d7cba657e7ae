/*
 * Builds and tears down the environment of a simulated day and drives the headless workstation.
 * The constructor makes a scratch folder, starts the control-unit and colour-unit simulators,
 * opens the bin reader's pseudo-terminal, starts a PostgreSQL cluster, picks a loopback port, then
 * writes "ov7.ini" and the demo programs, which must exist before StartWorkstation. The reader is
 * reached through the "lettore" symlink, so ReplugReader can swap terminals without rewriting the
 * settings. Mark and WaitFor share mark_ as an offset into the workstation's output, and Pause
 * keeps reading that output while time passes.
 */
#include "day_rig.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "archive/program_store.h"
#include "demo_data/demo_programs.h"

namespace ortavel::day {
namespace {

using namespace std::chrono_literals;

// How long KillWorkstation and ExitWorkstation wait for the process to end.
constexpr auto kExitPatience = 30s;
// The read slice of Pause, and its shortest wait.
constexpr auto kDrainSlice = 20ms;
// No console line holds a NUL.
constexpr std::string_view kNeverPrinted{"\0", 1};

std::filesystem::path MakeScratchFolder()
{
    // mkdtemp replaces the XXXXXX in place, so the buffer passed below ends up holding the created
    // folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "ortavel-giornata-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp: " + pattern);
    }
    return pattern;
}

// A loopback port nobody holds right now, for the remote server.
int FreeLoopbackPort()
{
    // Binding to port 0 on loopback lets the kernel pick a free port, which getsockname then reads
    // back.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(probe, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(probe);
        throw std::runtime_error("nessuna porta libera su 127.0.0.1");
    }
    ::close(probe);
    // sin_port is in network byte order.
    return ntohs(address.sin_port);
}

sim::SimulatorOptions UnitOptions(std::uint32_t seed)
{
    sim::SimulatorOptions options;
    options.BoardType = 4;  // the bin signal comes with the extended status only
    options.Seed = seed;
    // The unit's own wait before grading is the simulator's to shorten.
    options.StandbyBeforeGrading = 300ms;
    return options;
}

sim::ColourUnitOptions ColourOptions(std::uint32_t seed)
{
    sim::ColourUnitOptions options;
    options.Seed = seed;
    options.RestartAfterHalt = true;
    return options;
}

}  // namespace

// Members are built in declaration order: folder, the unit, the reader, the colour unit, the
// server, then the port.
DayRig::DayRig(std::uint32_t seed)
    : folder_(MakeScratchFolder()),
      unit_(std::make_unique<sim::PseudoTerminalServer>(UnitOptions(seed))),
      reader_(std::make_unique<sim::BarcodeReaderTerminal>()),
      colour_(std::make_unique<sim::ColourUnitSimulator>(ColourOptions(seed))),
      server_(std::make_unique<testing::PgCluster>()),
      remotePort_(FreeLoopbackPort())
{
    // WriteSettings reads the unit's slave path and the colour unit's ports, so it runs after both
    // are started.
    unit_->Start();
    colour_->Start();
    // The settings point cartella_traccia and stampa_pdf at these two folders.
    std::filesystem::create_directories(folder_ / "traccia");
    std::filesystem::create_directories(folder_ / "stampe");
    // The link is in place before "ov7.ini" names it as com2.
    PointReaderLink();
    WriteSettings();
    ProgramStore store(folder_ / "programmi.lm3");
    for (sim::DemoProgram& each : sim::DemoPrograms()) {
        store.SaveProgram(each.Number, each.Program, true);
    }
}

// The console is saved and the workstation ended before the server and the simulators go.
DayRig::~DayRig()
{
    KeepConsole();
    workstation_.reset();
    server_.reset();
    colour_->Stop();
    unit_->Stop();
}

// CRLF-separated sections; com2 names the "lettore" link rather than a terminal, so a replugged
// reader needs no new settings.
void DayRig::WriteSettings()
{
    const std::string folder = folder_.string();
    std::ofstream settings(folder_ / "ov7.ini", std::ios::binary);
    settings << "[ov7]\r\ncom=1\r\n"
             << "[custom]\r\naux=2\r\nConnColore=si\r\nColore Enable=si\r\nArchiviazione=1\r\n"
             << "Totali_grammi=1\r\n"
             << "[colore]\r\nip=127.0.0.1\r\n"
             << "[piattaforma]\r\ncom1=" << unit_->SlavePath() << "\r\ncom2=" << folder
             << "/lettore\r\nindirizzo_risveglio=127.0.0.1\r\nporta_risveglio="
             << colour_->WakeUpPort() << "\r\nporta_colore=" << colour_->LinkPort()
             << "\r\nporta_telnet_colore=" << colour_->TelnetPort()
             << "\r\nporta_remoto=" << remotePort_ << "\r\nindirizzo_remoto=127.0.0.1\r\n"
             << "cartella_floppy=" << folder << "/floppy\r\ncartella_traccia=" << folder
             << "/traccia\r\nstampa_pdf=" << folder << "/stampe\r\n"
             << "[database]\r\nserver=" << server_->ConnectionString() << "\r\nlinea=" << kLine
             << "\r\n";
}

// The link is replaced in one step, so the workstation never finds the name missing.
void DayRig::PointReaderLink()
{
    const std::filesystem::path link = folder_ / "lettore";
    const std::filesystem::path fresh = folder_ / "lettore.nuovo";
    // Clears a leftover from an interrupted earlier swap; create_symlink fails if the name already
    // exists.
    std::filesystem::remove(fresh);
    std::filesystem::create_symlink(reader_->SlavePath(), fresh);
    std::filesystem::rename(fresh, link);
}

bool DayRig::ScanBinCode(std::string_view code)
{
    return reader_->Send(code);
}

void DayRig::ReplugReader()
{
    // The new terminal is opened first, so that it cannot be given the old one's number.
    auto fresh = std::make_unique<sim::BarcodeReaderTerminal>();
    // After the swap, fresh holds the old terminal, which closes only once the new one is open.
    reader_.swap(fresh);
    fresh.reset();
    PointReaderLink();
}

// Every run's console goes to "console.txt" in the folder, for whoever looks into a bad day.
void DayRig::KeepConsole()
{
    // Nothing to save before the first start or after ExitWorkstation.
    if (workstation_) {
        // Drains output still in the pipe, so the file gets the latest lines.
        Pause(kDrainSlice);
        // Each process is written once: StartWorkstation saves the previous one before replacing
        // it, and ExitWorkstation resets the pointer after saving.
        std::ofstream(folder_ / "console.txt", std::ios::binary | std::ios::app)
            << "---- pid " << workstation_->Pid() << '\n'
            << workstation_->Output();
    }
}

void DayRig::StopServer()
{
    server_->Stop();
}

void DayRig::StartServer()
{
    server_->Start();
}

void DayRig::StartWorkstation()
{
    KeepConsole();
    // ORTAVEL_LOCK places the lock file inside the scratch folder.
    workstation_ = std::make_unique<testing::ChildProcess>(
        ORTAVEL_BINARY, std::vector<std::string>{"--headless", "--workdir", folder_.string()},
        std::vector<std::string>{"ORTAVEL_LOCK=" + (folder_ / "ortavel.lock").string()});
    // The new process's output starts empty, so an old offset would skip its text.
    mark_ = 0;
}

void DayRig::KillWorkstation()
{
    ::kill(workstation_->Pid(), SIGKILL);
    // The pointer is kept, so the killed process's output is saved by the next StartWorkstation.
    workstation_->WaitForExit(kExitPatience);
}

bool DayRig::ExitWorkstation()
{
    workstation_->WriteLine("exit");
    // True only when the process ends with code 0 within 30 s.
    const bool ended = workstation_->WaitForExit(kExitPatience) == 0;
    KeepConsole();
    workstation_.reset();
    return ended;
}

void DayRig::Type(std::string_view lines)
{
    workstation_->WriteLine(lines);
}

// The workstation's output is read while the day waits, so that it never blocks on a full pipe.
void DayRig::Pause(std::chrono::milliseconds length)
{
    // Waits for a NUL that never comes, so each call reads for a whole slice, at least 20 ms. A 50
    // ms pause waits 50 ms once; near the end a negative remainder makes the sleep return at once.
    const auto end = std::chrono::steady_clock::now() + length;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (!workstation_->WaitForOutput(kNeverPrinted, std::max(left, kDrainSlice))) {
            // Nothing to read, or the output ended with the program: the rest is slept.
            std::this_thread::sleep_for(std::min(left, kDrainSlice));
        }
    } while (std::chrono::steady_clock::now() < end);
}

void DayRig::Mark()
{
    Pause(kDrainSlice);
    // Drains first, so text already printed falls before the mark.
    mark_ = workstation_->Output().size();
}

bool DayRig::WaitFor(std::string_view text, std::chrono::milliseconds limit)
{
    // mark_ is passed as the offset where the search starts.
    return workstation_->WaitForOutput(text, limit, mark_);
}

std::string DayRig::LastPanel(int panel)
{
    Pause(kDrainSlice);
    const std::string& output = workstation_->Output();
    // The trailing space keeps "PANEL 1 " from matching "PANEL 12 ".
    const std::string head = "PANEL " + std::to_string(panel) + " ";
    const auto at = output.rfind(head);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + head.size();
    // With no newline after it, find returns npos and substr takes the rest of the output.
    return output.substr(start, output.find('\n', start) - start);
}

}  // namespace ortavel::day
