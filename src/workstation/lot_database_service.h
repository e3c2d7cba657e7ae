// The lot database as the workstation runs it: the recorder of the working folder, and the
// sender to the packhouse server when "[database]" names one. It tells the log and the status
// bar what goes wrong, once, and what comes right again.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "config/platform_settings.h"
#include "lotdb/lot_recorder.h"
#include "lotdb/packhouse_sender.h"
#include "operator/event_sink.h"
#include "operator/status_bar_texts.h"

namespace ortavel {

class EventLog;
class Ui;

class LotDatabaseService final : private LotRecorderReports {
public:
    // The server's trouble shows among the status bar's texts.
    LotDatabaseService(const std::filesystem::path& workingFolder, Ui& ui, const EventLog& log,
                       StatusBarTexts& statusBar);
    ~LotDatabaseService();
    LotDatabaseService(const LotDatabaseService&) = delete;
    LotDatabaseService& operator=(const LotDatabaseService&) = delete;

    LotRecorder& Recorder() { return recorder_; }

    // Opens the database and levels it with "bolle.dat" (the first import with a progress bar),
    // then starts the sender when the settings name a server.
    void Start(const PackhouseDatabase& server);
    // From Timer1: the sender's state shown (and its changes recorded as events), and a
    // database in trouble caught up once a minute (work a lock kept out, once a second).
    void Tick(EventSink& events);
    // The sender ends, within PackhouseSender::kStopWait; what it has not sent waits in the
    // outbox for the next start.
    void Stop();
    // The packhouse server has waited too long for the outbox.
    bool CentralUnreachable() const { return unreachableShown_; }

private:
    void LotDatabaseOpened(const std::filesystem::path& file) override;
    void LotDatabaseTrouble(const std::string& text) override;
    void LotDatabaseRecovered() override;
    void OutboxFilled() override;
    void StartSender();
    void StopSender();
    void ShowSenderState(EventSink& events);

    Ui& ui_;
    const EventLog& log_;
    StatusBarTexts& statusBar_;
    LotRecorder recorder_;
    PackhouseDatabase server_;
    std::filesystem::path databaseFile_;
    std::unique_ptr<PackhouseSender> sender_;
    bool unreachableShown_ = false;
    std::chrono::steady_clock::time_point nextCatchUp_;
    std::chrono::steady_clock::time_point nextLockRetry_;
};

}  // namespace ortavel
