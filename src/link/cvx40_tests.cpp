// Starts and stops of the diagnostic tests the unit streams. A test's thread reads the line
// only once the unit has accepted the start command; a stop ends the thread, sends ESC and
// forgets the thread.
#include "link/cvx40.h"
#include "link/cvx40_messages.h"

namespace ortavel {

using namespace link_messages;

// A test still running when the link goes is ended before the line closes under its thread.
cVX40::~cVX40()
{
    for (std::unique_ptr<TestThread>& thread : tests_) {
        if (thread) {
            thread->Terminate();
        }
    }
}

std::unique_ptr<TestThread>& cVX40::Slot(TestKind kind)
{
    return tests_[static_cast<std::size_t>(kind)];
}

TestThread* cVX40::CurrentTest(TestKind kind) const
{
    return tests_[static_cast<std::size_t>(kind)].get();
}

// A start that comes while the same test's thread still exists replaces that thread; it is
// ended first so that two threads never read the line at once.
std::unique_ptr<TestThread> cVX40::CreateTestThread(TestKind kind)
{
    std::unique_ptr<TestThread>& previous = Slot(kind);
    if (previous) {
        previous->Terminate();
        previous.reset();
    }
    if (!threadFactory_) {
        return nullptr;
    }
    return threadFactory_->Create(kind, *port_);
}

void cVX40::StartTestThread(TestKind kind)
{
    std::unique_ptr<TestThread> thread = CreateTestThread(kind);
    if (thread) {
        thread->Start();
    }
    Slot(kind) = std::move(thread);
}

bool cVX40::StartGraphicTrace(std::string_view argument)
{
    if (!Transact("O" + std::string(argument) + "\r", TransactMode::CharacterEcho)) {
        ReportFailure(NotDelivered("di traccia grafica"));
        return false;
    }
    StartTestThread(TestKind::GraphicTrace);
    return true;
}

// The empty-cups thread exists before its command goes out and is started only when the unit
// took the command; otherwise it stays unstarted until the test is stopped or started again.
bool cVX40::StartEmptyCupsTest(std::string_view argument)
{
    Slot(TestKind::EmptyCups) = CreateTestThread(TestKind::EmptyCups);
    if (!Transact("N" + std::string(argument) + "\r", TransactMode::CharacterEcho)) {
        ReportFailure(NotDelivered("di controllo tazze vuote"));
        return false;
    }
    if (TestThread* thread = CurrentTest(TestKind::EmptyCups)) {
        thread->Start();
    }
    return true;
}

// The calibration view tells the operator at once, in a dialog, rather than in the log.
bool cVX40::StartLineCalibration(std::string_view argument)
{
    if (!Transact("P" + std::string(argument) + "\r", TransactMode::CharacterEcho)) {
        ui_.Beep();
        ui_.ShowMessage(MessageKind::Error, NotDelivered("di calibrazione linee"));
        return false;
    }
    StartTestThread(TestKind::LineCalibration);
    return true;
}

bool cVX40::StartStoredNetTest()
{
    std::string reply;
    const Exchange outcome = Request("S\r", kCellTestTimeout, {}, reply);
    if (!Completed(outcome, Logged(NotTransmitted("S")), Logged(NoCorrectReply("S")))) {
        return false;
    }
    StartTestThread(TestKind::StoredNet);
    return true;
}

// The log entry of a missing encoder reply carries the bytes that did arrive.
bool cVX40::StartEncoderTest()
{
    std::string reply;
    const Exchange outcome = Request("T\r", kIdentificationTimeout, "T", reply);
    if (!Completed(outcome, Logged(NotTransmitted("T")),
                   Logged(NoCorrectReply("T") + "=\r" + reply + "\r"))) {
        return false;
    }
    encoderTestHeader_ = reply;
    StartTestThread(TestKind::Encoder);
    return true;
}

// The thread is gone before ESC goes out: a thread still in its last read would take the
// echo of ESC off the line, and the stop would look undelivered.
bool cVX40::EndTest(TestKind kind, bool& escapeAccepted)
{
    std::unique_ptr<TestThread>& thread = Slot(kind);
    const bool existed = thread != nullptr;
    if (existed) {
        thread->Terminate();
        thread.reset();
    }
    escapeAccepted = StopTest();
    return existed;
}

bool cVX40::StopGraphicTrace()
{
    bool escapeAccepted = false;
    const bool existed = EndTest(TestKind::GraphicTrace, escapeAccepted);
    if (existed && !escapeAccepted) {
        ReportFailure("Termina Oscilloscopio non eseguito...");
    }
    return existed;
}

void cVX40::StopEmptyCupsTest()
{
    bool escapeAccepted = false;
    EndTest(TestKind::EmptyCups, escapeAccepted);
    if (!escapeAccepted) {
        ReportFailure("Il comando di termina tazze vuote non eseguito");
    }
}

void cVX40::StopLineCalibration()
{
    bool escapeAccepted = false;
    EndTest(TestKind::LineCalibration, escapeAccepted);
    if (!escapeAccepted) {
        ReportFailure(NotDelivered("di termina calibrazione linee"));
    }
}

bool cVX40::StopStoredNetTest()
{
    bool escapeAccepted = false;
    return EndTest(TestKind::StoredNet, escapeAccepted);
}

// Without a running encoder thread there is nothing to stop, and nothing is sent.
bool cVX40::StopEncoderTest()
{
    if (!CurrentTest(TestKind::Encoder)) {
        return false;
    }
    bool escapeAccepted = false;
    return EndTest(TestKind::Encoder, escapeAccepted);
}

}  // namespace ortavel
