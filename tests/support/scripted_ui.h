// A Ui for tests: records what the program shows and answers questions from a script.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "operator/ui_port.h"

namespace ortavel::testing {

class ScriptedUi : public Ui {
public:
    std::deque<bool> Answers;                            // for the next questions; No when empty
    std::deque<std::optional<std::size_t>> ListAnswers;  // for the next list choices
    // What to type into the next views, and whether to confirm each: run in order.
    std::deque<std::function<bool(ModalView&)>> ViewScripts;
    std::vector<std::string> Shown;    // "INFO text", "ASK text", "PANEL n text", ...
    std::vector<ListSelection> Lists;  // every list shown, captions and rows included
    std::deque<std::optional<std::string>>
        FileAnswers;  // for the next file choices; none when empty
    std::array<std::string, kStatusPanelCount> Panels;
    std::vector<std::string> Notices;  // the status bar's notices, in order
    // The default answer of each question asked, in order, and the folder offered by each file
    // choice.
    std::vector<DefaultAnswer> AskDefaults;
    std::vector<std::string> FileFolders;
    // Every change of the "command waiting" note, in order.
    std::vector<bool> CommandWaiting;
    int ViewChanges = 0;  // redraws asked for views fed while open
    int Timer1Starts = 0;
    int MainWindowChanges = 0;
    int Closes = 0;
    int Terminations = 0;

    void Beep() override { Shown.emplace_back("BEEP"); }
    void ShowMessage(MessageKind kind, std::string_view text) override
    {
        const char* word = kind == MessageKind::Error     ? "ERROR "
                           : kind == MessageKind::Warning ? "WARNING "
                                                          : "INFO ";
        Shown.push_back(word + std::string(text));
    }
    bool Ask(MessageKind, std::string_view text, DefaultAnswer defaultAnswer) override
    {
        Shown.push_back("ASK " + std::string(text));
        AskDefaults.push_back(defaultAnswer);
        if (Answers.empty()) {
            return false;
        }
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::optional<std::size_t> SelectFromList(ListSelection& selection) override
    {
        Shown.push_back("LIST " + selection.Caption);
        Lists.push_back(selection);
        if (ListAnswers.empty()) {
            return std::nullopt;
        }
        const auto answer = ListAnswers.front();
        ListAnswers.pop_front();
        return answer;
    }
    bool RunModalView(ModalView& view) override
    {
        Shown.push_back("VIEW " + view.Caption());
        if (ViewScripts.empty()) {
            return false;
        }
        const auto script = std::move(ViewScripts.front());
        ViewScripts.pop_front();
        return script(view);
    }
    std::optional<std::string> ChooseFileToSave(std::string_view caption, std::string_view folder,
                                                std::string_view) override
    {
        Shown.push_back("FILE " + std::string(caption));
        FileFolders.emplace_back(folder);
        if (FileAnswers.empty()) {
            return std::nullopt;
        }
        auto answer = std::move(FileAnswers.front());
        FileAnswers.pop_front();
        return answer;
    }
    void SetPanel(int index, std::string_view text, PanelAlignment) override
    {
        Panels[static_cast<std::size_t>(index)] = text;
        Shown.push_back("PANEL " + std::to_string(index) + " " + std::string(text));
    }
    void ShowNotice(std::string_view text) override { Notices.emplace_back(text); }
    void ShowTransfer(std::string_view text) override
    {
        Shown.push_back(text.empty() ? std::string("TRANSFER END")
                                     : "TRANSFER " + std::string(text));
    }
    void ShowProgress(std::string_view text, int done, int total) override
    {
        Shown.push_back(total == 0 ? std::string("PROGRESS END")
                                   : "PROGRESS " + std::string(text) + " " + std::to_string(done) +
                                         "/" + std::to_string(total));
    }
    // "DATABASE", "USER" and "ASSIST" for each text that changed.
    void ShowStatusBarTexts(const StatusBarTexts& texts) override
    {
        static constexpr const char* kNames[] = {"DATABASE ", "USER ", "ASSIST "};
        for (const StatusBarText which : ChangedStatusBarTexts(StatusBar, texts)) {
            Shown.push_back(kNames[static_cast<int>(which)] + TextOf(texts, which));
        }
        StatusBar = texts;
    }
    StatusBarTexts StatusBar;
    void ShowAlarm(std::string_view change, std::string_view text) override
    {
        Shown.push_back("ALARM " + std::string(change) + " " + std::string(text));
    }
    void ViewChanged(const ModalView&) override { ++ViewChanges; }
    void MainWindowChanged() override { ++MainWindowChanges; }
    void StartTimer1() override { ++Timer1Starts; }
    void CloseMainWindow() override { ++Closes; }
    void Terminate() override { ++Terminations; }
    void ShowCommandWaiting(bool waiting) override { CommandWaiting.push_back(waiting); }
};

}  // namespace ortavel::testing
