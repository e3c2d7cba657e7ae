// The colour link's thread against a unit on loopback. "frames_per_second": 324 900-byte
// direct frames fetched one after the other, each asked for when the last one is whole.
// "cpu_percent": the process's processor time over 2 s of wall time while the link is
// connected to a unit that never answers, so the link only waits.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "colour/colore4l.h"
#include "platform/tcp_socket.h"

namespace ortavel {
namespace {

constexpr std::size_t kFrameSize = 324'900;

// A unit on 127.0.0.1: accepts one connection and, unless silent, answers every request 20
// with a direct frame and the unit information and status queries with zero bodies.
class BenchUnit {
public:
    explicit BenchUnit(bool silent) : silent_(silent), frame_(Frame())
    {
        listener_.Listen("127.0.0.1", 0);
        thread_ = std::thread([this] { Serve(); });
    }
    ~BenchUnit()
    {
        stop_ = true;
        thread_.join();
    }
    int Port() const { return listener_.Port(); }

private:
    static std::string Frame()
    {
        std::string frame(1 + 8 + kFrameSize, '\x42');
        frame[0] = 20;
        const auto length = static_cast<std::uint32_t>(kFrameSize);
        for (int i = 0; i < 8; ++i) {
            frame[1 + i] = static_cast<char>(i < 4 ? 0 : (length >> (8 * (i - 4))) & 0xFF);
        }
        return frame;
    }
    void Serve()
    {
        std::unique_ptr<TcpConnection> connection;
        while (!stop_) {
            pollfd watched{connection ? connection->Descriptor() : listener_.Descriptor(), POLLIN,
                           0};
            if (::poll(&watched, 1, 20) <= 0) {
                continue;
            }
            SocketError error = 0;
            if (!connection) {
                if (auto accepted = listener_.Accept(error)) {
                    connection =
                        std::make_unique<TcpConnection>(accepted->Descriptor, accepted->Peer);
                }
                continue;
            }
            std::string bytes;
            if (connection->Read(4096, bytes, error) != TcpConnection::ReadOutcome::Data ||
                silent_) {
                continue;
            }
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (static_cast<std::uint8_t>(bytes[i]) == 20) {
                    connection->Write(frame_, error);
                    ++i;  // the channel byte
                } else {
                    // The bodies of the unit information and the three status replies.
                    const auto code = static_cast<std::uint8_t>(bytes[i]);
                    const std::size_t body = code == 250 ? 640
                                             : code == 0 ? 10
                                             : code == 1 ? 18
                                                         : 4;
                    connection->Write(bytes.substr(i, 1) + std::string(body, '\0'), error);
                }
            }
        }
    }

    bool silent_;
    std::string frame_;
    TcpListener listener_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

template <typename Condition>
void WaitFor(Condition condition)
{
    while (!condition()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void BM_DirectFramesOverLoopback(benchmark::State& state)
{
    BenchUnit unit(false);
    Colore4L link("127.0.0.1", unit.Port());
    link.SetStatusPeriod(2);
    link.Resume();
    link.Open();
    int notConnected = 0;
    WaitFor([&] { return link.IsConnected(notConnected); });
    std::vector<std::uint8_t> buffer(kColourFrameBufferSize);
    for (auto _ : state) {
        link.RequestDirectVideo(0, buffer);
        WaitFor([&] { return link.TakeStreamComplete(); });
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
    BenchUnit unit(true);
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
