// Serves the simulated unit on a pseudo-terminal: the workstation opens the slave side as if it
// were the serial port and goes through its real termios code. The server keeps a descriptor
// of the slave open itself, so the master never reports a hang-up while no client has the
// port open, and it sleeps in ppoll() until a byte arrives, a byte is due to leave, or it is
// woken.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "control_unit/control_unit_model.h"
#include "control_unit/simulator_options.h"

namespace ortavel::sim {

class PseudoTerminalServer;

// The model, held under the server's lock for as long as this object lives; when it goes the
// serving loop is woken to act on whatever was changed. Use it for one statement or a short
// block: server.Model()->SetFaults(faults);
class ModelAccess {
public:
    ModelAccess(const ModelAccess&) = delete;
    ModelAccess& operator=(const ModelAccess&) = delete;
    ~ModelAccess();

    ControlUnitModel* operator->() { return &model_; }
    ControlUnitModel& operator*() { return model_; }

private:
    friend class PseudoTerminalServer;
    ModelAccess(PseudoTerminalServer& server, ControlUnitModel& model, std::mutex& mutex);

    PseudoTerminalServer& server_;
    ControlUnitModel& model_;
    std::unique_lock<std::mutex> lock_;
};

class PseudoTerminalServer {
public:
    // Opens the pseudo-terminal and sets both sides raw, so that no carriage return is turned
    // into a line feed and nothing is echoed by the terminal layer. Throws std::system_error.
    explicit PseudoTerminalServer(SimulatorOptions options);
    ~PseudoTerminalServer();
    PseudoTerminalServer(const PseudoTerminalServer&) = delete;
    PseudoTerminalServer& operator=(const PseudoTerminalServer&) = delete;

    // The device the workstation opens, for example "/dev/pts/4".
    std::string SlavePath() const { return slavePath_; }

    // Serves on a thread of its own until Stop.
    void Start();
    // Asks the serving loop to end and waits for it; safe to call more than once.
    void Stop();

    ModelAccess Model() { return ModelAccess(*this, model_, mutex_); }

private:
    friend class ModelAccess;
    void Serve();
    void Wake();
    void DrainWakeUps();
    void WritePending();
    void ReadReceived();
    void WaitForWork();

    int master_ = -1;
    int slave_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string slavePath_;
    std::mutex mutex_;
    ControlUnitModel model_;
    // Bytes taken from the model that the terminal did not accept yet.
    std::string pending_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace ortavel::sim
