// The diagnostic test threads on the real port against the simulated unit: each test started
// through the link, a few results read from its thread's store, then stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "control_unit/diagnostic_streams.h"
#include "control_unit/simulator.h"
#include "link/cport.h"
#include "link/cvx40.h"
#include "link/test_thread_classes.h"
#include "support/run_until.h"
#include "support/scripted_ui.h"
#include "support/temp_folder.h"

namespace ortavel {
namespace {

using namespace std::chrono_literals;

::testing::AssertionResult Eventually(const std::function<bool()>& condition)
{
    // Polls the condition for up to ten seconds; the text describes what was waited for when the
    // wait runs out.
    return testing::RunUntil(condition, 10s, "the thread's record");
}

template <typename Thread>
auto TakeRecord(const cVX40& link)
{
    // The record has whatever type the thread's TakeRecord returns. Each poll assigns the lambda's
    // latest result to it, so after a timeout the empty result is returned; callers check it
    // themselves because Eventually's result is dropped here.
    decltype(RunningTest<Thread>(link)->TakeRecord()) record;
    Eventually([&] { return (record = RunningTest<Thread>(link)->TakeRecord()).has_value(); });
    return record;
}

class TestThreadsWithSimulator : public ::testing::Test {
protected:
    TestThreadsWithSimulator()
        : unit(Options()), log(folder / "lm3.log", [] { return LocalDateTime{}; })
    {
        unit.Start();
        // A plain cPort with no counting wrapper, since these tests look only at the thread
        // records.
        link = std::make_unique<cVX40>(std::make_unique<cPort>(1, 19200, unit.SlavePath()), clock,
                                       log, ui);
        // Set before Open, so each test started through the link gets its thread from this
        // factory.
        link->SetTestThreadFactory(std::make_unique<StreamTestThreadFactory>());
        EXPECT_TRUE(link->Open());
    }
    ~TestThreadsWithSimulator() override
    {
        // Checked for every test before the link closes: running and stopping the threads must log
        // nothing.
        EXPECT_EQ(folder.Read("lm3.log"), "");
        link->Close();
        unit.Stop();
    }

    static sim::SimulatorOptions Options()
    {
        sim::SimulatorOptions options;
        // Frames every 20 ms, so each record arrives well within the ten-second wait.
        options.TestFramePeriod = 20ms;
        return options;
    }

    testing::TempFolder folder;
    testing::ScriptedUi ui;
    sim::PseudoTerminalServer unit;
    SteadyLinkClock clock;
    EventLog log;
    std::unique_ptr<cVX40> link;
};

TEST_F(TestThreadsWithSimulator, QueuedTestsDeliverTheirFramesInOrder)
{
    ASSERT_TRUE(link->StartEmptyCupsTest("1"));
    ASSERT_NE(RunningTest<tControlloTazzeVuote>(*link), nullptr);
    const auto first = TakeRecord<tControlloTazzeVuote>(*link);
    const auto second = TakeRecord<tControlloTazzeVuote>(*link);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Line, second->Line);  // the frames take the two lines in turn
    EXPECT_EQ(first->Cup, first->CupCopy);
    EXPECT_EQ(first->Value.size(), 5u);
    link->StopEmptyCupsTest();
    // Stopping the test also removes its thread, so the lookup finds none.
    EXPECT_EQ(RunningTest<tControlloTazzeVuote>(*link), nullptr);

    ASSERT_TRUE(link->StartGraphicTrace("1"));
    const auto trace = TakeRecord<tTracciaGrafica>(*link);
    ASSERT_TRUE(trace);
    // 101 samples, so index 100 is the last one.
    EXPECT_EQ(trace->SampleCount, 101u);
    EXPECT_EQ(trace->Samples[100].size(), 4u);
    EXPECT_TRUE(link->StopGraphicTrace());

    ASSERT_TRUE(link->StartLineCalibration("500"));
    const auto calibration = TakeRecord<tCalibrazioneLinee>(*link);
    ASSERT_TRUE(calibration);
    // No installation settings sent: the line starts from a factor of its own.
    const int factor = std::stoi(calibration->LineFactor);
    EXPECT_GE(factor, 900);
    EXPECT_LE(factor, 1000);
    // The weight expected is 500 scaled by the reported factor over the true one, in integer
    // arithmetic: factor 950 and a true factor of 1000 give 475, within 2.
    EXPECT_NEAR(std::stoi(calibration->Weight),
                500 * factor / sim::TrueLineFactor(Options().Seed, 1), 2);
    link->StopLineCalibration();
}

TEST_F(TestThreadsWithSimulator, LatestValueTestsFillTheirSlots)
{
    ASSERT_TRUE(link->StartStoredNetTest());
    auto* storedNet = RunningTest<tTestMemorizzato>(*link);
    ASSERT_NE(storedNet, nullptr);
    EXPECT_TRUE(Eventually([&] {
        // "   0" is the value of a line slot before any frame has filled it, so this waits until
        // both lines have one.
        return storedNet->GetLine(1).Net != "   0" && storedNet->GetLine(2).Net != "   0";
    }));
    EXPECT_EQ(storedNet->GetLine(3).Net, "   0");  // the unit has two lines
    EXPECT_TRUE(link->StopStoredNetTest());

    ASSERT_TRUE(link->StartEncoderTest());
    auto* encoder = RunningTest<tTestEncoder>(*link);
    ASSERT_NE(encoder, nullptr);
    EXPECT_TRUE(Eventually([&] { return encoder->GetValues().Values[1] != "   0"; }));
    EXPECT_NEAR(std::stoi(encoder->GetValues().Values[1]), 1000, 1);  // steps per revolution
    EXPECT_LT(std::stoi(encoder->GetValues().Values[2]), 100);        // an error count, if any
    EXPECT_TRUE(link->StopEncoderTest());
    EXPECT_EQ(RunningTest<tTestEncoder>(*link), nullptr);
}

}  // namespace
}  // namespace ortavel
