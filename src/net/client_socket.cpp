#include "net/client_socket.h"

#include <algorithm>
#include <asio.hpp>
#include <deque>
#include <future>
#include <vector>

#include "core/qlog.h"
#include "engine/secure_wipe.h"
#include "net/frame_pool.h"
#include "net/net_io_thread.h"
#include "net/spin_lock.h"
#include "proto/frame_cutter.h"

namespace quor {
static_assert(FrameRun::kCapacity == FrameCutter::kBufferSize, "a run is a whole receive buffer");

namespace {

// Outgoing frames may hold a password or a token: their bytes are cleared before the memory goes.
void Wipe(std::vector<std::uint8_t>& frame) { engine::SecureWipe(frame); }

}  // namespace

// The receive state of one connection, shared by every pending completion so that the socket
// outlives them. Everything but the flags marked atomic or guarded by the delivery lock is
// touched only on the I/O thread.
struct ClientSocket::AsyncObject : std::enable_shared_from_this<ClientSocket::AsyncObject> {
    AsyncObject(asio::io_context& io, const PacketObfuscation& obf,
                std::shared_ptr<std::recursive_mutex> lock, std::shared_ptr<FramePool> framePool)
        : WorkingSocket(io),
          resolver(io),
          timer(io),
          Buffer(obf),
          deliveryLock(std::move(lock)),
          pool(std::move(framePool)) {
        run.obfuscation = std::make_shared<const PacketObfuscation>(obf);
    }
    ~AsyncObject() { Wipe(run.bytes); }

    asio::ip::tcp::socket WorkingSocket;
    asio::ip::tcp::resolver resolver;
    asio::steady_timer timer;
    FrameCutter Buffer;  // the 8,192-byte receive buffer and the frame being assembled
    std::shared_ptr<std::recursive_mutex> deliveryLock;
    RecvCallback recv;
    RecvRunCallback recvRun;

    static constexpr int kReadRounds = 16;
    // I/O thread: the frames of one receive; between receives, the spare buffer the cutter swaps
    // its full one for.
    FrameRun run;

    std::atomic<bool> connected{false};
    std::atomic<std::size_t> pendingWrites{0};
    bool dropped = false;    // under deliveryLock: nothing more is delivered
    bool open = false;       // I/O thread: the socket is connected and not yet closed
    bool abandoned = false;  // I/O thread: the connecting caller stopped waiting
    std::deque<std::vector<std::uint8_t>> outbound;
    bool writing = false;
    std::shared_ptr<FramePool> pool;

    // --- connect ---
    void StartConnect(std::string host, uint16_t port, std::chrono::milliseconds timeout,
                      std::shared_ptr<std::promise<bool>> result) {
        auto self = shared_from_this();
        auto done = std::make_shared<bool>(false);
        auto finish = [self, result, done](bool ok) {
            if (*done) return;
            *done = true;
            self->timer.cancel();
            if (ok && self->abandoned) ok = false;
            if (ok) {
                asio::error_code nbec;
                self->WorkingSocket.non_blocking(true, nbec);
                self->open = true;
                self->connected = true;
                self->Arm();
            } else {
                asio::error_code ignored;
                self->WorkingSocket.close(ignored);
            }
            result->set_value(ok);
        };
        timer.expires_after(timeout);
        timer.async_wait([self, done, finish](const asio::error_code& ec) {
            if (ec || *done) return;
            QLOG(Level1, "connect timed out");
            self->resolver.cancel();
            finish(false);
        });
        resolver.async_resolve(
            host, std::to_string(port),
            [self, done, finish](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
                if (*done) return;
                if (ec || results.empty()) {
                    QLOG(Level1, "host lookup failed: {}", ec.message());
                    finish(false);
                    return;
                }
                asio::ip::tcp::endpoint ep = *results.begin();
                asio::error_code oec;
                self->WorkingSocket.open(ep.protocol(), oec);
                if (oec) {
                    finish(false);
                    return;
                }
                self->WorkingSocket.async_connect(ep, [self, done, finish](const asio::error_code& cec) {
                    if (*done) return;
                    if (cec) QLOG(Level1, "connect error: {}", cec.message());
                    finish(!cec);
                });
            });
    }

