/*
 * Runs a scripted server on its own I/O thread. Each accepted connection is read into a frame
 * cutter; whole frames are recorded, matched to a script by code, and the replies are encoded and
 * queued for writing. Sockets and write queues belong to the I/O thread, so calls from the test
 * thread that touch them are posted there. Scripts, records and counters are shared under one
 * mutex, and a condition variable wakes the waiting calls when they change.
 */
#include "support/fake_game_peer.h"

#include <asio.hpp>
#include <deque>
#include <future>
#include <thread>

#include "net/net_io_thread.h"
#include "proto/frame_cutter.h"

namespace testsupport {

namespace {

// One accepted connection. Pending handlers hold it by shared pointer, so its socket and buffers
// outlive a close until the last handler has run.
struct Conn : std::enable_shared_from_this<Conn> {
    Conn(asio::io_context& io, const quor::PacketObfuscation& obf) : socket(io), cutter(obf) {}
    asio::ip::tcp::socket socket;
    quor::FrameCutter cutter;
    // While writing is true the front element is in flight. Adding at the back of a deque leaves
    // that element where it is.
    std::deque<Bytes> outbound;
    bool writing = false;
    bool open = true;
};

}  // namespace

struct FakeGamePeer::Impl {
    explicit Impl(const quor::PacketObfuscation& obf) : obfuscation(obf), acceptor(io.Context()) {}

    quor::PacketObfuscation obfuscation;
    // Declared before the acceptor and the connections, which use its context, so that it is
    // destroyed after them.
    quor::NetIoThread io;
    asio::ip::tcp::acceptor acceptor;
    // I/O thread only.
    std::vector<std::shared_ptr<Conn>> conns;
    std::shared_ptr<Conn> current;

    // Shared with the test thread.
    mutable std::mutex m;
    mutable std::condition_variable cv;
    std::map<int32_t, Script> scripts;
    bool silent = false;
    std::vector<Bytes> received;
    std::size_t accepted = 0;
    bool clientGone = false;
    bool badFrame = false;
    bool stopped = false;
    std::size_t unwritten = 0;  // bytes queued or in flight

    // Runs f on the I/O thread and waits for it; nothing once the peer is stopped.
    template <class F>
    void RunOnIo(F f, bool evenStopped = false) {
        {
            std::lock_guard lock(m);
            // Once the I/O thread has ended, nothing would fulfil the promise and the wait would
            // not return. Stop sets the flag itself before its last task, hence evenStopped.
            if (stopped && !evenStopped) return;
        }
        std::promise<void> done;
        auto fut = done.get_future();
        // Capturing by reference works because the wait below keeps these locals alive until f has
        // run. Calling this on the I/O thread would make it wait for itself.
        asio::post(io.Context(), [&] {
            f();
            done.set_value();
        });
        fut.wait();
    }

    void Accept() {
        auto conn = std::make_shared<Conn>(io.Context(), obfuscation);
        acceptor.async_accept(conn->socket, [this, conn](const asio::error_code& ec) {
            // Closing the acceptor ends the pending accept with an error, and the chain of accepts
            // stops here.
            if (ec) return;
            asio::error_code ignored;
            // Small writes go out without being held back to be joined, which matters for the
            // pieces of SendPieces.
            conn->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
            conns.push_back(conn);
            current = conn;
            {
                std::lock_guard lock(m);
                ++accepted;
                // The flag speaks of the newest connection, so a new one clears it.
                clientGone = false;
            }
            cv.notify_all();
            Read(conn);
            Accept();
        });
    }

    void Read(const std::shared_ptr<Conn>& conn) {
        auto space = conn->cutter.FreeSpace();
        conn->socket.async_read_some(
            asio::buffer(space.data(), space.size()),
            [this, conn](const asio::error_code& ec, std::size_t n) {
                // A read still pending when Close ran ends up here, with nothing left to do.
                if (!conn->open) return;
                if (ec || n == 0) {
                    Close(conn);
                    return;
                }
                // One read may complete several frames or none. They are copied out and handled
                // after Commit returns, so scripts do not run inside the cutter.
                std::vector<Bytes> frames;
                bool ok = conn->cutter.Commit(
                    n, [&](std::span<const std::uint8_t> f) { frames.emplace_back(f.begin(), f.end()); });
                // Frames cut ahead of a bad one are still recorded and answered by their scripts
                // before the connection is closed.
                for (auto& f : frames) Handle(conn, f);
                if (!ok) {
                    {
                        std::lock_guard lock(m);
                        badFrame = true;
                    }
                    Close(conn);
                    return;
                }
                Read(conn);
            });
    }

