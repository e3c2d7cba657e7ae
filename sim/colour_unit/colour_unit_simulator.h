// The simulated colour unit on loopback, for integration tests, the demo and the
// ortavel-sim-colore tool:
//
//     ortavel::sim::ColourUnitSimulator unit(options);
//     unit.Start();
//     ... point the workstation at 127.0.0.1, unit.LinkPort() ...
//     unit.SetFaults({.Silent = true});
//     unit.Stop();
//
// One thread serves the three sockets: the colour link (one client at a time; a new connection
// replaces the current one, as after a workstation that went away without closing), the telnet
// halt session (likewise) and the wake-up datagrams.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "colour_unit/colour_unit_model.h"
#include "colour_unit/colour_unit_options.h"
#include "colour_unit/halt_session.h"
#include "colour_unit/loopback_sockets.h"

namespace ortavel::sim {

class ColourUnitSimulator {
public:
    // Binds the three sockets. Throws std::system_error.
    explicit ColourUnitSimulator(ColourUnitOptions options);
    ~ColourUnitSimulator();
    ColourUnitSimulator(const ColourUnitSimulator&) = delete;
    ColourUnitSimulator& operator=(const ColourUnitSimulator&) = delete;

    int LinkPort() const { return linkPort_; }
    int TelnetPort() const { return telnetPort_; }
    int WakeUpPort() const { return wakeUpPort_; }

    // Told, on the serving thread, "halt" when the unit halts and "risveglio <hex>" for each
    // wake-up datagram. Set it before Start.
    void SetEventHandler(std::function<void(const std::string&)> handler);

    // Serves on a thread of its own until Stop.
    void Start();
    // Asks the serving loop to end and waits for it; safe to call more than once.
    void Stop();

    void SetFaults(const ColourFaults& faults);
    ColourUnitState State();
    HaltRecord Halt();
    // Each datagram received on the wake-up port, in order.
    std::vector<std::string> WakeUps();

private:
    void Serve();
    void Wake();
    void FollowRefusal();
    void GatherOutput();
    void CloseHaltedSession();
    int WaitMilliseconds();
    void WaitForWork();
    void ServeLink();
    void ServeTelnet();
    void TakeDatagrams();
    void Tell(const std::string& event);

    int linkListener_ = -1;
    int telnetListener_ = -1;
    int datagrams_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int linkPort_ = 0;
    int telnetPort_ = 0;
    int wakeUpPort_ = 0;
    bool relistenFailed_ = false;
    Peer link_;
    Peer telnet_;
    std::mutex mutex_;
    ColourUnitModel model_;
    HaltSession halt_;
    std::vector<std::string> wakeUps_;
    std::function<void(const std::string&)> handler_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace ortavel::sim
