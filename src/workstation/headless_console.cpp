/*
 * Acts as the operator interface for a program with no windows, over two text streams. `FeedInput`
 * and `FeedEnd` cut the incoming bytes into trimmed lines in `input_`. `NextCommand` takes lines
 * in order: answer-shaped ones are queued in `answers_`, and the first line that parses as a
 * command is returned. While a command runs, each question, list, file choice or view first pulls
 * the answers that directly follow it, then takes the first queued answer of its own shape. Every
 * output line goes through `PrintLine` in UTF-8, converted from the Windows-1252 the rest of the
 * program uses.
 */
#include "workstation/headless_console.h"

#include <algorithm>
#include <sstream>

#include "access/login_view_model.h"
#include "base/numbers.h"
#include "base/text.h"
#include "operator/entry_gate.h"
#include "platform/local_time.h"

namespace ortavel {
namespace {

std::string_view KindWord(MessageKind kind)
{
    // Information and Confirmation both fall through to "INFO".
    switch (kind) {
        case MessageKind::Error:
            return "ERROR";
        case MessageKind::Warning:
            return "WARNING";
        case MessageKind::Information:
        case MessageKind::Confirmation:
            break;
    }
    return "INFO";
}

std::string_view WithoutLineEnd(std::string_view line)
{
    // Any run of trailing CR and LF is removed, so "ack\r\n" and "ack\r\r" both arrive as "ack".
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

bool IsQuestionAnswer(std::string_view line)
{
    return line == "yes" || line == "no";
}

bool IsListAnswer(std::string_view line)
{
    // Only the shape is checked here; the row number is checked when the answer is queued.
    return line == "none" || line.starts_with("row ");
}

bool IsFileAnswer(std::string_view line)
{
    return line.starts_with("file ");
}

bool IsViewLine(std::string_view line)
{
    // "set", "press" and "wait" count only with their blank. A bare "press" is not a view line and
    // is later reported as an unknown command.
    return line == "ok" || line == "cancel" || line == "show" || line.starts_with("set ") ||
           line.starts_with("press ") || line.starts_with("wait ");
}

// The longest "wait" a script may ask for: a minute keeps a typing slip from hanging a run.
constexpr int kLongestWait = 60'000;

// The start of a line that is too long, enough for the operator to tell which one it was.
constexpr std::size_t kShownLineStart = 40;

// A field of several lines (the colour unit's firmware, a memo) prints as one line, each
// break shown as " | ", so that a script reads one FIELD per line.
std::string OnOneLine(std::string_view text)
{
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') {
            // "\r\n" counts as one break, so "a\r\nb" gives "a | b". Two breaks in a row, as in
            // "a\n\nb", give "a |  | b".
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
                ++at;
            }
            line += " | ";
        } else {
            line += text[at];
        }
    }
    return line;
}

// "dd/mm/yyyy" as the lot database sorts days.
std::optional<std::string> SortableDay(std::string_view text)
{
    const std::optional<LocalDateTime> day = ParseShortDate(text);
    if (!day) {
        return std::nullopt;
    }
    // The first ten characters of the sortable form are taken as the day.
    return SortableDateTime(*day).substr(0, 10);
}

}  // namespace

HeadlessConsole::HeadlessConsole(std::ostream& output, std::ostream& diagnostics)
    : output_(output), diagnostics_(diagnostics)
{
}