    void Handle(const std::shared_ptr<Conn>& conn, const Bytes& frame) {
        Script script;
        {
            std::lock_guard lock(m);
            received.push_back(frame);
            auto it = scripts.find(CodeOf(frame));
            // The script is copied under the lock and called after it is released, so a script may
            // itself call OnCode or SetSilent without a deadlock. When silent, it stays empty.
            if (!silent && it != scripts.end()) script = it->second;
        }
        // A test woken from WaitReceived here may run before the replies below are queued.
        cv.notify_all();
        if (!script) return;
        for (auto& reply : script(frame)) Write(conn, Obfuscated(reply));
    }

    Bytes Obfuscated(std::span<const std::uint8_t> plain) const {
        Bytes out(plain.begin(), plain.end());
        obfuscation.EncodeFrame(out);
        return out;
    }

    void Write(const std::shared_ptr<Conn>& conn, Bytes bytes) {
        // Bytes for a missing or closed connection are dropped without an error.
        if (!conn || !conn->open || bytes.empty()) return;
        {
            std::lock_guard lock(m);
            unwritten += bytes.size();
        }
        conn->outbound.push_back(std::move(bytes));
        // Only one async_write may run on a socket at a time; if one is running, its handler picks
        // up these bytes.
        if (!conn->writing) WriteNext(conn);
    }

    void WriteNext(const std::shared_ptr<Conn>& conn) {
        conn->writing = true;
        asio::async_write(conn->socket, asio::buffer(conn->outbound.front()),
                          [this, conn](const asio::error_code& ec, std::size_t) {
                              conn->writing = false;
                              {
                                  std::lock_guard lock(m);
                                  // The whole buffer is taken off even when the write failed, so
                                  // that Flush does not wait for bytes that will never go out.
                                  unwritten -= conn->outbound.front().size();
                              }
                              conn->outbound.pop_front();
                              cv.notify_all();
                              if (ec) {
                                  Close(conn);
                                  return;
                              }
                              if (!conn->outbound.empty()) WriteNext(conn);
                          });
    }

    void Close(const std::shared_ptr<Conn>& conn) {
        // Both ends of the traffic may call this for the same connection; only the first call has
        // an effect.
        if (!conn || !conn->open) return;
        conn->open = false;
        asio::error_code ignored;
        conn->socket.shutdown(asio::socket_base::shutdown_both, ignored);
        conn->socket.close(ignored);
        std::size_t dropped = 0;
        // The buffer in flight is left to its write handler, which still reads and pops it. With
        // 10 bytes in flight and 20 and 30 queued, 50 are taken off here and 10 by the handler,
        // which brings the count to 0.
        for (std::size_t i = conn->writing ? 1 : 0; i < conn->outbound.size(); ++i)
            dropped += conn->outbound[i].size();
        conn->outbound.resize(conn->writing ? 1 : 0);
        {
            std::lock_guard lock(m);
            unwritten -= dropped;
            // The end of an older connection does not count as the client leaving.
            if (conn == current) clientGone = true;
        }
        cv.notify_all();
    }
};

FakeGamePeer::FakeGamePeer(const quor::PacketObfuscation& obfuscation) : FakeGamePeer(0, obfuscation) {}

FakeGamePeer::FakeGamePeer(uint16_t port, const quor::PacketObfuscation& obfuscation)
    : impl_(std::make_unique<Impl>(obfuscation)) {
    impl_->RunOnIo([&] {
        asio::ip::tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), port);
        impl_->acceptor.open(ep.protocol());
        // Lets a new peer bind a port that a stopped one used a moment ago.
        impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
        impl_->acceptor.bind(ep);
        impl_->acceptor.listen();
        // With port 0 the system picks a free port, known only after the bind.
        port_ = impl_->acceptor.local_endpoint().port();
        impl_->Accept();
    });
}

FakeGamePeer::~FakeGamePeer() { Stop(); }

void FakeGamePeer::Stop() {
    {
        std::lock_guard lock(impl_->m);
        // Makes a second call harmless, such as the destructor's after an explicit Stop.
        if (impl_->stopped) return;
        impl_->stopped = true;
    }
    impl_->RunOnIo(
        [&] {
            asio::error_code ignored;
            impl_->acceptor.close(ignored);
            for (auto& c : impl_->conns) impl_->Close(c);
        },
        true);
    impl_->io.Stop();
}

void FakeGamePeer::OnCode(int32_t code, Script script) {
    std::lock_guard lock(impl_->m);
    // A later script for the same code replaces the earlier one.
    impl_->scripts[code] = std::move(script);
}

