// How the scenario tests wait: on a condition, never for a fixed time, so that a test takes as
// long as the program it drives and no longer, on a fast machine and on a loaded one alike.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

namespace ortavel::testing {

// What a wait does between two looks when nothing needs driving: a short rest, so that it
// neither spins a core nor adds much to the time the condition takes.
inline void Rest()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Runs the step (a pass of the loop under test, or a rest) until the condition holds or the
// time is up. The result is whether it held; when it did not, its message names what was
// awaited, so that ASSERT_TRUE(RunUntil(...)) says what never came.
inline ::testing::AssertionResult RunUntil(const std::function<bool()>& condition,
                                           std::chrono::milliseconds limit,
                                           std::string_view awaited,
                                           const std::function<void()>& step = Rest)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return ::testing::AssertionFailure()
                   << "waited " << limit.count() << " ms in vain for " << awaited;
        }
        step();
    }
    return ::testing::AssertionSuccess();
}

// Runs the step for the whole stretch of time: for the tests that show what does not happen
// meanwhile, which no condition can end early.
inline void RunFor(std::chrono::milliseconds stretch, const std::function<void()>& step = Rest)
{
    const auto end = std::chrono::steady_clock::now() + stretch;
    while (std::chrono::steady_clock::now() < end) {
        step();
    }
}

}  // namespace ortavel::testing