// Each byte is looked at once: a line that comes in many pieces is searched for its end only
// in the new piece, and an over-long one is not kept while the rest of it goes by.
void HeadlessConsole::FeedInput(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // The length is checked before appending. With the 64 KiB limit, a 65000-byte partial line
        // plus a 600-byte piece is dropped right away, and the rest of it is ignored until its
        // newline.
        if (!skippingLine_ && partialLine_.size() + piece.size() > kMaximumLineLength) {
            // Up to 40 bytes from each side are joined and then cut to 40. The partial line fills
            // the shown start first, and the piece tops it up.
            const std::string start = partialLine_.substr(0, kShownLineStart) +
                                      std::string(piece.substr(0, kShownLineStart));
            diagnostics_ << "comando oltre " << kMaximumLineLength
                         << " byte, scartato: " << start.substr(0, kShownLineStart) << "..."
                         << std::endl;
            partialLine_.clear();
            skippingLine_ = true;
        } else if (!skippingLine_) {
            partialLine_.append(piece);
        }
        if (end == std::string_view::npos) {
            return;
        }
        // The newline ends a skipped line without feeding it, and clears the skip so the next line
        // is read normally.
        if (!skippingLine_) {
            FeedLine(partialLine_);
        }
        partialLine_.clear();
        skippingLine_ = false;
        bytes.remove_prefix(end + 1);
    }
}

void HeadlessConsole::FeedLine(std::string_view line)
{
    // Empty lines are kept here; `NextCommand` and `QueueLeadingAnswers` pass over them.
    input_.emplace_back(Trim(WithoutLineEnd(line)));
}

void HeadlessConsole::FeedEnd()
{
    // An unfinished line that was being skipped is dropped, not fed.
    if (!partialLine_.empty() && !skippingLine_) {
        FeedLine(partialLine_);
    }
    partialLine_.clear();
    skippingLine_ = false;
    inputEnded_ = true;
}

std::optional<ConsoleCommand> HeadlessConsole::NextCommand()
{
    while (!input_.empty()) {
        const std::string line = std::move(input_.front());
        input_.pop_front();
        // Answer lines never become commands. They wait in `answers_` for whatever asks next.
        if (line.empty() || QueueIfAnswer(line)) {
            continue;
        }
        // A line that fails to parse has already been reported and is skipped; the loop goes on to
        // the next line.
        if (auto command = ParseCommand(line)) {
            DropUnusedAnswers();
            return command;
        }
    }
    // Once input has ended and the queue is empty, exactly one Close is returned. After that the
    // result is always empty.
    if (inputEnded_ && !closeSent_) {
        closeSent_ = true;
        DropUnusedAnswers();
        return ConsoleCommand{ConsoleCommand::Kind::Close};
    }
    return std::nullopt;
}

bool HeadlessConsole::QueueIfAnswer(const std::string& line)
{
    if (!IsQuestionAnswer(line) && !IsListAnswer(line) && !IsViewLine(line) &&
        !IsFileAnswer(line)) {
        return false;
    }
    // A bad row such as "row 0" or "row x" is reported and dropped. It still counts as an answer
    // line, so it is never parsed as a command.
    if (line.starts_with("row ")) {
        const auto row = TryStrToInt(line.substr(4));
        if (!row || *row < 1) {
            diagnostics_ << "riga non valida: " << line << std::endl;
            return true;
        }
    }
    answers_.push_back(line);
    return true;
}

std::optional<std::string> HeadlessConsole::TakeAnswer(bool (*fits)(std::string_view))
{
    // The first queued answer that fits is taken, and others are left in place. With "yes" and
    // "row 2" queued, a list takes "row 2" and "yes" waits for the next question.
    const auto found = std::find_if(answers_.begin(), answers_.end(),
                                    [fits](const std::string& answer) { return fits(answer); });
    if (found == answers_.end()) {
        return std::nullopt;
    }
    std::string answer = std::move(*found);
    answers_.erase(found);
    return answer;
}

// A command takes only the answers written after it: what the previous one left unused was
// meant for a question it never asked, and would give the wrong answer to the next one.
void HeadlessConsole::DropUnusedAnswers()
{
    if (answers_.empty()) {
        return;
    }
    diagnostics_ << "risposte non usate, scartate:";
    const char* separator = " ";
    for (const std::string& answer : answers_) {
        diagnostics_ << separator << answer;
        separator = ", ";
    }
    diagnostics_ << std::endl;
    answers_.clear();
}

