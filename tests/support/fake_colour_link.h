// A colour link without a thread or a socket: the test sets what the unit "reported" and
// reads back what the main thread posted, in order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "colour/colour_link.h"

namespace ortavel::testing {

class FakeColourLink : public ColourLink {
public:
    // What the unit reported and how the link stands.
    bool Connected = true;
    int Status = 0;
    EncoderStatus Encoder;
    VideoStatus Video;
    ColourStatus Colour;
    UnitInfo Info;
    StoredDataRecord Stored;
    bool StoredRecordFresh = false;
    // The frame the link has finished; FrameFinished hands a copy of it over once.
    ColourFrame Frame;
    bool FrameFinished = false;

    // What was posted, in order: "encoder", "video", "windows", "levels", "program",
    // "direct <channel>", "sync <line>", "same-fruit <line>", "stored", "reset", "period <s>".
    std::vector<std::string> Posted;
    EncoderSettings LastEncoder;
    VideoSettings LastVideo;
    ColourWindows LastWindows;
    ColourLevels LastLevels;
    ColourProgram LastProgram;

    bool IsConnected(int& notConnected) override
    {
        if (!Connected) {
            notConnected = 1;
        }
        return Connected;
    }
    int LinkStatus() override { return Status; }
    void SetStatusPeriod(int seconds) override
    {
        Posted.push_back("period " + std::to_string(seconds));
    }

    void SendEncoderSettings(const EncoderSettings& record) override
    {
        LastEncoder = record;
        Posted.emplace_back("encoder");
    }
    void SendVideoSettings(const VideoSettings& record) override
    {
        LastVideo = record;
        Posted.emplace_back("video");
    }
    void SendColourWindows(const ColourWindows& record) override
    {
        LastWindows = record;
        Posted.emplace_back("windows");
    }
    void SendColourLevels(const ColourLevels& record) override
    {
        LastLevels = record;
        Posted.emplace_back("levels");
    }
    void SendColourProgram(std::uint16_t slot, const ColourProgram& record) override
    {
        LastProgram = record;
        LastProgram.Slot = slot;
        Posted.emplace_back("program");
    }
    void RequestDirectVideo(int channel) override
    {
        Posted.push_back("direct " + std::to_string(channel));
    }
    void RequestSyncVideo(int line) override { Posted.push_back("sync " + std::to_string(line)); }
    void RequestSyncVideoSameFruit(int line) override
    {
        Posted.push_back("same-fruit " + std::to_string(line));
    }
    void StartStoredData() override { Posted.emplace_back("stored"); }
    void ResetLink() override { Posted.emplace_back("reset"); }

    EncoderStatus GetEncoderStatus() override { return Encoder; }
    VideoStatus GetVideoStatus() override { return Video; }
    ColourStatus GetColourStatus() override { return Colour; }
    UnitInfo GetUnitInfo() override { return Info; }
    StoredDataRecord GetStoredRecord() override { return Stored; }

    bool TakeFrame(ColourFrame& frame) override
    {
        if (!std::exchange(FrameFinished, false)) {
            return false;
        }
        frame = Frame;
        return true;
    }
    bool TakeStoredRecordFresh() override { return std::exchange(StoredRecordFresh, false); }
    int InformationTimeOuts() override { return InformationTimeOutCount; }

    int InformationTimeOutCount = 0;
};

}  // namespace ortavel::testing
