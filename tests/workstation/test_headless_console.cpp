/*
 * Drives the headless console from both sides. Text lines fed into it become queued commands and
 * answers, and the UI calls it receives (panels, messages, questions, lists, file choices, modal
 * and live views) come out as text lines on the output stream, with refusals written to the
 * diagnostics stream. Answers queued behind a command wait until that command is taken, and
 * answers a command leaves unused are dropped at the next one. RecordingRunner stands in for the
 * loop: it records the waits asked of it and supplies input when the console pulls it.
 */
#include "workstation/headless_console.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "access/access_control.h"
#include "access/login_view_model.h"
#include "base/text.h"
#include "support/recording_events.h"

namespace ortavel {
namespace {

using namespace literals;

class HeadlessConsoleTest : public ::testing::Test {
protected:
    std::ostringstream output;
    std::ostringstream diagnostics;
    HeadlessConsole console{output, diagnostics};

    void Feed(std::initializer_list<std::string_view> lines)
    {
        for (const auto line : lines) {
            console.FeedLine(line);
        }
    }
};

TEST_F(HeadlessConsoleTest, PrintsEventsAsUtf8Lines)
{
    // A panel line is printed only when its text differs from the last one for that panel, which
    // starts out empty. So the repeated "off" and the first empty panel 2 print nothing, while the
    // later empty text does.
    console.SetPanel(3, "off", PanelAlignment::Right);
    console.SetPanel(3, "off", PanelAlignment::Right);
    console.SetPanel(2, "", PanelAlignment::Right);
    console.SetPanel(2, "set Encoder orario", PanelAlignment::Right);
    console.SetPanel(2, "", PanelAlignment::Right);
    console.ShowMessage(MessageKind::Information, "Bolla temporanea non presente!");
    console.ShowMessage(MessageKind::Error, "La centralina è spenta"_cp);
    console.ShowMessage(MessageKind::Warning, "attenzione");
    console.Beep();
    EXPECT_EQ(output.str(),
              "PANEL 3 off\n"
              "PANEL 2 set Encoder orario\n"
              "PANEL 2 \n"
              "INFO Bolla temporanea non presente!\n"
              "ERROR La centralina è spenta\n"
              "WARNING attenzione\n"
              "BEEP\n");
}

TEST_F(HeadlessConsoleTest, QuestionsTakeQueuedAnswersElseNo)
{
    Feed({"yes", "no"});
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Prima? ", DefaultAnswer::Yes));
    EXPECT_FALSE(console.Ask(MessageKind::Information, "Seconda? ", DefaultAnswer::Yes));
    // With nothing queued the answer is NO, whatever the default says.
    EXPECT_FALSE(console.Ask(MessageKind::Information, "Terza? ", DefaultAnswer::Yes));
    EXPECT_EQ(output.str(), "ASK Prima?  -> SI\nASK Seconda?  -> NO\nASK Terza?  -> NO\n");
}

TEST_F(HeadlessConsoleTest, AnswersAfterACommandWaitForThatCommand)
{
    Feed({"menu Fine/Fine", "yes"});
    // A question raised before the menu command runs must not take the answer queued
    // behind it.
    EXPECT_FALSE(console.Ask(MessageKind::Information, "Prima? ", DefaultAnswer::Yes));
    const auto command = console.NextCommand();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->What, ConsoleCommand::Kind::Menu);
    EXPECT_EQ(command->Item, MenuItem::FineFine);
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Dopo? ", DefaultAnswer::Yes));
}

TEST_F(HeadlessConsoleTest, ListChoicesTakeRowsOrNone)
{
    // Only three answers get queued, because "row x" is refused when fed and noted in the
    // diagnostics. "row 2" is counted from one, so it becomes index 1.
    Feed({"row 2", "none", "row x", "row 9"});
    ListSelection selection{.Caption = " Copia Programma ", .Rows = {"uno", "due", "tre"}};
    EXPECT_EQ(console.SelectFromList(selection), 1u);
    EXPECT_EQ(console.SelectFromList(selection), std::nullopt);
    EXPECT_EQ(console.SelectFromList(selection), std::nullopt);  // beyond the rows
    EXPECT_EQ(console.SelectFromList(selection), std::nullopt);  // nothing queued
    EXPECT_EQ(output.str(),
              "LIST  Copia Programma  -> 2\n"
              "LIST  Copia Programma  -> NONE\n"
              "LIST  Copia Programma  -> NONE\n"
              "LIST  Copia Programma  -> NONE\n");
    EXPECT_NE(diagnostics.str().find("row x"), std::string::npos);
}

TEST_F(HeadlessConsoleTest, FileChoicesTakeQueuedPathsElseNone)
{
    // The path is taken whole, blank and accented letter included, and printed back as UTF-8.
    Feed({"file dati colore/mele è.txt"});
    EXPECT_EQ(console.ChooseFileToSave("Salva su File", "/tmp", "Testo (*.txt)"),
              "dati colore/mele è.txt"_cp);
    EXPECT_EQ(console.ChooseFileToSave("Salva su File", "/tmp", "Testo (*.txt)"), std::nullopt);
    EXPECT_EQ(output.str(),
              "FILE Salva su File -> dati colore/mele è.txt\n"
              "FILE Salva su File -> NONE\n");
}

// A view that records what is typed into it.
class RecordingView : public ModalView {
public:
    std::vector<std::string> Typed;
    std::string Caption() const override { return "Nuovo programma"; }
    bool Type(std::string_view component, std::string_view text) override
    {
        // Refusing this one component lets the test check that a refused field is reported rather
        // than recorded.
        if (component == "Nessuno") {
            return false;
        }
        Typed.push_back(std::string(component) + "=" + std::string(text));
        return true;
    }
};

TEST_F(HeadlessConsoleTest, ViewsTakeQueuedFieldsThenOkOrCancel)
{
    // "set NomeCal1" with no text types an empty value. "ok" ends the first view with true. The
    // second view takes the next set and is then cancelled.
    Feed({"set NomeProgramma Pesche gialle", "set PesoCalMax3 120", "set Nessuno 1", "set NomeCal1",
          "ok", "set NomeCal2 x", "cancel"});
    RecordingView first;
    EXPECT_TRUE(console.RunModalView(first));
    EXPECT_EQ(first.Typed, (std::vector<std::string>{"NomeProgramma=Pesche gialle",
                                                     "PesoCalMax3=120", "NomeCal1="}));
    RecordingView second;
    EXPECT_FALSE(console.RunModalView(second));
    RecordingView third;
    EXPECT_FALSE(console.RunModalView(third));  // nothing queued: closed as cancelled
    EXPECT_EQ(output.str(), "VIEW Nuovo programma\nVIEW Nuovo programma\nVIEW Nuovo programma\n");
    EXPECT_NE(diagnostics.str().find("Nessuno"), std::string::npos);
}

// A live view with one field, a button that counts and one that saves.
struct CountingView : LiveView {
    int Presses = 0;
    std::string Caption() const override { return "Test Encoder"; }
    bool Type(std::string_view, std::string_view) override { return false; }
    PressOutcome Press(std::string_view button) override
    {
        // Salva confirms, which closes the view as accepted without needing "ok".
        if (button == "Salva") {
            return PressOutcome::Confirms;
        }
        if (button != "Inizio") {
            return PressOutcome::NoSuchButton;
        }
        ++Presses;
        return PressOutcome::Done;
    }
    std::vector<ViewField> Fields() const override
    {
        // The " ò" passes through the _cp literal and reaches the output as the two UTF-8 bytes
        // \xc3\xb2.
        return {{"NGiro", std::to_string(Presses) + " ò"_cp}};
    }
};

// The console's runner: the waits asked of it, and the input it finds waiting.
class RecordingRunner : public ConsoleRunner {
public:
    void StartTimer1() override {}
    void CloseMainWindow() override {}
    void Terminate() override {}
    void PullInput() override
    {
        // Whatever the test puts in Waiting runs when the console asks the runner for waiting
        // input.
        if (Waiting) {
            Waiting();
        }
    }
    void KeepViewOpen(std::chrono::milliseconds duration) override
    {
        Waits.push_back(static_cast<int>(duration.count()));
    }