std::optional<ConsoleCommand> HeadlessConsole::ParseCommand(const std::string& line)
{
    if (line == "exit") {
        return ConsoleCommand{ConsoleCommand::Kind::Exit};
    }
    if (line == "close") {
        return ConsoleCommand{ConsoleCommand::Kind::Close};
    }
    if (line == "ack") {
        return ConsoleCommand{ConsoleCommand::Kind::Acknowledge};
    }
    if (line == "logout") {
        return ConsoleCommand{ConsoleCommand::Kind::Logout};
    }
    if (line == "login" || line.starts_with("login ")) {
        // A bare "login" leaves empty arguments, which `ParseLoginCommand` answers with its usage
        // line.
        return ParseLoginCommand(std::string_view(line).substr(5));
    }
    if (line.starts_with("menu ")) {
        // The path is trimmed and converted to Windows-1252 before the lookup; the diagnostic
        // shows it as typed.
        const std::string path = Utf8ToCp1252(Trim(line.substr(5)));
        if (const auto item = FindMenuItem(path)) {
            return ConsoleCommand{ConsoleCommand::Kind::Menu, *item};
        }
        diagnostics_ << "voce di menu inesistente: " << line.substr(5) << std::endl;
        return std::nullopt;
    }
    // "storico" needs its blank: on its own it is an unknown command.
    if (line.starts_with("storico ")) {
        return ParseHistoryCommand(line.substr(8));
    }
    if (line == "eventi" || line.starts_with("eventi ")) {
        // A bare "eventi" gives a filter with nothing set.
        return ParseEventsCommand(std::string_view(line).substr(6));
    }
    diagnostics_ << "comando sconosciuto: " << line << std::endl;
    return std::nullopt;
}

// Two days as the operator writes them, then the file, which may hold blanks.
std::optional<ConsoleCommand> HeadlessConsole::ParseHistoryCommand(std::string_view arguments)
{
    std::istringstream words{std::string(arguments)};
    std::string first;
    std::string last;
    words >> first >> last;
    std::string file;
    // After the two days, the rest of the line is taken whole, so a file "report di marzo.csv"
    // keeps its blanks.
    std::getline(words >> std::ws, file);
    const std::optional<std::string> firstDay = SortableDay(first);
    const std::optional<std::string> lastDay = SortableDay(last);
    if (!firstDay || !lastDay || file.empty()) {
        diagnostics_ << "uso: storico GG/MM/AAAA GG/MM/AAAA FILE" << std::endl;
        return std::nullopt;
    }
    ConsoleCommand command{ConsoleCommand::Kind::History};
    command.FirstDay = *firstDay;
    command.LastDay = *lastDay;
    command.File = Trim(file);
    return command;
}

// Words "key=value" in any order; "testo=" takes the rest of the line, blanks and all.
std::optional<ConsoleCommand> HeadlessConsole::ParseEventsCommand(std::string_view arguments)
{
    ConsoleCommand command{ConsoleCommand::Kind::Events};
    EventFilter& filter = command.Events;
    std::string rest = Trim(arguments);
    while (!rest.empty()) {
        // "testo=" must start the remaining text, and it ends the parsing. In "tipo=X testo=a b",
        // the text is "a b".
        if (rest.starts_with("testo=")) {
            filter.Text = rest.substr(6);
            break;
        }
        const std::size_t blank = rest.find(' ');
        const std::string word = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : Trim(rest.substr(blank));
        const std::size_t equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value =
            equals == std::string::npos ? std::string() : word.substr(equals + 1);
        // A word without '=' is invalid whatever its key.
        bool valid = equals != std::string::npos;
        if (key == "dal" || key == "al") {
            const std::optional<std::string> day = SortableDay(value);
            valid = valid && day.has_value();
            (key == "dal" ? filter.FirstDay : filter.LastDay) = day.value_or("");
        } else if (key == "tipo") {
            // When a key repeats, the later word wins.
            filter.Kind = EventKindFromText(value);
            valid = valid && filter.Kind.has_value();
        } else if (key == "gravita") {
            valid = false;
            // The value must match the text of one of the three severities exactly.
            for (const EventSeverity severity :
                 {EventSeverity::Info, EventSeverity::Warning, EventSeverity::Alarm}) {
                if (value == EventSeverityText(severity)) {
                    filter.MinimumSeverity = severity;
                    valid = true;
                }
            }
        } else {
            valid = false;
        }
        // The first bad word rejects the whole command, with the usage line.
        if (!valid) {
            diagnostics_ << "uso: eventi [dal=GG/MM/AAAA] [al=GG/MM/AAAA] [tipo=TIPO] "
                            "[gravita=info|avviso|allarme] [testo=TESTO]"
                         << std::endl;
            return std::nullopt;
        }
    }
    return command;
}

