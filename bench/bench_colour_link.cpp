// The colour link's thread against a unit on loopback. "frames_per_second": 324 900-byte
// direct frames fetched one after the other, each asked for when the last one is whole.
// "cpu_percent": the process's processor time over 2 s of wall time while the link is
// connected to a unit that never answers, so the link only waits.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "colour/colore4l.h"
#include "support/loopback_colour_unit.h"

namespace ortavel {
namespace {

constexpr std::size_t kFrameSize = 324'900;

std::string Frame()
{
    std::string frame(1 + 8 + kFrameSize, '\x42');
    frame[0] = 20;
    const auto length = static_cast<std::uint32_t>(kFrameSize);
    for (int i = 0; i < 8; ++i) {
        frame[1 + i] = static_cast<char>(i < 4 ? 0 : (length >> (8 * (i - 4))) & 0xFF);
    }
    return frame;
}

// Request 20 gets a direct frame, the unit information and the status queries zero bodies.
std::string Answer(std::string_view request, const std::string& frame)
{
    const auto code = static_cast<std::uint8_t>(request[0]);
    if (code == 20) {
        return frame;
    }
    const std::size_t body = code == 250 ? 640 : code == 0 ? 10 : code == 1 ? 18 : 4;
    return std::string(request.substr(0, 1)) + std::string(body, '\0');
}

template <typename Condition>
void WaitFor(Condition condition)
{
    while (!condition()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void BM_DirectFramesOverLoopback(benchmark::State& state)
{
    const std::string frame = Frame();
    testing::LoopbackColourUnit unit(
        [&frame](std::string_view request) { return Answer(request, frame); });
    Colore4L link("127.0.0.1", unit.Port());
    link.SetStatusPeriod(2);
    link.Resume();
    link.Open();
    int notConnected = 0;
    WaitFor([&] { return link.IsConnected(notConnected); });
    ColourFrame taken;
    for (auto _ : state) {
        link.RequestDirectVideo(0);
        WaitFor([&] { return link.TakeFrame(taken); });
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameSize));
    link.Terminate();
}
BENCHMARK(BM_DirectFramesOverLoopback)->UseRealTime()->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_IdleLinkCpu(benchmark::State& state)
{
    testing::LoopbackColourUnit unit([](std::string_view) { return std::string(); });
    Colore4L link("127.0.0.1", unit.Port());
    link.SetStatusPeriod(2);
    link.Resume();
    link.Open();
    int notConnected = 0;
    WaitFor([&] { return link.IsConnected(notConnected); });
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cpu += ProcessCpuSeconds() - cpuBefore;
        wall +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    link.Terminate();
}
BENCHMARK(BM_IdleLinkCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ortavel
