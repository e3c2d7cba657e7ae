/*
 * Checks the CSV of stored events by reading it back as a spreadsheet would. The header comes
 * first, dates turn into day/month/year, and severity and kind become words. Texts holding
 * semicolons, quotes and line breaks must stay whole. Writing into a missing folder must throw
 * CsvFileError with a message that names the file.
 */
#include "lotdb/event_csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lotdb/spreadsheet_rows.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using ::testing::ElementsAre;

TEST(EventCsvTest, ASpreadsheetReadsTheEventsBackWholeAndInOrder)
{
    // The events are given newest first, and the rows must keep that order.
    const std::vector<StoredEvent> events = {
        {"2026-03-05 23:59:58", EventKind::Setting, EventSeverity::Warning,
         "Velocità; da \"3\" a 4"},
        {"2026-03-05 08:00:00", EventKind::Alarm, EventSeverity::Alarm, "riga 1\nriga 2"},
        {"2026-03-04 07:00:00", EventKind::Program, EventSeverity::Info, "avvio"},
    };
    // The second and third texts hold a semicolon, doubled quotes and a line feed, which only
    // survive if the CSV quotes them.
    const auto rows = testing::SpreadsheetRows(EventCsv(events));
    EXPECT_THAT(rows, ElementsAre(ElementsAre("Data e ora", "Gravità", "Tipo", "Testo"),
                                  ElementsAre("05/03/2026 23:59:58", "avviso", "impostazione",
                                              "Velocità; da \"3\" a 4"),
                                  ElementsAre("05/03/2026 08:00:00", "allarme", "allarme",
                                              "riga 1\nriga 2"),
                                  ElementsAre("04/03/2026 07:00:00", "info", "programma", "avvio")));
}

TEST(EventCsvTest, TheFileIsWrittenWholeOrAnItalianErrorSaysWhy)
{
    testing::TempFolder folder;
    const std::vector<StoredEvent> events = {
        {"2026-03-04 07:00:00", EventKind::Program, EventSeverity::Info, "avvio"}};
    WriteEventCsv(folder / "eventi.csv", events);
    EXPECT_EQ(folder.Read("eventi.csv"), EventCsv(events));
    try {
        // The folder "manca" is never created, so this write must fail.
        WriteEventCsv(folder / "manca" / "eventi.csv", events);
        FAIL() << "a missing folder was written";
    } catch (const CsvFileError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Impossibile scrivere il file \"eventi.csv\""))
            << error.what();
    }
}

}  // namespace
}  // namespace ortavel
