/*
 * Runs a ColourLinkCycle on its own thread behind one mutex. Each command runs on the cycle under
 * the lock through Post, which then wakes the socket so the worker reacts at once, and each query
 * reads the cycle under the same lock. The worker, started by Resume, alternates a cycle step
 * under the lock with an unlocked socket wait of the length the cycle asks for. Terminate posts
 * the stop and joins, and the destructor calls it, so the thread ends before the members go.
 */
#include "colour/colore4l.h"

namespace ortavel {

template <typename Operation>
void Colore4L::Post(Operation operation)
{
    {
        // The operation finishes before Post returns, which lets the callers' lambdas capture
        // their arguments by reference.
        const std::lock_guard lock(mutex_);
        operation();
    }
    // Wake comes after the lock is released, so the worker is not woken into a lock this call
    // still holds.
    socket_.Wake();
}

Colore4L::Colore4L(std::string address, int port)
    : socket_(std::move(address), port), cycle_(socket_, clock_)
{
}

Colore4L::~Colore4L()
{
    Terminate();
}

void Colore4L::Resume()
{
    // A second Resume while the thread runs, or any Resume after Terminate, starts nothing.
    if (!thread_.joinable() && !terminated_) {
        thread_ = std::thread([this] { Run(); });
    }
}

void Colore4L::Open()
{
    Post([this] { cycle_.Open(); });
}

void Colore4L::Close()
{
    Post([this] { cycle_.Close(); });
}

void Colore4L::Terminate()
{
    Post([this] { stopping_ = true; });
    terminated_ = true;
    // Without a prior Resume there is no thread to join; terminated_ then keeps a later Resume
    // from starting one.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Colore4L::Run()
{
    std::unique_lock lock(mutex_);
    // stopping_ is read with the lock held, so a stop posted during the wait is seen once Wake
    // ends the wait and the lock is retaken.
    while (!stopping_) {
        cycle_.Step();
        const ColourWait wait = cycle_.NextWait();
        lock.unlock();
        // Only this thread touches the socket, so it waits on it without the lock.
        socket_.Await(wait);
        lock.lock();
    }
}

bool Colore4L::IsConnected(int& notConnected)
{
    const std::lock_guard lock(mutex_);
    return cycle_.IsConnected(notConnected);
}

int Colore4L::LinkStatus()
{
    const std::lock_guard lock(mutex_);
    return cycle_.LinkStatus();
}

void Colore4L::SetStatusPeriod(int seconds)
{
    Post([&] { cycle_.SetStatusPeriod(seconds); });
}

void Colore4L::SendEncoderSettings(const EncoderSettings& record)
{
    Post([&] { cycle_.SendEncoderSettings(record); });
}

void Colore4L::SendVideoSettings(const VideoSettings& record)
{
    Post([&] { cycle_.SendVideoSettings(record); });
}

void Colore4L::SendColourWindows(const ColourWindows& record)
{
    Post([&] { cycle_.SendColourWindows(record); });
}

void Colore4L::SendColourLevels(const ColourLevels& record)
{
    Post([&] { cycle_.SendColourLevels(record); });
}

void Colore4L::SendColourProgram(std::uint16_t slot, const ColourProgram& record)
{
    Post([&] { cycle_.SendColourProgram(slot, record); });
}

void Colore4L::RequestDirectVideo(int channel)
{
    Post([&] { cycle_.RequestDirectVideo(channel); });
}

void Colore4L::RequestSyncVideo(int line)
{
    Post([&] { cycle_.RequestSyncVideo(line); });
}

void Colore4L::RequestSyncVideoSameFruit(int line)
{
    Post([&] { cycle_.RequestSyncVideoSameFruit(line); });
}

void Colore4L::StartStoredData()
{
    Post([this] { cycle_.StartStoredData(); });
}

void Colore4L::ResetLink()
{
    Post([this] { cycle_.ResetLink(); });
}

EncoderStatus Colore4L::GetEncoderStatus()
{
    const std::lock_guard lock(mutex_);
    return cycle_.GetEncoderStatus();
}

VideoStatus Colore4L::GetVideoStatus()
{
    const std::lock_guard lock(mutex_);
    return cycle_.GetVideoStatus();
}

ColourStatus Colore4L::GetColourStatus()
{
    const std::lock_guard lock(mutex_);
    return cycle_.GetColourStatus();
}

UnitInfo Colore4L::GetUnitInfo()
{
    const std::lock_guard lock(mutex_);
    return cycle_.GetUnitInfo();
}

StoredDataRecord Colore4L::GetStoredRecord()
{
    const std::lock_guard lock(mutex_);
    return cycle_.GetStoredRecord();
}

bool Colore4L::TakeFrame(ColourFrame& frame)
{
    const std::lock_guard lock(mutex_);
    return cycle_.TakeFrame(frame);
}

bool Colore4L::TakeStoredRecordFresh()
{
    const std::lock_guard lock(mutex_);
    return cycle_.TakeStoredRecordFresh();
}

int Colore4L::InformationTimeOuts()
{
    const std::lock_guard lock(mutex_);
    return cycle_.InformationTimeOuts();
}

std::unique_ptr<ColourLink> Colore4LMaker::MakeLink(const std::string& address, int port)
{
    auto link = std::make_unique<Colore4L>(address, port);
    // The thread is started before Open so that it is running to carry out the connection Open
    // posts.
    link->Resume();
    link->Open();
    return link;
}

}  // namespace ortavel