    std::vector<int> Waits;
    std::function<void()> Waiting;
};

TEST_F(HeadlessConsoleTest, LiveViewsArePressedKeptOpenAndShownInTheOrderQueued)
{
    RecordingRunner runner;
    std::vector<int>& waits = runner.Waits;
    console.SetRunner(runner);
    // Only "wait 250" reaches the runner. "wait 70000" and "wait x" are refused, and so is "press
    // Nulla". Each "show" prints the fields as they stand, so the counts read 1 and then 2.
    Feed({"press Inizio", "wait 250", "show", "press Inizio", "press Nulla", "wait 70000", "wait x",
          "show", "press Salva", "show"});
    CountingView view;
    EXPECT_TRUE(console.RunModalView(view));
    EXPECT_EQ(view.Presses, 2);
    EXPECT_EQ(waits, (std::vector<int>{250}));
    EXPECT_EQ(output.str(), "VIEW Test Encoder\nFIELD NGiro 1 \xc3\xb2\nFIELD NGiro 2 \xc3\xb2\n");
    EXPECT_NE(diagnostics.str().find("Nulla"), std::string::npos);
    EXPECT_NE(diagnostics.str().find("70000"), std::string::npos);

    // A field of several lines is one FIELD line, whatever its line breaks.
    struct FirmwareView : CountingView {
        std::vector<ViewField> Fields() const override
        {
            // The text mixes "\r\n", "\n" and a lone "\r". Each break becomes " | ", and the
            // trailing one gives a trailing " | ".
            return {{"FirmColor", "Colore 4L\r\nv2.1\nsn 7\r"}};
        }
    };
    FirmwareView firmware;
    output.str("");
    Feed({"show"});
    console.RunModalView(firmware);
    EXPECT_TRUE(
        output.str().starts_with("VIEW Test Encoder\nFIELD FirmColor Colore 4L | v2.1 | sn 7 | \n"))
        << output.str();
    EXPECT_EQ(output.str().find('\r'), std::string::npos);

    // A view that is not live has no buttons and no fields to show.
    Feed({"press Inizio", "show", "ok"});
    RecordingView plain;
    EXPECT_TRUE(console.RunModalView(plain));
    EXPECT_NE(diagnostics.str().find("pulsante inesistente in Nuovo programma: Inizio"),
              std::string::npos);
}

// A line that throws shows its error as the window's error box does, and the view stays open
// for the lines after it.
TEST_F(HeadlessConsoleTest, AViewLineThatFailsShowsItsErrorAndTheViewGoesOn)
{
    struct FailingView : CountingView {
        bool Type(std::string_view, std::string_view text) override
        {
            // The exception's text is printed as an ERROR line, and the next queued line still
            // reaches the view.
            throw std::runtime_error("'" + std::string(text) + "' is not a valid integer value");
        }
        PressOutcome Press(std::string_view button) override
        {
            if (button == "Stampa") {
                throw std::runtime_error("Stampante non disponibile");
            }
            return CountingView::Press(button);
        }
    };
    Feed({"set PesoCamp abc", "press Stampa", "press Inizio", "show", "cancel"});
    FailingView view;
    EXPECT_FALSE(console.RunModalView(view));
    EXPECT_EQ(output.str(),
              "VIEW Test Encoder\nERROR 'abc' is not a valid integer value\n"
              "ERROR Stampante non disponibile\nFIELD NGiro 1 \xc3\xb2\n");
}

// A refused command asks nothing: the answers written for it must not answer for the next one
// (here they would have deleted program 3).
TEST_F(HeadlessConsoleTest, AnswersACommandLeavesUnusedAreDroppedAtTheNextCommand)
{
    // "yes" answers the copy question. "row 3" and "ok" are left over and are dropped when the
    // Cancella command is taken, so the list and the view after it find nothing and close as
    // cancelled.
    Feed({"menu Programmi/Copia", "yes", "row 3", "ok", "menu Programmi/Cancella"});
    ASSERT_TRUE(console.NextCommand());
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Copiare? ", DefaultAnswer::Yes));
    const auto next = console.NextCommand();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Item, MenuItem::ProgrammiCancella);
    EXPECT_EQ(diagnostics.str(), "risposte non usate, scartate: row 3, ok\n");

