// The headless console: the program without windows, driven by lines. It prints one UTF-8
// line per event on its output (PANEL, INFO, WARNING, ERROR, ASK, LIST, FILE, VIEW, BEEP) and
// takes one command per input line: "menu <path>", "exit", "close", "storico <from> <to>
// <file>" (the lot history's CSV), "eventi [filters]" (the events, one EVENT line each, oldest
// first), "ack" (every alarm acknowledged: an ALARM line each), "login <name> <PIN>" and
// "logout" (who is logged in: a USER line when it changes), and the answers "yes",
// "no", "row <n>", "none", "file <path>", "set <Component> <text>", "ok", "cancel", which are
// queued for the questions, list choices, file choices and views of the command they follow. A
// live view also takes "press <Button>", "wait <ms>" (the view stays open that long while the
// loop feeds it) and "show" (its fields, one FIELD line each). Answers that command leaves
// unused are dropped when the next command comes, so that they never answer for another one.
// An entry that needs a user of a higher level than the one logged in prints "ACCESS negato:
// serve il livello <level>"; the login view it opens then takes view lines as any view does.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lotdb/event_store.h"
#include "operator/main_menu.h"
#include "operator/ui_port.h"

namespace ortavel {

struct ConsoleCommand {
    enum class Kind { Menu, Exit, Close, History, Events, Acknowledge, Login, Logout };
    Kind What = Kind::Close;
    MenuItem Item = MenuItem::FineFine;
    // "storico GG/MM/AAAA GG/MM/AAAA FILE": the lots closed from the first day to the last
    // ("YYYY-MM-DD"), written as CSV into the file.
    std::string FirstDay{};
    std::string LastDay{};
    std::string File{};
    // "eventi [dal=GG/MM/AAAA] [al=GG/MM/AAAA] [tipo=KIND] [gravita=info|avviso|allarme]
    // [testo=TEXT]", the text last and to the end of the line.
    EventFilter Events{};
    // "login NOME PIN": the PIN is the last word, the name every word before it (Windows-1252).
    std::string UserName{};
    std::string Pin{};
};

// Far above any real command, but low enough that a line without an end cannot take the
// program's memory.
constexpr std::size_t kMaximumLineLength = 64 * 1024;

// What the program running the console does for it: the timer, the end of the "window" and of
// the program, the input waiting, and the event loop while a view is kept open.
class ConsoleRunner {
public:
    virtual void StartTimer1() = 0;
    virtual void CloseMainWindow() = 0;
    virtual void Terminate() = 0;
    // Reads whatever input is waiting, without blocking, into FeedLine.
    virtual void PullInput() = 0;
    // Keeps the open view open for a while, the event loop (and with it the supervision loop)
    // running meanwhile.
    virtual void KeepViewOpen(std::chrono::milliseconds duration) = 0;

protected:
    ~ConsoleRunner() = default;
};

class HeadlessConsole : public Ui {
public:
    HeadlessConsole(std::ostream& output, std::ostream& diagnostics);
    // The runner exists once the workstation it drives does; before that (and in tests that
    // drive the console by hand) timers, closing and waits are nobody's.
    void SetRunner(ConsoleRunner& runner) { runner_ = &runner; }

    // Input bytes as they arrive, in pieces of any size: each complete line goes to FeedLine.
    // A line longer than kMaximumLineLength is dropped whole, with a message.
    void FeedInput(std::string_view bytes);
    // One line of input, UTF-8, without its line end.
    void FeedLine(std::string_view line);
    // The input has ended: an unfinished last line counts as a line, and the window is closed
    // once what came before has run.
    void FeedEnd();
    // The next command to run from the input, answers met on the way being queued.
    std::optional<ConsoleCommand> NextCommand();
    // The answer to "eventi": "EVENT <YYYY-MM-DD HH:MM:SS> <severity> <kind> <text>" per event,
    // given newest first and printed oldest first, as a log reads.
    void PrintEvents(const std::vector<StoredEvent>& newestFirst);

    void Beep() override;
    void ShowMessage(MessageKind kind, std::string_view text) override;
    // The queued answer, or No without one, whatever the default: a script says what it means.
    bool Ask(MessageKind kind, std::string_view text, DefaultAnswer defaultAnswer) override;
    std::optional<std::size_t> SelectFromList(ListSelection& selection) override;
    bool RunModalView(ModalView& view) override;
    // The path of the next queued "file <path>"; none without one.
    std::optional<std::string> ChooseFileToSave(std::string_view caption, std::string_view folder,
                                                std::string_view filter) override;
    void SetPanel(int index, std::string_view text, PanelAlignment alignment) override;
    void ShowNotice(std::string_view text) override;
    void ShowTransfer(std::string_view text) override;
    void ShowProgress(std::string_view text, int done, int total) override;
    // "DATABASE", "USER" and "ASSIST" lines, for each text that changed.
    void ShowStatusBarTexts(const StatusBarTexts& texts) override;
    // "ALARM <change> <text>"
    void ShowAlarm(std::string_view change, std::string_view text) override;
    // A live view's fields are printed when the script asks for them ("show").
    void ViewChanged(const ModalView&) override {}
    void MainWindowChanged() override {}
    void StartTimer1() override;
    void CloseMainWindow() override;
    void Terminate() override;
    // Commands of a script never wait on the unit: there the waits do not reach the gate.
    void ShowCommandWaiting(bool) override {}

private:
    void PrintLine(std::string_view utf8);
    void QueueLeadingAnswers();
    bool QueueIfAnswer(const std::string& line);
    std::optional<std::string> TakeAnswer(bool (*fits)(std::string_view));
    void DropUnusedAnswers();
    std::optional<ConsoleCommand> ParseCommand(const std::string& line);
    std::optional<ConsoleCommand> ParseHistoryCommand(std::string_view arguments);
    std::optional<ConsoleCommand> ParseEventsCommand(std::string_view arguments);
    std::optional<ConsoleCommand> ParseLoginCommand(std::string_view arguments);
    // A view line other than "ok" and "cancel"; true when it confirmed the view.
    bool RunViewLine(ModalView& view, std::string_view line);
    bool PressButton(ModalView& view, std::string_view button);
    void KeepOpen(std::string_view milliseconds);
    void ShowFields(const ModalView& view);

    std::ostream& output_;
    std::ostream& diagnostics_;
    ConsoleRunner* runner_ = nullptr;
    // The line being received, and whether it has grown too long and is being skipped.
    std::string partialLine_;
    bool skippingLine_ = false;
    std::deque<std::string> input_;
    bool inputEnded_ = false;
    bool closeSent_ = false;
    // The answers queued since the last command, valid and in the order they came.
    std::deque<std::string> answers_;
    // The panels start empty, as the window's do; only changes are printed.
    std::array<std::string, kStatusPanelCount> panels_;
    // The status bar's texts as the lines last said them.
    StatusBarTexts statusBar_;
};

}  // namespace ortavel
