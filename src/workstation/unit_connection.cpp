#include "workstation/unit_connection.h"

#include "base/text.h"
#include "link/test_thread_classes.h"

namespace ortavel {

using namespace literals;

namespace {

constexpr int kControlUnitBaudRate = 19200;
// The link serves COM1..COM15.
constexpr int kLastLinkPort = 15;

}  // namespace

UnitConnection::UnitConnection(UnitConnectionContext context)
    : config_(context.config), platform_(context.platform), log_(context.log), ui_(context.ui)
{
}

UnitConnection::~UnitConnection()
{
    StopBinReader();
    handle_.PointAt(nullptr);
    link_.reset();
}

// Ports above 15 were never served by the link; such a setting leaves the program without a
// unit, and the operator is told so instead of being left to wonder why it stays "off".
bool UnitConnection::OpenControlUnitLink()
{
    const int port = config_.SerialPort;
    if (port < 1 || port > kLastLinkPort) {
        if (port != 0 && !quiet_) {
            ui_.ShowMessage(MessageKind::Warning,
                            "La porta seriale COM" + std::to_string(port) +
                                " della centralina non è gestita (porte da 1 a 15): il programma "
                                "funziona senza centralina."_cp);
        }
        return false;
    }
    link_ =
        std::make_unique<cVX40>(std::make_unique<cPort>(port, kControlUnitBaudRate,
                                                        platform_.ComPath(port), *waiter_, &log_),
                                linkClock_, log_, ui_);
    link_->SetTestThreadFactory(std::make_unique<StreamTestThreadFactory>());
    linkStopLogged_ = false;
    const bool opened = link_->Open();
    handle_.PointAt(link_.get());
    return opened;
}

// A restart that closed the link before the program ended has written "Stop Lm3" already.
void UnitConnection::CloseControlUnitLink()
{
    if (link_) {
        link_->Close();
    }
    if (link_ || !linkStopLogged_) {
        log_.WriteLog("Stop Lm3\r\n");
        linkStopLogged_ = true;
    }
    handle_.PointAt(nullptr);
    link_.reset();
}

// The reader's thread waits on its port with poll(), never with the window's waiter. A running
// reader ends (its thread joined, its port closed) before the new one opens the port.
void UnitConnection::StartBinReader()
{
    StopBinReader();
    const int readerPort = config_.AuxSerialPort;
    auto port = std::make_unique<cPort>(readerPort, tPolling::kBaudRate,
                                        platform_.ComPath(readerPort), PollWaiter(), &log_);
    const cPort* watched = port.get();
    binReader_ = std::make_unique<tPolling>(readerPort, std::move(port));
    readerPort_ = readerPort >= 1 ? watched : nullptr;
}

void UnitConnection::StopBinReader()
{
    readerPort_ = nullptr;
    binReader_.reset();
}

// The installation moved the unit to another port: the reader stops first, as at the teardown.
bool UnitConnection::RestartControlUnitLink(int port)
{
    StopBinReader();
    CloseControlUnitLink();
    if (port < 1 || port > kLastLinkPort) {
        return false;
    }
    return OpenControlUnitLink();
}

int UnitConnection::QueuedReaderLines() const
{
    return binReader_ ? binReader_->PendingCount() : 0;
}

std::string UnitConnection::TakeReaderLine()
{
    return binReader_ ? binReader_->TakeLine() : std::string();
}

}  // namespace ortavel
