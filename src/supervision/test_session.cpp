#include "supervision/test_session.h"

#include <utility>

namespace ortavel {

TestSession::Ticket TestSession::BeginTest(int screen, EndAtUnit end)
{
    return BeginRemoteTest(RemoteTestMode::None, screen, false, std::move(end));
}

TestSession::Ticket TestSession::BeginRemoteTest(RemoteTestMode mode, int screen, bool holdsMenus,
                                                 EndAtUnit end)
{
    EndRunningTest();
    current_ = ++lastTicket_;
    end_ = std::move(end);
    testScreen_ = screen;
    remoteTestMode_ = mode;
    holdsMenus_ = holdsMenus;
    return current_;
}

void TestSession::EndTest(Ticket ticket)
{
    if (IsCurrent(ticket)) {
        Clear();
    }
}

void TestSession::StopTest(Ticket ticket)
{
    if (IsCurrent(ticket)) {
        EndRunningTest();
    }
}

// The record is cleared before the stop goes out: whatever the stop calls back finds no test
// running, and a stop that throws leaves none standing.
void TestSession::EndRunningTest()
{
    EndAtUnit end = std::move(end_);
    Clear();
    if (end) {
        end();
    }
}

void TestSession::Clear()
{
    current_ = 0;
    end_ = nullptr;
    testScreen_ = 0;
    remoteTestMode_ = RemoteTestMode::None;
    holdsMenus_ = false;
}

}  // namespace ortavel
