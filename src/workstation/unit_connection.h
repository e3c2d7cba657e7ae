// The serial side of the workstation: the control unit's link and the bin barcode reader, opened
// at start-up, moved when the installation moves their ports, closed at the teardown. Every
// part that talks to the unit holds the one handle this connection points at the open link.
#pragma once

#include <memory>
#include <string>

#include "config/machine_config.h"
#include "config/platform_settings.h"
#include "link/bin_reader.h"
#include "link/cport.h"
#include "link/cvx40.h"
#include "link/event_log.h"
#include "link/link_clock.h"
#include "link/unit_link_handle.h"
#include "operator/ui_port.h"
#include "platform/descriptor_wait.h"
#include "service/installation_operations.h"
#include "traceability/traceability.h"

namespace ortavel {

struct UnitConnectionContext {
    const MachineConfig& config;
    const PlatformSettings& platform;
    EventLog& log;
    // Told when the unit's port is one the link does not serve.
    Ui& ui;
};

class UnitConnection : public BinCodeSource, public DevicePorts {
public:
    explicit UnitConnection(UnitConnectionContext context);
    // The reader ends before the link; the link before the waiter its port refers to.
    ~UnitConnection();
    UnitConnection(const UnitConnection&) = delete;
    UnitConnection& operator=(const UnitConnection&) = delete;

    // How the link waits for the unit: poll() unless the windowed program hands in a waiter
    // that keeps the window alive. Set before the link opens.
    void SetDescriptorWaiter(DescriptorWaiter& waiter) { waiter_ = &waiter; }
    // A workstation about to end tells the operator nothing.
    void KeepQuiet() { quiet_ = true; }

    // What every part that talks to the unit holds: the open link, or none.
    const UnitLinkHandle& Handle() const { return handle_; }
    cVX40* Link() const { return link_.get(); }
    // The bin barcode reader, from the end of start-up to the teardown.
    tPolling* BinReader() const { return binReader_.get(); }
    // Whether a reader's port was opened, and whether its device is there now.
    bool ReaderInUse() const { return readerPort_ != nullptr && readerPort_->IsOpen(); }
    bool ReaderPresent() const { return readerPort_ != nullptr && readerPort_->DevicePresent(); }

    // True when a link was opened on the unit's port.
    bool OpenControlUnitLink();
    // "Stop Lm3" is written for each link closed, and once for a program that never had one.
    void CloseControlUnitLink();
    void StartBinReader();
    void StopBinReader();

    // The installation moved a port.
    bool RestartControlUnitLink(int port) override;
    void RestartBinReader() override { StartBinReader(); }

    // The reader's queue, which the traceability takes its codes from.
    int QueuedReaderLines() const override;
    std::string TakeReaderLine() override;

private:
    const MachineConfig& config_;
    const PlatformSettings& platform_;
    EventLog& log_;
    Ui& ui_;
    bool quiet_ = false;
    DescriptorWaiter* waiter_ = &PollWaiter();
    SteadyLinkClock linkClock_;
    std::unique_ptr<cVX40> link_;
    UnitLinkHandle handle_;
    // "Stop Lm3" was written for the last link closed.
    bool linkStopLogged_ = false;
    std::unique_ptr<tPolling> binReader_;
    // The reader's port, owned by binReader_.
    const cPort* readerPort_ = nullptr;
};

}  // namespace ortavel
