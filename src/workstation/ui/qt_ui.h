// The core's port to the operator in the windowed program: message boxes, the beep, the main
// window's status panels and redraws, the note of a command waiting for the unit, Timer1 and
// the two ways of ending the program.
#pragma once

#include <QPointer>
#include <string_view>
#include <utility>
#include <vector>

#include "operator/ui/view_registry.h"
#include "operator/ui_port.h"
#include "workstation/ui/loop_driver.h"
#include "workstation/ui/main_window.h"

class QProgressDialog;

namespace ortavel {

class TransferWindow;

// Made before the Workstation, which needs it; the window, the loop driver and the entry gate,
// which need the Workstation, are attached afterwards. Until then the calls that concern them do
// nothing: no view opens without the gate its widgets enter through.
class QtUi : public Ui {
public:
    void AttachMainWindow(TMain* window) { window_ = window; }
    void AttachLoopDriver(LoopDriver* driver) { driver_ = driver; }
    void AttachGate(EntryGate* gate) { gate_ = gate; }
    // Where each subsystem registers the dialogs of its view models.
    ViewRegistry& Views() { return views_; }

    void Beep() override;
    void ShowMessage(MessageKind kind, std::string_view text) override;
    bool Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer) override;
    std::optional<std::size_t> SelectFromList(ListSelection& selection) override;
    bool RunModalView(ModalView& view) override;
    std::optional<std::string> ChooseFileToSave(std::string_view caption, std::string_view folder,
                                                std::string_view filter) override;
    void SetPanel(int index, std::string_view text, PanelAlignment alignment) override;
    // In the status bar's message area for a while; the panels come back after it.
    void ShowNotice(std::string_view text) override;
    void ShowTransfer(std::string_view text) override;
    void ShowProgress(std::string_view text, int done, int total) override;
    // A label at the right of the status bar, hidden while empty.
    void ShowStatusBarTexts(const StatusBarTexts& texts) override;
    // The banner draws the alarms from the main window's model, which changes with them.
    void ShowAlarm(std::string_view, std::string_view) override {}
    void ViewChanged(const ModalView& view) override;
    void MainWindowChanged() override;
    void StartTimer1() override;
    void CloseMainWindow() override;
    void Terminate() override;
    // The busy cursor and the main window's note while a chosen command waits for the unit.
    void ShowCommandWaiting(bool waiting) override;

private:
    QPointer<TMain> window_;
    QPointer<LoopDriver> driver_;
    EntryGate* gate_ = nullptr;
    ViewRegistry views_;
    // The views open now, innermost last, and their dialogs.
    std::vector<std::pair<const ModalView*, QPointer<QDialog>>> openViews_;
    bool commandWaiting_ = false;
    QPointer<TransferWindow> transfer_;
    QPointer<QProgressDialog> progress_;
    void ShowStatusText(StatusTexts::Slot slot, std::string_view text);
};

}  // namespace ortavel
