// Frames per second through the TCP transport (socket, frame cutter, receive queue under its
// lock, drained by another thread as the connection manager drains it) next to a raw loopback
// stream of the same bytes.
#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "net/client_socket.h"
#include "net/frame_pool.h"
#include "net/frame_queue.h"
#include "net/net_io_thread.h"
#include "proto/packet_obfuscation.h"
#include "support/fake_game_peer.h"

namespace {

using testsupport::Bytes;
using testsupport::FakeGamePeer;

// Each benchmark starts its own FakeGamePeer, builds the stream once before timing, and in each
// pass sends the whole block and waits until it has arrived. In BM_TransportFrames the frames go
// from the socket through PushRun or Push into the FrameQueue, and the benchmark thread takes them
// out with Drain. BM_SocketOnly counts runs in the receiver without a queue, and
// BM_RawLoopbackStream just reads bytes. For the first two kFrames is the end condition: a pass is
// over once that many frames have been counted.
constexpr int kFrames = 100000;

// kFrames obfuscated frames of sizes 9 to 80 (typical answers), one block.
Bytes Stream(const FakeGamePeer& peer) {
    Bytes stream;
    for (int i = 0; i < kFrames; ++i) {
        // 7 and 72 have no common factor, so 72 frames in a row take each length from 9 to 80
        // once; frame 11 gets 9 + 77 % 72 = 14.
        Bytes o = peer.Obfuscate(FakeGamePeer::PlainFrame(10000 + i % 40, 9 + (i * 7) % 72));
        stream.insert(stream.end(), o.begin(), o.end());
    }
    return stream;
}

void BM_TransportFrames(benchmark::State& state) {
    FakeGamePeer peer;
    const Bytes stream = Stream(peer);
    quor::NetIoThread io;
    auto lock = std::make_shared<std::recursive_mutex>();
    int drained = 0;
    auto pool = std::make_shared<quor::FramePool>();
    quor::FrameQueue queue(lock, pool);
    // Declared after the queue its callbacks refer to, so it is destroyed before the queue.
    quor::ClientSocket socket(io, quor::PacketObfuscation(), lock, pool);
    socket.SetRunReceiver([&](quor::FrameRun& run) { return queue.PushRun(run); });
    socket.ConnectToServer(peer.Host(), peer.Port(), nullptr,
                           [&](quor::NetFrame f) { queue.Push(std::move(f)); });
    peer.WaitAccepted(1);
    for (auto _ : state) {
        // A plain int is enough, as the drain handler counts on this thread.
        drained = 0;
        peer.SendRaw(stream);
        // The main thread's drain as the manager runs it: every queued entry at once, handed to
        // the handler in order, the handled runs' buffers given back to the pool.
        while (drained < kFrames) {
            const int before = drained;
            queue.Drain([&](const quor::NetFrame& f) {
                benchmark::DoNotOptimize(f->data());
                ++drained;
                return true;
            });
            if (drained == before) std::this_thread::yield();
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(stream.size()) * state.iterations());
}
// Measured in wall-clock time, because part of the work runs off this thread and its CPU time
// would miss it.
BENCHMARK(BM_TransportFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SocketOnly(benchmark::State& state) {
    FakeGamePeer peer;
    const Bytes stream = Stream(peer);
    quor::NetIoThread io;
    auto lock = std::make_shared<std::recursive_mutex>();
    // Atomic because the receiver adds to it while the benchmark thread polls it. Relaxed order is
    // enough for the adding: just the count is read, and no other data is handed over through it.
    std::atomic<int> drained{0};
    auto pool = std::make_shared<quor::FramePool>(lock);
    quor::ClientSocket socket(io, quor::PacketObfuscation(), lock, pool);
    socket.SetRunReceiver([&](quor::FrameRun& run) {
        drained.fetch_add(static_cast<int>(run.frames), std::memory_order_relaxed);
        pool->Give(std::move(run.bytes));
        run.Clear();
        return true;
    });
    socket.ConnectToServer(peer.Host(), peer.Port(), nullptr, [](quor::NetFrame) {});
    peer.WaitAccepted(1);
    for (auto _ : state) {
        // Reset before sending, or frames of the new pass could be counted and then wiped.
        drained = 0;
        peer.SendRaw(stream);
        while (drained < kFrames) std::this_thread::yield();
    }
}
BENCHMARK(BM_SocketOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawLoopbackStream(benchmark::State& state) {
    FakeGamePeer peer;
    const Bytes stream = Stream(peer);
    // The context is never run, since connect and read_some are synchronous calls on this thread.
    asio::io_context ctx;
    asio::ip::tcp::socket s(ctx);
    s.connect(asio::ip::tcp::endpoint(asio::ip::make_address(peer.Host()), peer.Port()));
    peer.WaitAccepted(1);
    std::vector<uint8_t> buf(quor::ClientSocket::kBufferSize);
    for (auto _ : state) {
        peer.SendRaw(stream);
        // read_some may return with just a part of the data, so the pieces are summed until the
        // block is complete.
        std::size_t got = 0;
        while (got < stream.size()) got += s.read_some(asio::buffer(buf));
        benchmark::DoNotOptimize(buf.data());
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(stream.size()) * state.iterations());
}
BENCHMARK(BM_RawLoopbackStream)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
