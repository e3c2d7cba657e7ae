#include "workstation/headless_console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"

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
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Prima? "));
    EXPECT_FALSE(console.Ask(MessageKind::Information, "Seconda? "));
    EXPECT_FALSE(console.Ask(MessageKind::Information, "Terza? "));
    EXPECT_EQ(output.str(), "ASK Prima?  -> SI\nASK Seconda?  -> NO\nASK Terza?  -> NO\n");
}

TEST_F(HeadlessConsoleTest, AnswersAfterACommandWaitForThatCommand)
{
    Feed({"menu Fine/Fine", "yes"});
    // A question raised before the menu command runs must not take the answer queued
    // behind it.
    EXPECT_FALSE(console.Ask(MessageKind::Information, "Prima? "));
    const auto command = console.NextCommand();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->What, ConsoleCommand::Kind::Menu);
    EXPECT_EQ(command->Item, MenuItem::FineFine);
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Dopo? "));
}

TEST_F(HeadlessConsoleTest, ListChoicesTakeRowsOrNone)
{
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

// A view that records what is typed into it.
class RecordingView : public ModalView {
public:
    std::vector<std::string> Typed;
    std::string Caption() const override { return "Nuovo programma"; }
    bool Type(std::string_view component, std::string_view text) override
    {
        if (component == "Nessuno") {
            return false;
        }
        Typed.push_back(std::string(component) + "=" + std::string(text));
        return true;
    }
};

TEST_F(HeadlessConsoleTest, ViewsTakeQueuedFieldsThenOkOrCancel)
{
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

TEST_F(HeadlessConsoleTest, CommandsInOrderThenCloseAtTheEndOfInput)
{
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

TEST_F(HeadlessConsoleTest, AskPullsWaitingInputFirst)
{
    HeadlessConsole::Hooks hooks;
    hooks.PullInput = [this] { console.FeedLine("yes\r"); };
    console.SetHooks(hooks);
    EXPECT_TRUE(console.Ask(MessageKind::Information, "Importazione? "));
}

}  // namespace
}  // namespace ortavel
