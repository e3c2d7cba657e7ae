// The console's "eventi": its filters as they reach the query, and the EVENT lines it prints.
#include <gtest/gtest.h>

#include <sstream>

#include "workstation/headless_console.h"

namespace ortavel {
namespace {

class EventCommandTest : public ::testing::Test {
protected:
    // Feeds one line and takes the command it produced, or nothing when the line was refused.
    std::optional<ConsoleCommand> Parse(std::string_view line)
    {
        console.FeedLine(line);
        return console.NextCommand();
    }

    std::ostringstream output;
    std::ostringstream diagnostics;
    HeadlessConsole console{output, diagnostics};
};

TEST_F(EventCommandTest, FiltersInAnyOrderTheTextLastAndWhole)
{
    struct Case {
        const char* Line;
        EventFilter Expected;
    };
    const Case cases[] = {
        {"eventi", {}},
        {"eventi  dal=5/3/2026", {"2026-03-05", "", std::nullopt, EventSeverity::Info, ""}},
        {"eventi gravita=allarme al=31/12/2026 dal=01/12/2026 tipo=centralina",
         {"2026-12-01", "2026-12-31", EventKind::Unit, EventSeverity::Alarm, ""}},
        {"eventi gravita=avviso testo=non risponde  dal=x",
         {"", "", std::nullopt, EventSeverity::Warning, "non risponde  dal=x"}},
    };
    for (const Case& each : cases) {
        const auto command = Parse(each.Line);
        ASSERT_TRUE(command) << each.Line << ": " << diagnostics.str();
        EXPECT_EQ(command->What, ConsoleCommand::Kind::Events) << each.Line;
        const EventFilter& filter = command->Events;
        EXPECT_EQ(filter.FirstDay, each.Expected.FirstDay) << each.Line;
        EXPECT_EQ(filter.LastDay, each.Expected.LastDay) << each.Line;
        EXPECT_EQ(filter.Kind, each.Expected.Kind) << each.Line;
        EXPECT_EQ(filter.MinimumSeverity, each.Expected.MinimumSeverity) << each.Line;
        EXPECT_EQ(filter.Text, each.Expected.Text) << each.Line;
        // Every accepted command carries the same query limit, whatever its filters.
        EXPECT_EQ(filter.Limit, kEventQueryLimit) << each.Line;
    }
}

TEST_F(EventCommandTest, AWrongFilterIsRefusedWithItsUsage)
{
    for (const char* line : {"eventi dal=31/02/2026", "eventi tipo=sconosciuto", "eventi gravita=alta",
                             "eventi dal", "eventi ieri", "eventi al="}) {
        // The diagnostics are cleared each time, so the usage text checked belongs to this line.
        diagnostics.str("");
        EXPECT_FALSE(Parse(line)) << line;
        EXPECT_TRUE(diagnostics.str().starts_with("uso: eventi")) << line << ": " << diagnostics.str();
    }
}

TEST_F(EventCommandTest, PrintsOneLinePerEventOldestFirst)
{
    // The later event is given first, yet the earlier one is printed first. The newline inside a
    // text becomes a blank, so each event stays on one line.
    console.PrintEvents({
        {"2026-03-05 08:00:01", EventKind::Alarm, EventSeverity::Alarm, "centralina\nsilenziosa"},
        {"2026-03-05 08:00:00", EventKind::Setting, EventSeverity::Info, "Velocità 3 -> 4"},
    });
    EXPECT_EQ(output.str(),
              "EVENT 2026-03-05 08:00:00 info impostazione Velocità 3 -> 4\n"
              "EVENT 2026-03-05 08:00:01 allarme allarme centralina silenziosa\n");
}

}  // namespace
}  // namespace ortavel
