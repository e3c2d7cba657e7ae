/*
 * Tests EventLog, which appends each entry to a file behind a timestamp taken from the clock
 * function passed to its constructor, writing entries back to back.
 */
#include "link/event_log.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace ortavel {
namespace {

TEST(EventLog, EntriesRunOnWithoutAddedLineEnds)
{
    testing::TempFolder folder;
    // The stamp reads day/month/year hour:minute:second followed by " | ", and only the caller's
    // own "\r\n" separates entries.
    const EventLog log(folder / "lm3.log", [] { return LocalDateTime{2026, 12, 1, 8, 4, 9}; });
    log.WriteLog("start LM3\r\n");
    log.WriteLog("Il comando A non è andato a buon fine");
    log.WriteLog("Stop Lm3\r\n");
    EXPECT_EQ(folder.Read("lm3.log"),
              "01/12/2026 08:04:09 | start LM3\r\n"
              "01/12/2026 08:04:09 | Il comando A non è andato a buon fine"
              "01/12/2026 08:04:09 | Stop Lm3\r\n");
}

TEST(EventLog, AnEntryIsCutTo255Characters)
{
    testing::TempFolder folder;
    const EventLog log(folder / "lm3.log", [] { return LocalDateTime{}; });
    log.WriteLog(std::string(300, 'x') + "\r\n");
    const std::string written = folder.Read("lm3.log");
    // The cut covers the stamp and the text together: 22 stamp characters plus the first 233 of
    // the 302 passed in, so the line end is lost.
    EXPECT_EQ(written.size(), 255u);
    EXPECT_EQ(written.substr(0, 22), "01/01/2000 00:00:00 | ");
}

TEST(EventLog, AnUnwritableLogLosesTheEntryQuietly)
{
    testing::TempFolder folder;
    // The folder does not exist, so the file cannot be created; WriteLog must still not throw.
    const EventLog log(folder / "missing" / "lm3.log", [] { return LocalDateTime{}; });
    EXPECT_NO_THROW(log.WriteLog("start LM3\r\n"));
}

}  // namespace
}  // namespace ortavel
