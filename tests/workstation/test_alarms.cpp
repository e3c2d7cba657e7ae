// The alarms as the operator meets them: the beep, the banner of the main window, the console's
// ALARM lines and "ack", the "Allarmi" list followed while it is open.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "supervision/alarm_list_model.h"
#include "support/scripted_ui.h"
#include "workstation/alarm_service.h"
#include "workstation/headless_console.h"

namespace ortavel {
namespace {

using namespace ortavel::literals;
using testing::ScriptedUi;

// Counts the records an AlarmService makes, ignoring their kind, severity and text.
class CountingSink : public EventSink {
public:
    void Record(EventKind, EventSeverity, std::string_view) override { ++Count; }
    int Count = 0;
};

class AlarmServiceTest : public ::testing::Test {
protected:
    ScriptedUi ui;
    MainWindowModel mainWindow;
    CountingSink events;
    // The clock is fixed at 06:45, which is why the banner reads "(da 06:45)" and the list shows
    // that time for both raising and clearing.
    AlarmService alarms{ui, mainWindow, events, [] { return LocalDateTime{2026, 3, 2, 6, 45, 0}; }};
};

TEST_F(AlarmServiceTest, ARaisedAlarmBeepsAndShowsInTheBannerUntilAcknowledged)
{
    alarms.Board().Set(AlarmCondition::ReaderUnplugged, true);
    // Raising an alarm prints its ALARM line first, then the beep.
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"ALARM attivo Lettore cassoni scollegato", "BEEP"}));
    EXPECT_EQ(mainWindow.Alarm, (AlarmBanner{"Lettore cassoni scollegato (da 06:45)", "", true}));
    EXPECT_EQ(ui.MainWindowChanges, 1);

    // A cleared alarm stays in the banner, inactive, until it is acknowledged. Only then does
    // Shown() turn false.
    alarms.Board().Set(AlarmCondition::ReaderUnplugged, false);
    EXPECT_FALSE(mainWindow.Alarm.Active);
    alarms.Board().AcknowledgeAll();
    EXPECT_FALSE(mainWindow.Alarm.Shown());
    EXPECT_EQ(ui.Shown,
              (std::vector<std::string>{"ALARM attivo Lettore cassoni scollegato", "BEEP",
                                        "ALARM rientrato Lettore cassoni scollegato",
                                        "ALARM riconosciuto Lettore cassoni scollegato"}));
    // There are three window changes and three recorded events, one each for raising, clearing and
    // acknowledging.
    EXPECT_EQ(ui.MainWindowChanges, 3);
    EXPECT_EQ(events.Count, 3);
}

TEST_F(AlarmServiceTest, TheListFollowsTheAlarmsWhileOpenAndAcknowledgesFromIt)
{
    alarms.Board().Set(AlarmCondition::UnitSilent, true);
    alarms.Board().Set(AlarmCondition::DiskAlmostFull, true);
    // The script runs while the list is open. It acts on the list as the operator would.
    ui.ViewScripts.push_back([this](ModalView& view) {
        auto& list = dynamic_cast<AlarmListModel&>(view);
        EXPECT_EQ(list.Rows().size(), 2u);
        // Typing "2" into the rows selects the second alarm raised, DiskAlmostFull, so the
        // acknowledgement reaches only that one.
        EXPECT_TRUE(list.Type(kAlarmRowsComponent, "2"));
        EXPECT_EQ(list.Press(kAcknowledgeButton), PressOutcome::Done);
        EXPECT_EQ(alarms.Board().State(AlarmCondition::DiskAlmostFull),
                  AlarmState::ActiveAcknowledged);
        EXPECT_EQ(alarms.Board().State(AlarmCondition::UnitSilent),
                  AlarmState::ActiveUnacknowledged);
        alarms.Board().Set(AlarmCondition::UnitSilent, false);  // the loop, meanwhile
        // The change made while the list is open already shows in the first row: "rientrato", with
        // the same fixed time for start and end.
        EXPECT_EQ(
            list.Fields()[0].Text,
            "rientrato | Centralina non risponde | 02/03/2026 06:45:00 | 02/03/2026 06:45:00");
        EXPECT_EQ(list.Press(kAcknowledgeAllButton), PressOutcome::Done);
        // After acknowledging everything, the cleared UnitSilent leaves the list. Only the
        // still-active DiskAlmostFull remains.
        EXPECT_EQ(list.Rows().size(), 1u);
        EXPECT_EQ(list.Press("Cancella"), PressOutcome::NoSuchButton);
        return false;
    });
    const int redrawsBefore = ui.ViewChanges;
    alarms.ShowList();
    // The three redraws are counted from just before the list opened.
    EXPECT_EQ(ui.ViewChanges - redrawsBefore, 3);  // acknowledged, cleared, acknowledged
    EXPECT_EQ(ui.Shown.back(), "ALARM riconosciuto Centralina non risponde");

    // Closed, the list hears no more.
    alarms.Board().Set(AlarmCondition::FeedBlocked, true);
    // FeedBlocked is raised after the list closed and causes no further redraw.
    EXPECT_EQ(ui.ViewChanges - redrawsBefore, 3);
}

TEST(AlarmConsoleTest, AckIsACommandAndEveryChangeALine)
{
    std::ostringstream output;
    std::ostringstream diagnostics;
    HeadlessConsole console(output, diagnostics);
    console.FeedLine("ack");
    // A word after "ack" makes the line unknown. It is refused with a diagnostic, and only one
    // command is queued.
    console.FeedLine("ack now");
    EXPECT_EQ(console.NextCommand()->What, ConsoleCommand::Kind::Acknowledge);
    EXPECT_FALSE(console.NextCommand());
    EXPECT_EQ(diagnostics.str(), "comando sconosciuto: ack now\n");

    console.ShowAlarm("attivo", "Unità colore non raggiungibile"_cp);
    // The text given through _cp comes out as UTF-8.
    EXPECT_EQ(output.str(), "ALARM attivo Unità colore non raggiungibile\n");
}

}  // namespace
}  // namespace ortavel
