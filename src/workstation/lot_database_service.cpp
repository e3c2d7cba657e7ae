#include "workstation/lot_database_service.h"

#include <unistd.h>

#include <array>

#include "base/text.h"
#include "link/event_log.h"
#include "operator/ui_port.h"

namespace ortavel {

namespace {

constexpr std::string_view kUnreachable = "Database centrale non raggiungibile";
constexpr std::string_view kImportCaption =
    "Importazione dell'archivio Bolle nel database dei lotti";
constexpr std::chrono::minutes kCatchUpEvery{1};
// A file another connection keeps locked is tried again sooner: the lock is usually a moment's.
constexpr std::chrono::seconds kLockRetryEvery{1};

// The first import of a large archive shows its bar; a short one is over before it would be read.
class ImportBar final : public LevellingProgress {
public:
    explicit ImportBar(Ui& ui) : ui_(ui) {}
    ~ImportBar()
    {
        if (shown_) {
            ui_.ShowProgress({}, 0, 0);
        }
    }
    ImportBar(const ImportBar&) = delete;
    ImportBar& operator=(const ImportBar&) = delete;

    // The last call of a levelling too short to report on its way brings up nothing.
    void Progress(int done, int total) override
    {
        if (done >= total && !shown_) {
            return;
        }
        shown_ = true;
        ui_.ShowProgress(Utf8ToCp1252(kImportCaption), done, total);
    }

private:
    Ui& ui_;
    bool shown_ = false;
};

// A line named nowhere takes the machine's name, which tells the lines of a packhouse apart.
std::string LineName(const PackhouseDatabase& server)
{
    if (!server.Line.empty()) {
        return server.Line;
    }
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0) {
        return "linea";
    }
    return host.data();
}

}  // namespace

LotDatabaseService::LotDatabaseService(const std::filesystem::path& workingFolder, Ui& ui,
                                       const EventLog& log, StatusBarTexts& statusBar)
    : ui_(ui), log_(log), statusBar_(statusBar), recorder_(workingFolder, *this)
{
}

LotDatabaseService::~LotDatabaseService() = default;

void LotDatabaseService::Start(const PackhouseDatabase& server)
{
    server_ = server;
    ImportBar bar(ui_);
    recorder_.Start(bar);
    nextCatchUp_ = std::chrono::steady_clock::now() + kCatchUpEvery;
}

void LotDatabaseService::Tick(EventSink& events)
{
    ShowSenderState(events);
    const auto now = std::chrono::steady_clock::now();
    if (now >= nextCatchUp_ || (recorder_.WaitingForLock() && now >= nextLockRetry_)) {
        nextCatchUp_ = now + kCatchUpEvery;
        nextLockRetry_ = now + kLockRetryEvery;
        recorder_.CatchUp();
    }
}

void LotDatabaseService::Stop()
{
    StopSender();
}

// Never long: a sender stuck on a server that stopped answering is left to end by itself.
void LotDatabaseService::StopSender()
{
    if (!sender_) {
        return;
    }
    if (const std::string left = sender_->Stop(); !left.empty()) {
        log_.WriteLog(Utf8ToCp1252(left) + "\r\n");
    }
    sender_.reset();
}

void LotDatabaseService::LotDatabaseOpened(const std::filesystem::path& file)
{
    databaseFile_ = file;
    StartSender();
}

void LotDatabaseService::StartSender()
{
    StopSender();
    if (server_.Server.empty() || databaseFile_.empty()) {
        return;
    }
    sender_ = std::make_unique<PackhouseSender>(databaseFile_,
                                                PackhouseServer{server_.Server, LineName(server_)});
}

void LotDatabaseService::LotDatabaseTrouble(const std::string& text)
{
    const std::string shown = Utf8ToCp1252(text);
    log_.WriteLog(shown + "\r\n");
    ui_.ShowNotice(shown);
}

void LotDatabaseService::LotDatabaseRecovered()
{
    log_.WriteLog("archivio dei lotti di nuovo scrivibile, lotti recuperati\r\n");
}

void LotDatabaseService::OutboxFilled()
{
    if (sender_) {
        sender_->Wake();
    }
}

// Shown while the outbox has waited too long, and logged when it starts and when it ends.
void LotDatabaseService::ShowSenderState(EventSink& events)
{
    if (!sender_) {
        return;
    }
    const SenderStatus status = sender_->Status();
    if (status.Unreachable == unreachableShown_) {
        return;
    }
    unreachableShown_ = status.Unreachable;
    if (status.Unreachable) {
        ChangeStatusBarText(ui_, statusBar_, &StatusBarTexts::Database, kUnreachable);
        // libpq's messages run over several lines; the log keeps one line per entry.
        const std::string reason = status.LastError.substr(0, status.LastError.find('\n'));
        const std::string text =
            std::string(kUnreachable) + (reason.empty() ? "" : ": " + Utf8ToCp1252(reason));
        log_.WriteLog(text + "\r\n");
        events.Record(EventKind::Database, EventSeverity::Warning, text);
    } else {
        ChangeStatusBarText(ui_, statusBar_, &StatusBarTexts::Database, {});
        log_.WriteLog("Database centrale raggiunto\r\n");
        events.Record(EventKind::Database, EventSeverity::Info,
                      "Database centrale raggiunto, partite inviate");
    }
}

}  // namespace ortavel