// A name may hold blanks; a PIN never does.
std::optional<ConsoleCommand> HeadlessConsole::ParseLoginCommand(std::string_view arguments)
{
    const std::string words = Trim(arguments);
    // The last blank splits the words: "login Capo turno 1234" gives the name "Capo turno" and the
    // PIN "1234".
    const std::size_t blank = words.rfind(' ');
    if (blank == std::string::npos) {
        diagnostics_ << "uso: login NOME PIN" << std::endl;
        return std::nullopt;
    }
    ConsoleCommand command{ConsoleCommand::Kind::Login};
    command.UserName = Utf8ToCp1252(Trim(std::string_view(words).substr(0, blank)));
    // The PIN stays as typed, unlike the name, which is converted.
    command.Pin = words.substr(blank + 1);
    return command;
}

void HeadlessConsole::PrintEvents(const std::vector<StoredEvent>& newestFirst)
{
    // Walked backwards, so the newest-first list prints oldest first.
    for (auto event = newestFirst.rbegin(); event != newestFirst.rend(); ++event) {
        std::string text = event->Text;
        // One line per event, whatever its text holds.
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        PrintLine("EVENT " + event->At + " " + std::string(EventSeverityText(event->Severity)) +
                  " " + std::string(EventKindText(event->Kind)) + " " + text);
    }
}

void HeadlessConsole::QueueLeadingAnswers()
{
    // Only input already waiting is read; nothing blocks here.
    if (runner_ != nullptr) {
        runner_->PullInput();
    }
    // Only the answers that come before the next command belong to this operation; the rest
    // wait for the commands they follow.
    while (!input_.empty() && (input_.front().empty() || QueueIfAnswer(input_.front()))) {
        input_.pop_front();
    }
}

void HeadlessConsole::Beep()
{
    PrintLine("BEEP");
}

void HeadlessConsole::ShowMessage(MessageKind kind, std::string_view text)
{
    PrintLine(std::string(KindWord(kind)) + " " + Cp1252ToUtf8(text));
}

bool HeadlessConsole::Ask(MessageKind, std::string_view text, DefaultAnswer)
{
    QueueLeadingAnswers();
    // Without a queued answer the comparison fails, so the answer is No.
    const bool answer = TakeAnswer(IsQuestionAnswer) == "yes";
    PrintLine("ASK " + Cp1252ToUtf8(text) + (answer ? " -> SI" : " -> NO"));
    return answer;
}

std::optional<std::size_t> HeadlessConsole::SelectFromList(ListSelection& selection)
{
    QueueLeadingAnswers();
    // 0 stands for no choice: no answer queued, "none", or a row beyond the list.
    std::size_t row = 0;
    if (const auto answer = TakeAnswer(IsListAnswer); answer && *answer != "none") {
        // Rows were checked to be at least 1 when queued; the `value_or` covers only a number that
        // no longer parses.
        row = static_cast<std::size_t>(TryStrToInt(answer->substr(4)).value_or(0));
    }
    // A row beyond the list is consumed and counts as no choice: with 3 rows, "row 5" prints NONE.
    if (row > selection.Rows.size()) {
        row = 0;
    }
    PrintLine("LIST " + Cp1252ToUtf8(selection.Caption) + " -> " +
              (row > 0 ? std::to_string(row) : std::string("NONE")));
    if (row == 0) {
        return std::nullopt;
    }
    // Rows are 1-based in the script and 0-based for the caller.
    return row - 1;
}

