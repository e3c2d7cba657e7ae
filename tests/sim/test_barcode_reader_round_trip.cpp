// The workstation's reader thread on its real serial port, opened on the simulated reader's
// pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "barcode_reader/reader_terminal.h"
#include "link/bin_reader.h"
#include "link/cport.h"
#include "support/run_until.h"

namespace ortavel::sim::testing {
namespace {

using namespace std::chrono_literals;

TEST(BarcodeReaderRoundTripTest, ACodeScannedReachesTheQueueAndThePortIsFreedAtTheEnd)
{
    BarcodeReaderTerminal scanner;
    auto reader = std::make_unique<tPolling>(
        1, std::make_unique<cPort>(1, tPolling::kBaudRate, scanner.SlavePath()));
    ASSERT_TRUE(scanner.Send("8001234567890"));
    // The first read cycle comes 2 seconds after the start.
    ortavel::testing::RunUntil([&] { return reader->PendingCount() > 0; }, 10s, "the code queued");
    ASSERT_EQ(reader->PendingCount(), 1);
    EXPECT_EQ(reader->TakeLine(), "8001234567890\r");

    reader.reset();
    cPort again(1, tPolling::kBaudRate, scanner.SlavePath());
    EXPECT_TRUE(again.Open()) << "the ended reader still holds the port";
}

}  // namespace
}  // namespace ortavel::sim::testing
