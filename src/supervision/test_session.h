// The test that holds the control unit: a diagnostic view of the operator's, an exchange of the
// workstation's own, or a remote technician's test. One at a time: a test that starts while
// another runs ends that one at the unit first, as its own stop would, so the unit never goes
// on streaming for a test nobody follows any more. The loop reads which screen is up and
// whether the technician holds the unit's menus; only the tests themselves change it.
#pragma once

#include <cstdint>
#include <functional>

namespace ortavel {

enum class RemoteTestMode { None = 0, LoadCells = 1, NetWeight = 2, Oscilloscope = 3 };

class TestSession {
public:
    // What ends a test at the unit: ESC, or the test's own stop command, and whatever its
    // starter keeps about it. A test the unit has nothing running for passes an empty one.
    using EndAtUnit = std::function<void()>;
    // Names one test from its start on; a test another one has ended is no longer current.
    using Ticket = std::uint64_t;

    // A view's test or an exchange of our own, with the TestScreen the loop sees meanwhile.
    Ticket BeginTest(int screen, EndAtUnit end);
    // The technician's test: its mode, and whether the unit's menus stay closed meanwhile.
    Ticket BeginRemoteTest(RemoteTestMode mode, int screen, bool holdsMenus, EndAtUnit end);
    // The test ended by itself (its view closed, its start failed): nothing more is sent.
    void EndTest(Ticket ticket);
    // The test is to be ended at the unit ("stop", a lost technician).
    void StopTest(Ticket ticket);

    bool IsCurrent(Ticket ticket) const { return ticket != 0 && ticket == current_; }
    // A test or an exchange of our own holds the unit, a technician's one on TestScreen 0 too.
    bool Running() const { return current_ != 0; }
    // 0 none; 1 to 6 a diagnostic view; kOwnExchangeScreen an exchange of our own.
    int TestScreen() const { return testScreen_; }
    RemoteTestMode RemoteMode() const { return remoteTestMode_; }
    // A remote technician's test holds the unit: its menus stay closed to the operator.
    bool RemoteTestHoldsMenus() const { return holdsMenus_; }

private:
    void EndRunningTest();
    void Clear();

    Ticket current_ = 0;
    Ticket lastTicket_ = 0;
    EndAtUnit end_;
    int testScreen_ = 0;
    RemoteTestMode remoteTestMode_ = RemoteTestMode::None;
    bool holdsMenus_ = false;
};

}  // namespace ortavel
