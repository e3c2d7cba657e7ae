// The operator's Ui as work the program starts by itself sees it (an end of lot run by a bin's
// countdown). Nobody may be at the screen, and a box that waits for OK in the middle of such
// work lets the supervision loop run on beneath it, halfway through the work. So while the work
// holds it, its messages wait in a queue; once the work is done they are shown one at a time.
// Everything else goes straight through.
#pragma once

#include <deque>
#include <string>

#include "operator/ui_port.h"

namespace ortavel {

class HeldMessagesUi : public Ui {
public:
    explicit HeldMessagesUi(Ui& ui) : ui_(ui) {}
    HeldMessagesUi(const HeldMessagesUi&) = delete;
    HeldMessagesUi& operator=(const HeldMessagesUi&) = delete;

    // Held by a piece of work for its steps, however they end; holds nest.
    class Hold {
    public:
        explicit Hold(HeldMessagesUi& ui) : ui_(ui) { ++ui_.holds_; }
        ~Hold() { --ui_.holds_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        HeldMessagesUi& ui_;
    };

    // Shows the messages held, one box after the other, once nothing holds them. Beneath a box
    // the loop goes on, and work that ends there adds its messages to the queue: this call
    // shows them after the box is closed, and a call from beneath it shows nothing itself, so
    // boxes never stack.
    void ShowHeldMessages();

    void Beep() override { ui_.Beep(); }
    void ShowMessage(MessageKind kind, std::string_view text) override;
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
    struct HeldMessage {
        MessageKind Kind;
        std::string Text;
    };

    Ui& ui_;
    int holds_ = 0;
    bool showing_ = false;
    std::deque<HeldMessage> held_;
};

}  // namespace ortavel