    ListSelection selection{.Caption = " Cancella Programma ", .Rows = {"uno", "due", "tre"}};
    EXPECT_EQ(console.SelectFromList(selection), std::nullopt);
    RecordingView view;
    EXPECT_FALSE(console.RunModalView(view));

    Feed({"no", "close"});
    // "no" is left over and dropped when "close" is taken. The end of input then adds a second
    // Close, and after that nothing remains.
    console.FeedEnd();
    EXPECT_EQ(console.NextCommand()->What, ConsoleCommand::Kind::Close);
    EXPECT_EQ(console.NextCommand()->What, ConsoleCommand::Kind::Close);
    EXPECT_FALSE(console.NextCommand());
    EXPECT_EQ(diagnostics.str(),
              "risposte non usate, scartate: row 3, ok\nrisposte non usate, scartate: no\n");
}

TEST_F(HeadlessConsoleTest, CommandsInOrderThenCloseAtTheEndOfInput)
{
    // The empty line is skipped. The "&" marks in the menu path are accepted. "bogus" and the
    // unknown menu are refused with diagnostics. The end of input adds a final Close.
    Feed({"", "menu &Bolle/&Stampa", "bogus", "menu Nulla/Niente", "exit", "close"});
    console.FeedEnd();
    std::vector<ConsoleCommand::Kind> kinds;
    while (const auto command = console.NextCommand()) {
        kinds.push_back(command->What);
    }
    EXPECT_EQ(kinds, (std::vector{ConsoleCommand::Kind::Menu, ConsoleCommand::Kind::Exit,
                                  ConsoleCommand::Kind::Close, ConsoleCommand::Kind::Close}));
    EXPECT_NE(diagnostics.str().find("bogus"), std::string::npos);
    EXPECT_NE(diagnostics.str().find("Nulla/Niente"), std::string::npos);
}

