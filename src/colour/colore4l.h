// Colore4L: the colour unit's link. One thread owns the TCP connection to the unit: it sends
// the settings and programs the main thread posts, polls the unit's status, fetches video
// frames and stored measurements on request, and keeps the latest replies for the main thread,
// which reaches them only through the ColourLink operations, each under the link's one lock.
// A frame is received into the link's own buffer and handed over whole, under that lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "colour/colour_link.h"
#include "colour/colour_link_cycle.h"
#include "colour/colour_link_tcp.h"
#include "link/link_clock.h"

namespace ortavel {

class Colore4L : public ColourLink {
public:
    // Made suspended: nothing runs and nothing connects until Resume and Open.
    Colore4L(std::string address, int port);
    // Stops the thread and closes the connection.
    ~Colore4L() override;
    Colore4L(const Colore4L&) = delete;
    Colore4L& operator=(const Colore4L&) = delete;

    // Starts the link's thread.
    void Resume();
    // Starts connecting; the cycle completes the connection without waiting for it.
    void Open();
    // Closes the connection if it is open.
    void Close();
    // Ends the thread and waits for it; the link then does nothing more.
    void Terminate();

    // ColourLink: see colour_link.h.
    bool IsConnected(int& notConnected) override;
    int LinkStatus() override;
    void SetStatusPeriod(int seconds) override;
    void SendEncoderSettings(const EncoderSettings& record) override;
    void SendVideoSettings(const VideoSettings& record) override;
    void SendColourWindows(const ColourWindows& record) override;
    void SendColourLevels(const ColourLevels& record) override;
    void SendColourProgram(std::uint16_t slot, const ColourProgram& record) override;
    void RequestDirectVideo(int channel) override;
    void RequestSyncVideo(int line) override;
    void RequestSyncVideoSameFruit(int line) override;
    void StartStoredData() override;
    void ResetLink() override;
    EncoderStatus GetEncoderStatus() override;
    VideoStatus GetVideoStatus() override;
    ColourStatus GetColourStatus() override;
    UnitInfo GetUnitInfo() override;
    StoredDataRecord GetStoredRecord() override;
    bool TakeFrame(ColourFrame& frame) override;
    bool TakeStoredRecordFresh() override;
    int InformationTimeOuts() override;

private:
    void Run();
    // An operation that gives the cycle something to do: done under the lock, then the
    // thread is woken so it does not wait for its next tick.
    template <typename Operation>
    void Post(Operation operation);

    SteadyLinkClock clock_;
    ColourLinkTcp socket_;
    std::mutex mutex_;
    ColourLinkCycle cycle_;  // under mutex_
    bool stopping_ = false;  // under mutex_
    bool terminated_ = false;
    std::thread thread_;
};

// The program's colour links: each one made running and connecting.
class Colore4LMaker : public ColourLinkMaker {
public:
    std::unique_ptr<ColourLink> MakeLink(const std::string& address, int port) override;
};

}  // namespace ortavel