    // --- receive ---
    void Arm() {
        auto space = Buffer.FreeSpace();
        auto self = shared_from_this();
        WorkingSocket.async_read_some(
            asio::buffer(space.data(), space.size()),
            [self](const asio::error_code& ec, std::size_t n) { self->OnReceive(ec, n); });
    }

    void OnReceive(const asio::error_code& ec, std::size_t n) {
        if (!open) return;  // closed or dropped meanwhile
        if (ec || n == 0) {
            if (ec && ec != asio::error::eof) QLOG(Level1, "ready error:{}", ec.message());
            Lose();
            return;
        }
        // While bytes keep coming, read on at once (the socket is non-blocking) instead of
        // waiting for the next readiness report; a few rounds at most, so that other connections
        // on this thread get their turn.
        for (int round = 0;; ++round) {
            if (!Cut(n)) return;
            if (round == kReadRounds) break;
            auto space = Buffer.FreeSpace();
            asio::error_code rec;
            n = WorkingSocket.read_some(asio::buffer(space.data(), space.size()), rec);
            if (rec == asio::error::would_block || rec == asio::error::try_again) break;
            if (rec || n == 0) {
                if (rec && rec != asio::error::eof) QLOG(Level1, "ready error:{}", rec.message());
                Lose();
                return;
            }
        }
        QLOG(Level2, "ao.msgoffset_:{} len:{}", Buffer.Buffered(), kBufferSize);
        Arm();
    }

    // n bytes were received into the buffer: the frames they complete become the run (the buffer
    // itself changes hands, the socket goes on with the run's old one), handed over under one
    // short hold of the delivery lock. False (the connection lost) for a Size above
    // the buffer.
    bool Cut(std::size_t n) {
        bool taken = true;
        const bool ok = Buffer.CommitRun(
            n, [this, &taken](std::vector<std::uint8_t>& frames, std::size_t bytes, std::size_t count) {
                run.bytes.swap(frames);
                run.used = bytes;
                run.frames = count;
                taken = Deliver() && taken;
            });
        if (!ok) {
            QLOG(Level1, "ready error:{}", Buffer.Error());
            Lose();
        } else if (!taken) {
            QLOG(Level1, "ready error:the receiver cannot take more frames");
            Lose();
        }
        return ok && taken;
    }

    // Hands the run's frames over and readies the run for the next receive. False when the run
    // receiver refused them.
    bool Deliver() {
        bool taken = true;
        if (run.frames > 0) {
            SpinLock lock(*deliveryLock);
            if (!dropped) {
                if (recvRun) {
                    taken = recvRun(run);
                } else {
                    const std::uint8_t* p = run.bytes.data();
                    for (std::size_t i = 0; i < run.frames; ++i) {
                        NetFrame frame(std::in_place);
                        p += run.DecodeAt(p, *frame);
                        recv(std::move(frame));
                    }
                }
            }
        }
        run.Clear();
        if (run.bytes.size() != FrameRun::kCapacity) {
            run.bytes = pool ? pool->Take() : std::vector<std::uint8_t>(FrameRun::kCapacity);
        }
        return taken;
    }

    // The connection is lost: close, clear Connected, deliver the one empty entry.
    void Lose() {
        Close();
        std::lock_guard lock(*deliveryLock);
        if (dropped) return;
        dropped = true;
        recv(std::nullopt);
    }

    void Close() {
        open = false;
        connected = false;
        asio::error_code ignored;
        WorkingSocket.shutdown(asio::socket_base::shutdown_both, ignored);
        WorkingSocket.close(ignored);
        // The write in flight, if any, is accounted for by its completion.
        std::size_t keep = writing ? 1 : 0;
        pendingWrites -= outbound.size() - keep;
        for (std::size_t i = keep; i < outbound.size(); ++i) Wipe(outbound[i]);
        outbound.resize(keep);
    }

    // --- send ---
    void Queue(std::vector<std::uint8_t> frame) {
        if (!open) {
            QLOG(Level1, "send dropped: connection closed");
            Wipe(frame);
            --pendingWrites;
            return;
        }
        outbound.push_back(std::move(frame));
        if (!writing) WriteNext();
    }