// Input comes in pieces of any size; a line without an end is cut off at the cap instead of
// being kept (and searched again) as it grows.
TEST_F(HeadlessConsoleTest, InputPiecesMakeLinesAndAnOverLongLineIsDropped)
{
    console.FeedInput("ex");
    // Pieces join across calls: "ex" and "it\r\n" make "exit".
    console.FeedInput("it\r\nmenu Fi");
    const std::string blanks(4096, ' ');
    // Blanks are fed in 4096-byte pieces until more than four times kMaximumLineLength has gone in
    // after "menu Fi", so the line is cut off at the cap while it is still open.
    for (std::size_t fed = 0; fed <= 4 * kMaximumLineLength; fed += blanks.size()) {
        console.FeedInput(blanks);
    }
    // The "\n" here only ends the cut-off line. Its rest is thrown away, which is why no Menu
    // command appears, and "clo" plus "se" make "close".
    console.FeedInput("ne/Fine\nclo");
    console.FeedInput("se");
    console.FeedEnd();

    std::vector<ConsoleCommand::Kind> kinds;
    while (const auto command = console.NextCommand()) {
        kinds.push_back(command->What);
    }
    EXPECT_EQ(kinds, (std::vector{ConsoleCommand::Kind::Exit, ConsoleCommand::Kind::Close,
                                  ConsoleCommand::Kind::Close}));
    EXPECT_EQ(diagnostics.str(),
              "comando oltre 65536 byte, scartato: menu Fi" + std::string(33, ' ') + "...\n");
}

TEST_F(HeadlessConsoleTest, AskPullsWaitingInputFirst)
{
    RecordingRunner runner;
    // The runner feeds "yes\r" only when pulled. Ask pulls before looking at its queue, and the
    // "\r" is stripped.
    runner.Waiting = [this] { console.FeedLine("yes\r"); };
    console.SetRunner(runner);
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Importazione? ", DefaultAnswer::Yes));
}

TEST_F(HeadlessConsoleTest, LoginTakesTheLastWordAsThePinAndLogoutNothing)
{
    const struct {
        const char* Line;
        const char* Name;  // nullptr: refused
        const char* Pin;
    } cases[] = {
        {"login Mario 1234", "Mario", "1234"},
        {"login  Gian Luca   5678 ", "Gian Luca", "5678"},
        {"login Niccolò 0001", "Niccol\xF2", "0001"},
        {"login Mario", nullptr, nullptr},
        {"login", nullptr, nullptr},
    };
    for (const auto& each : cases) {
        diagnostics.str("");
        Feed({each.Line});
        const auto command = console.NextCommand();
        if (each.Name == nullptr) {
            EXPECT_FALSE(command) << each.Line;
            EXPECT_EQ(diagnostics.str(), "uso: login NOME PIN\n") << each.Line;
            continue;
        }
        ASSERT_TRUE(command) << each.Line;
        EXPECT_EQ(command->What, ConsoleCommand::Kind::Login);
        EXPECT_EQ(command->UserName, each.Name);
        EXPECT_EQ(command->Pin, each.Pin);
    }
    Feed({"logout"});
    EXPECT_EQ(console.NextCommand()->What, ConsoleCommand::Kind::Logout);
}

// No lot database: a login view can be made, and nobody can log in through it.
class NoUserDatabase final : public UserDatabaseSource {
public:
    SqliteDatabase* UserDatabase() override { return nullptr; }
};

TEST_F(HeadlessConsoleTest, ALoginViewForAnEntrySaysWhichLevelIsMissing)
{
    NoUserDatabase users;
    testing::RecordingEvents events;
    AccessControl access(users, LocalNow, events);
    // A view needing a level prints the ACCESS refusal naming that level before its VIEW line. The
    // view opened from the menu prints only VIEW. Both close unaccepted, since nothing is queued.
    LoginViewModel forEntry(access, UserLevel::Capoturno);
    EXPECT_FALSE(console.RunModalView(forEntry));
    LoginViewModel fromMenu(access, std::nullopt);
    EXPECT_FALSE(console.RunModalView(fromMenu));
    EXPECT_EQ(output.str(),
              "ACCESS negato: serve il livello capoturno\nVIEW Accedi\nVIEW Accedi\n");
}

}  // namespace
}  // namespace ortavel