void FakeGamePeer::Answer(int32_t code, std::vector<Bytes> plainFrames) {
    // The frames are returned as a copy, so every matching frame gets the same answer.
    OnCode(code, [frames = std::move(plainFrames)](std::span<const std::uint8_t>) { return frames; });
}

void FakeGamePeer::SetSilent(bool silent) {
    std::lock_guard lock(impl_->m);
    impl_->silent = silent;
}

std::vector<Bytes> FakeGamePeer::Received() const {
    std::lock_guard lock(impl_->m);
    return impl_->received;
}

std::vector<int32_t> FakeGamePeer::ReceivedCodes() const {
    std::vector<int32_t> codes;
    for (auto& f : Received()) codes.push_back(CodeOf(f));
    return codes;
}

bool FakeGamePeer::WaitReceived(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->m);
    // The count is a total since the peer was made, not since this call.
    return impl_->cv.wait_for(lock, timeout, [&] { return impl_->received.size() >= count; });
}

std::size_t FakeGamePeer::Accepted() const {
    std::lock_guard lock(impl_->m);
    return impl_->accepted;
}

bool FakeGamePeer::WaitAccepted(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->m);
    return impl_->cv.wait_for(lock, timeout, [&] { return impl_->accepted >= count; });
}

bool FakeGamePeer::WaitClientGone(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->m);
    return impl_->cv.wait_for(lock, timeout, [&] { return impl_->clientGone; });
}

bool FakeGamePeer::SawBadFrame() const {
    std::lock_guard lock(impl_->m);
    return impl_->badFrame;
}

void FakeGamePeer::SendFrame(std::span<const std::uint8_t> plainFrame) { SendRaw(Obfuscate(plainFrame)); }

void FakeGamePeer::SendRaw(std::span<const std::uint8_t> bytes) {
    // The post may run after this call returns, when the caller's bytes could be gone. The
    // connection is also chosen only then.
    Bytes copy(bytes.begin(), bytes.end());
    asio::post(impl_->io.Context(), [impl = impl_.get(), b = std::move(copy)]() mutable {
        impl->Write(impl->current, std::move(b));
    });
}

void FakeGamePeer::SendPieces(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& cuts,
                              std::chrono::microseconds gap) {
    std::size_t from = 0;
    auto piece = [&](std::size_t to) {
        // Cuts are offsets from the start and have to rise. For 10 bytes and cuts 4, 4 and 12, the
        // pieces are 0 to 4 and 4 to 10: the repeated cut and the one past the end are skipped.
        if (to <= from || to > bytes.size()) return;
        SendRaw(bytes.subspan(from, to - from));
        Flush();
        std::this_thread::sleep_for(gap);
        from = to;
    };
    for (std::size_t c : cuts) piece(c);
    piece(bytes.size());
}

bool FakeGamePeer::Flush(std::chrono::milliseconds timeout) const {
    // A posted no-op makes sure earlier SendRaw calls reached the write queue.
    impl_->RunOnIo([] {});
    std::unique_lock lock(impl_->m);
    // Zero means the socket has taken the bytes, not that the client has read them.
    return impl_->cv.wait_for(lock, timeout, [&] { return impl_->unwritten == 0; });
}

void FakeGamePeer::CloseClient() {
    // Waits for the close, so the connection is shut when this returns.
    impl_->RunOnIo([&] { impl_->Close(impl_->current); });
}

Bytes FakeGamePeer::Obfuscate(std::span<const std::uint8_t> plainFrame) const {
    return impl_->Obfuscated(plainFrame);
}

Bytes FakeGamePeer::PlainFrame(int32_t code, std::size_t bytes, int32_t size) {
    Bytes f(std::max<std::size_t>(bytes, 8), 0);
    for (int i = 0; i < 4; ++i) {
        // Both fields are little-endian, Size at byte 0 and Code at byte 4: code 258 gives bytes
        // 2, 1, 0, 0. Size is written as given, even if it does not match the length.
        f[i] = static_cast<std::uint8_t>(static_cast<uint32_t>(size) >> (8 * i));
        f[4 + i] = static_cast<std::uint8_t>(static_cast<uint32_t>(code) >> (8 * i));
    }
    return f;
}

int32_t FakeGamePeer::CodeOf(std::span<const std::uint8_t> plainFrame) {
    // Too short to hold a code, so it reads as -1.
    if (plainFrame.size() < 8) return -1;
    uint32_t c = 0;
    for (int i = 0; i < 4; ++i) c |= static_cast<uint32_t>(plainFrame[4 + i]) << (8 * i);
    return static_cast<int32_t>(c);
}

}  // namespace testsupport