bool HeadlessConsole::RunModalView(ModalView& view)
{
    // A script logs in with "login" beforehand; the refusal says which level was missing.
    if (const auto* login = dynamic_cast<const LoginViewModel*>(&view); login && login->Needed()) {
        // This line comes before the login view's own VIEW line.
        PrintLine("ACCESS negato: serve il livello " +
                  std::string(UserLevelText(*login->Needed())));
    }
    PrintLine("VIEW " + Cp1252ToUtf8(view.Caption()));
    QueueLeadingAnswers();
    // Queued view lines are run in order until "ok", "cancel", a confirming line or the end of the
    // queue.
    while (const auto answer = TakeAnswer(IsViewLine)) {
        if (*answer == "ok" || *answer == "cancel") {
            return *answer == "ok";
        }
        // A line that fails shows its error and the view stays open for the next one, as a
        // button's error does in the window.
        bool confirmed = false;
        EntryGate::Guard(*this, [&] { confirmed = RunViewLine(view, *answer); });
        if (confirmed) {
            return true;
        }
    }
    // Nothing more queued: the view closes as cancelled.
    return false;
}

std::optional<std::string> HeadlessConsole::ChooseFileToSave(std::string_view caption,
                                                             std::string_view, std::string_view)
{
    QueueLeadingAnswers();
    std::optional<std::string> path;
    if (const auto answer = TakeAnswer(IsFileAnswer)) {
        // Everything after "file " is the path.
        path = Utf8ToCp1252(std::string_view(*answer).substr(5));
    }
    PrintLine("FILE " + Cp1252ToUtf8(caption) + " -> " + (path ? Cp1252ToUtf8(*path) : "NONE"));
    return path;
}

bool HeadlessConsole::RunViewLine(ModalView& view, std::string_view line)
{
    if (line == "show") {
        ShowFields(view);
        return false;
    }
    // "<word> <argument>": the argument is everything after the word's blank, blanks kept.
    const auto blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    // Only "set", "press" and "wait" lines get here, and each holds a blank, so `blank + 1` stays
    // within the line.
    const std::string_view argument = line.substr(blank + 1);
    if (word == "press") {
        return PressButton(view, argument);
    }
    if (word == "wait") {
        KeepOpen(argument);
        return false;
    }
    // "set <Component> <text>".
    const auto space = argument.find(' ');
    const std::string_view component = argument.substr(0, space);
    const std::string text =
        space == std::string_view::npos ? std::string() : Utf8ToCp1252(argument.substr(space + 1));
    // An unknown component is reported, and the view stays open.
    if (!view.Type(component, text)) {
        diagnostics_ << "componente inesistente in " << Cp1252ToUtf8(view.Caption()) << ": "
                     << component << std::endl;
    }
    return false;
}

bool HeadlessConsole::PressButton(ModalView& view, std::string_view button)
{
    auto* live = dynamic_cast<LiveView*>(&view);
    // A view that is not live has no buttons to press.
    const PressOutcome outcome = live ? live->Press(button) : PressOutcome::NoSuchButton;
    if (outcome == PressOutcome::NoSuchButton) {
        diagnostics_ << "pulsante inesistente in " << Cp1252ToUtf8(view.Caption()) << ": " << button
                     << std::endl;
    }
    // Only a confirming press closes the view; any other outcome leaves it open for the next line.
    return outcome == PressOutcome::Confirms;
}

void HeadlessConsole::KeepOpen(std::string_view milliseconds)
{
    const auto duration = TryStrToInt(milliseconds);
    // Accepted range is 0 to 60000 ms, both ends included.
    if (!duration || *duration < 0 || *duration > kLongestWait) {
        diagnostics_ << "attesa non valida (0.." << kLongestWait << " ms): " << milliseconds
                     << std::endl;
        return;
    }
    if (runner_ != nullptr) {
        // Without a runner, a valid wait does nothing.
        runner_->KeepViewOpen(std::chrono::milliseconds(*duration));
    }
}

