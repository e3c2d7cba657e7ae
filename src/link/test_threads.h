// The seam between the control-unit link and the threads that read the unit's diagnostic test
// streams. The link starts a thread once the unit has accepted the test's start command and
// stops it with the test's stop; the threads themselves, and how the loop takes their results,
// live behind this interface.
#pragma once

#include <memory>

#include "link/serial_line.h"

namespace ortavel {

enum class TestKind { GraphicTrace, EmptyCups, LineCalibration, StoredNet, Encoder };

constexpr int kTestKindCount = 5;

class TestThread {
public:
    // The link destroys a thread right after the stop command that ended it (or when a new
    // test of the same kind replaces it); the destructor waits until the thread no longer
    // reads the port.
    virtual ~TestThread() = default;
    // Begins reading the port. A thread may be terminated and destroyed without ever having
    // been started: the empty-cups thread is created before its command is sent and stays
    // unstarted when the unit refuses the command.
    virtual void Start() = 0;
    // Asks the thread to end; the read in progress finishes first.
    virtual void Terminate() = 0;
};

class TestThreadFactory {
public:
    virtual ~TestThreadFactory() = default;
    // A new, unstarted thread of the given kind reading the given port.
    virtual std::unique_ptr<TestThread> Create(TestKind kind, SerialLine& port) = 0;
};

}  // namespace ortavel
