// The operator's side of a benchmark: nobody is there, so nothing is shown and every question
// is answered No.
#pragma once

#include "operator/ui_port.h"

namespace ortavel::bench {

// Each override either does nothing or returns a negative or empty answer. Any code that waits on
// the operator therefore takes its No or cancel branch at once.
class SilentUi : public Ui {
public:
    void Beep() override {}
    void ShowMessage(MessageKind, std::string_view) override {}
    // This returns false whatever the default answer is, so a question that defaults to Yes is
    // still answered No.
    bool Ask(MessageKind, std::string_view, DefaultAnswer) override { return false; }
    // The empty result means no row was chosen.
    std::optional<std::size_t> SelectFromList(ListSelection&) override { return std::nullopt; }
    // Returning false means the dialog ends as if dismissed.
    bool RunModalView(ModalView&) override { return false; }
    std::optional<std::string> ChooseFileToSave(std::string_view, std::string_view,
                                                std::string_view) override
    {
        // The empty result means no file was chosen to save to.
        return std::nullopt;
    }
    void SetPanel(int, std::string_view, PanelAlignment) override {}
    void ShowNotice(std::string_view) override {}
    void ShowTransfer(std::string_view) override {}
    void ShowProgress(std::string_view, int, int) override {}
    void ShowStatusBarTexts(const StatusBarTexts&) override {}
    void ShowAlarm(std::string_view, std::string_view) override {}
    void ViewChanged(const ModalView&) override {}
    void MainWindowChanged() override {}
    void StartTimer1() override {}
    void CloseMainWindow() override {}
    void Terminate() override {}
    void ShowCommandWaiting(bool) override {}
};

}  // namespace ortavel::bench