void HeadlessConsole::ShowFields(const ModalView& view)
{
    const auto* live = dynamic_cast<const LiveView*>(&view);
    if (live == nullptr) {
        diagnostics_ << "la vista " << Cp1252ToUtf8(view.Caption()) << " non mostra campi"
                     << std::endl;
        return;
    }
    for (const ViewField& field : live->Fields()) {
        PrintLine("FIELD " + field.Component + " " + Cp1252ToUtf8(OnOneLine(field.Text)));
    }
}

void HeadlessConsole::SetPanel(int index, std::string_view text, PanelAlignment)
{
    // Out-of-range panels are ignored without a message.
    if (index < 0 || index >= kStatusPanelCount) {
        return;
    }
    auto& shown = panels_[static_cast<std::size_t>(index)];
    // Repeating the same text prints nothing.
    if (shown == text) {
        return;
    }
    shown = std::string(text);
    PrintLine("PANEL " + std::to_string(index) + " " + Cp1252ToUtf8(text));
}

void HeadlessConsole::ShowNotice(std::string_view text)
{
    PrintLine("NOTICE " + Cp1252ToUtf8(text));
}

void HeadlessConsole::ShowTransfer(std::string_view text)
{
    // An empty text marks the end of the transfer.
    PrintLine(text.empty() ? std::string("TRANSFER END") : "TRANSFER " + Cp1252ToUtf8(text));
}

// A line per tenth of the way, so that a long import neither floods the console nor says nothing.
void HeadlessConsole::ShowProgress(std::string_view text, int done, int total)
{
    if (total == 0) {
        PrintLine("PROGRESS END");
    } else if (done == 0 || done == total || done * 10 / total != (done - 1) * 10 / total) {
        PrintLine("PROGRESS " + Cp1252ToUtf8(text) + " " + std::to_string(done) + "/" +
                  std::to_string(total));
    }
}

void HeadlessConsole::ShowStatusBarTexts(const StatusBarTexts& texts)
{
    // Only the texts that differ from the ones last printed are printed.
    for (const StatusBarText which : ChangedStatusBarTexts(statusBar_, texts)) {
        const std::string& text = TextOf(texts, which);
        switch (which) {
            case StatusBarText::Database:
                // An empty database text is printed as "DATABASE OK".
                PrintLine(text.empty() ? std::string("DATABASE OK")
                                       : "DATABASE " + Cp1252ToUtf8(text));
                break;
            case StatusBarText::User:
                PrintLine(text.empty() ? std::string("USER -") : "USER " + Cp1252ToUtf8(text));
                break;
            case StatusBarText::RemoteAssistance:
                PrintLine(text.empty() ? std::string("ASSIST OFF")
                                       : "ASSIST " + Cp1252ToUtf8(text));
                break;
        }
    }
    // Stored after printing, so the next call compares against what was just shown.
    statusBar_ = texts;
}

void HeadlessConsole::ShowAlarm(std::string_view change, std::string_view text)
{
    PrintLine("ALARM " + std::string(change) + " " + Cp1252ToUtf8(text));
}

void HeadlessConsole::StartTimer1()
{
    if (runner_ != nullptr) {
        runner_->StartTimer1();
    }
}

void HeadlessConsole::CloseMainWindow()
{
    if (runner_ != nullptr) {
        runner_->CloseMainWindow();
    }
}

void HeadlessConsole::Terminate()
{
    if (runner_ != nullptr) {
        runner_->Terminate();
    }
}

void HeadlessConsole::PrintLine(std::string_view utf8)
{
    // `std::endl` flushes, so a reader of the output gets each line as soon as it is printed.
    output_ << utf8 << std::endl;
}

}  // namespace ortavel
