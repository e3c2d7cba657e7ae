// A Ui that remembers what the status panels show: the program reads its own panels back (the
// remote technician's "status"), and neither a window nor a console can be asked for them.
// Everything else goes straight through.
#pragma once

#include <array>
#include <string>

#include "operator/ui_port.h"

namespace ortavel {

class PanelKeepingUi : public Ui {
public:
    explicit PanelKeepingUi(Ui& ui) : ui_(ui) {}

    // The text of panel 0..4 as last set; empty for any other index.
    std::string Panel(int index) const
    {
        return index >= 0 && index < kStatusPanelCount ? panels_[static_cast<std::size_t>(index)]
                                                       : std::string();
    }

    void Beep() override { ui_.Beep(); }
    void ShowMessage(MessageKind kind, std::string_view text) override
    {
        ui_.ShowMessage(kind, text);
    }
    bool Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer) override
    {
        return ui_.Ask(kind, text, defaultAnswer);
    }
    std::optional<std::size_t> SelectFromList(ListSelection& selection) override
    {
        return ui_.SelectFromList(selection);
    }
    bool RunModalView(ModalView& view) override { return ui_.RunModalView(view); }
    std::optional<std::string> ChooseFileToSave(std::string_view caption, std::string_view folder,
                                                std::string_view filter) override
    {
        return ui_.ChooseFileToSave(caption, folder, filter);
    }
    void SetPanel(int index, std::string_view text, PanelAlignment alignment) override
    {
        if (index >= 0 && index < kStatusPanelCount) {
            panels_[static_cast<std::size_t>(index)] = text;
        }
        ui_.SetPanel(index, text, alignment);
    }
    void ShowNotice(std::string_view text) override { ui_.ShowNotice(text); }
    void ShowTransfer(std::string_view text) override { ui_.ShowTransfer(text); }
    void ShowProgress(std::string_view text, int done, int total) override
    {
        ui_.ShowProgress(text, done, total);
    }
    void ShowStatusBarTexts(const StatusBarTexts& texts) override { ui_.ShowStatusBarTexts(texts); }
    void ShowAlarm(std::string_view change, std::string_view text) override
    {
        ui_.ShowAlarm(change, text);
    }
    void ViewChanged(const ModalView& view) override { ui_.ViewChanged(view); }
    void MainWindowChanged() override { ui_.MainWindowChanged(); }
    void StartTimer1() override { ui_.StartTimer1(); }
    void CloseMainWindow() override { ui_.CloseMainWindow(); }
    void Terminate() override { ui_.Terminate(); }
    void ShowCommandWaiting(bool waiting) override { ui_.ShowCommandWaiting(waiting); }

private:
    Ui& ui_;
    std::array<std::string, kStatusPanelCount> panels_;
};

}  // namespace ortavel
