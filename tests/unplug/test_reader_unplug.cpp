// The bin code reader's thread while its device is unplugged and plugged in again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "barcode_reader/reader_terminal.h"
#include "link/bin_reader.h"
#include "link/cport.h"
#include "support/temp_folder.h"
#include "unplug_fixture.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;
using testing::DeviceName;

class ReaderUnplug : public ::testing::Test {
protected:
    ReaderUnplug() { name.PointAt(scanner->SlavePath()); }

    std::unique_ptr<tPolling> StartReader()
    {
        return std::make_unique<tPolling>(
            2, std::make_unique<cPort>(2, tPolling::kBaudRate, name.Path().string(), PollWaiter(),
                                       &log));
    }

    // The code scanned reaches the queue within a few read cycles.
    static std::string Scanned(sim::BarcodeReaderTerminal& from, tPolling& reader,
                               const std::string& code)
    {
        EXPECT_TRUE(from.Send(code));
        EXPECT_TRUE(
            testing::RunUntil([&] { return reader.PendingCount() > 0; }, 10s, "the code queued"));
        return reader.TakeLine();
    }

    void Unplug()
    {
        scanner.reset();
        name.Remove();
    }
    void PlugIn()
    {
        scanner = std::make_unique<sim::BarcodeReaderTerminal>();
        name.PointAt(scanner->SlavePath());
    }

    testing::TempFolder folder;
    DeviceName name{folder / "com2"};
    EventLog log{folder / "lm3.log", [] { return LocalDateTime{2026, 3, 2, 8, 0, 0}; }};
    std::unique_ptr<sim::BarcodeReaderTerminal> scanner =
        std::make_unique<sim::BarcodeReaderTerminal>();
};

// Each time the reader goes, its thread waits without spinning and keeps no descriptor of it;
// each time it comes back, its codes reach the queue again without a new reader.
TEST_F(ReaderUnplug, TheReaderIsReadAgainEachTimeItComesBack)
{
    const auto reader = StartReader();
    ASSERT_EQ(Scanned(*scanner, *reader, "8000000000001"), "8000000000001\r");
    const int descriptors = testing::OpenDescriptorCount();

    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        Unplug();
        // Two read cycles with the device gone: the first finds it gone, the second looks for it.
        const auto cpuBefore = testing::ProcessCpuTime();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(2 * tPolling::kCycle + 200ms);
        const auto cpu = testing::ProcessCpuTime() - cpuBefore;
        const auto wall = std::chrono::steady_clock::now() - wallBefore;
        EXPECT_LT(std::chrono::duration<double>(cpu).count(),
                  testing::kIdleCpuShare * std::chrono::duration<double>(wall).count());
        EXPECT_EQ(reader->PendingCount(), 0);

        PlugIn();
        const std::string code = "800000000000" + std::to_string(cycle + 1);
        EXPECT_EQ(Scanned(*scanner, *reader, code), code + "\r");
        EXPECT_EQ(testing::OpenDescriptorCount(), descriptors);
    }

    const std::string entries = folder.Read("lm3.log");
    const std::string port = "Porta COM2 (" + name.Path().string() + ")";
    EXPECT_EQ(testing::Occurrences(entries, port + " scollegata\r\n"), 2) << entries;
    EXPECT_EQ(testing::Occurrences(entries, port + " ricollegata\r\n"), 2) << entries;
}

}  // namespace
}  // namespace ortavel
