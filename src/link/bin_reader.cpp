/*
 * Runs the bin reader's own thread. Each cycle reads up to kReadSize bytes, hands them to the line
 * assembly and queues any finished line under the lock that PendingCount and TakeLine also take.
 */
#include "link/bin_reader.h"

#include <utility>

namespace ortavel {

tPolling::tPolling(int portNumber, std::unique_ptr<SerialLine> port,
                   std::unique_ptr<ReaderWait> wait)
    : port_(std::move(port)), wait_(std::move(wait))
{
    portOpen_ = portNumber >= 1 && port_->Open();
    thread_ = std::thread([this] { Run(); });
}

tPolling::~tPolling()
{
    // Terminate must come before join, or the thread keeps cycling and join never returns.
    Terminate();
    thread_.join();
    if (portOpen_) {
        port_->Close();
    }
}

int tPolling::PendingCount() const
{
    const std::lock_guard lock(queueMutex_);
    return static_cast<int>(queue_.Size());
}

std::string tPolling::TakeLine()
{
    const std::lock_guard lock(queueMutex_);
    return queue_.Take();
}

void tPolling::Terminate()
{
    wait_->End();
}

void tPolling::Run()
{
    if (!portOpen_) {
        wait_->SleepUntilEnd();
        return;
    }
    auto lastCycle = wait_->Now();
    // Each deadline counts from when the previous sleep ended, so the time a read takes comes out
    // of the next sleep instead of adding to it.
    while (wait_->SleepUntil(lastCycle + kCycle)) {
        lastCycle = wait_->Now();
        std::string received;
        port_->Read(kReadSize, received);
        if (auto line = assembly_.Cycle(received)) {
            const std::lock_guard lock(queueMutex_);
            queue_.Push(std::move(*line));
        }
    }
}

}  // namespace ortavel