    void WriteNext() {
        writing = true;
        auto self = shared_from_this();
        asio::async_write(WorkingSocket, asio::buffer(outbound.front()),
                          [self](const asio::error_code& ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(const asio::error_code& ec) {
        writing = false;
        if (!outbound.empty()) {
            Wipe(outbound.front());
            outbound.pop_front();
        }
        --pendingWrites;
        if (!open || ec) {
            if (ec && open) QLOG(Level1, "send error:{}", ec.message());
            pendingWrites -= outbound.size();
            for (auto& f : outbound) Wipe(f);
            outbound.clear();
        }
        if (!open) return;
        if (ec) {
            Lose();
            return;
        }
        if (!outbound.empty()) WriteNext();
    }
};

ClientSocket::ClientSocket(NetIoThread& io, const PacketObfuscation& obfuscation,
                           std::shared_ptr<std::recursive_mutex> deliveryLock,
                           std::shared_ptr<FramePool> framePool)
    : io_(io), obfuscation_(obfuscation) {
    if (!deliveryLock) deliveryLock = std::make_shared<std::recursive_mutex>();
    ao_ = std::make_shared<AsyncObject>(io.Context(), obfuscation, std::move(deliveryLock),
                                        std::move(framePool));
}

ClientSocket::~ClientSocket() { ForceClose(); }

bool ClientSocket::ConnectToServer(const std::string& hostName, uint16_t hostPort,
                                   ConnectCallback connectCallback, RecvCallback recvCallback,
                                   std::chrono::milliseconds timeout) {
    QLOG(Level1, "ConnectToServer");
    QLOG(Level2, "SupportsIPv4:{}", true);
    QLOG(Level2, "OSSupportsIPv6:{}", true);
    ao_->recv = recvCallback ? std::move(recvCallback) : [](NetFrame) {};
    bool ok = false;
    if (io_.OnThread()) {
        QLOG(Level1, "connect refused on the I/O thread");
    } else {
        auto result = std::make_shared<std::promise<bool>>();
        auto fut = result->get_future();
        asio::post(io_.Context(), [ao = ao_, hostName, hostPort, timeout, result] {
            ao->StartConnect(hostName, hostPort, timeout, result);
        });
        // The I/O thread ends the attempt at the timeout; the margin covers a thread held up by
        // another connection's delivery.
        if (fut.wait_for(timeout + std::chrono::seconds(1)) == std::future_status::ready) {
            ok = fut.get();
        } else {
            asio::post(io_.Context(), [ao = ao_] {
                ao->abandoned = true;
                if (ao->open) ao->Close();
            });
        }
    }
    if (ok) {
        QLOG(Level1, "success!");
    } else {
        ao_->connected = false;
        QLOG(Level1, "failed");
        QLOG(Level1, "MainServer Connect failed!");
    }
    if (connectCallback) connectCallback(ok);
    return ok;
}

bool ClientSocket::SendMsg(std::span<const uint8_t> b, int length) {
    if (!ao_->connected) {
        QLOG(Level1, "send failed: not connected");
        return false;
    }
    if (length < FrameCutter::kMinFrameSize || static_cast<std::size_t>(length) > b.size()) {
        QLOG(Level1, "send failed: frame length {} of {} bytes", length, b.size());
        return false;
    }
    std::vector<std::uint8_t> frame(b.begin(), b.begin() + length);
    const uint32_t n = static_cast<uint32_t>(length);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(n >> (8 * i));
    obfuscation_.EncodeFrame(frame);
    ++ao_->pendingWrites;
    asio::post(io_.Context(), [ao = ao_, f = std::move(frame)]() mutable { ao->Queue(std::move(f)); });
    return true;
}

void ClientSocket::StopClient() {
    if (!ao_->connected) QLOG(Level1, "StopClient m_ClientSocket null");
    asio::post(io_.Context(), [ao = ao_] {
        if (!ao->open) return;
        asio::error_code ignored;
        ao->WorkingSocket.shutdown(asio::socket_base::shutdown_both, ignored);
    });
}

void ClientSocket::ForceClose() {
    {
        std::lock_guard lock(*ao_->deliveryLock);
        ao_->dropped = true;
    }
    ao_->connected = false;
    auto close = [ao = ao_] {
        if (ao->open) ao->Close();
    };
    if (io_.OnThread()) {
        close();
    } else {
        asio::post(io_.Context(), close);
    }
}

void ClientSocket::SetRunReceiver(RecvRunCallback receiver) { ao_->recvRun = std::move(receiver); }

bool ClientSocket::Connected() const { return ao_->connected; }

std::size_t ClientSocket::PendingWrites() const { return ao_->pendingWrites; }

}  // namespace quor
