// A test, or an exchange of the workstation's own with the unit, for as long as a scope lasts:
// the loop's status requests stay off the line exactly that long. It starts by ending whatever
// test ran at the unit, and ends however the scope is left, an error included, or the polling
// would stay stopped for good. A test another one ended meanwhile is left alone at the end.
#pragma once

#include <utility>

#include "supervision/test_session.h"

namespace ortavel {

class TestScreenScope {
public:
    TestScreenScope(TestSession& tests, int screen, TestSession::EndAtUnit end = {})
        : tests_(tests), ticket_(tests_.BeginTest(screen, std::move(end)))
    {
    }
    ~TestScreenScope() { tests_.EndTest(ticket_); }
    TestScreenScope(const TestScreenScope&) = delete;
    TestScreenScope& operator=(const TestScreenScope&) = delete;

private:
    TestSession& tests_;
    TestSession::Ticket ticket_;
};

}  // namespace ortavel
