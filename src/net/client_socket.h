#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/net_frame.h"
#include "proto/packet_obfuscation.h"

namespace quor {

class NetIoThread;
class FramePool;
struct FrameRun;

// One TCP connection to one server, made for one attempt and never reconnected.
//
// The connect is synchronous for the caller (bounded by a timeout); receiving is asynchronous
// on the I/O thread into an 8,192-byte buffer, cut into frames, de-obfuscated and handed to the
// receive callback one frame at a time, in order (or, with a run receiver, the buffer's whole
// frames handed over at once, decoded by whoever hands them on). A Size below 4 discards the buffered bytes
// and a Size of 4 to 7 is handed over as it is; the connection stays. A lost connection (failed receive, peer
// close, a Size above the buffer, a failed send, a run the run receiver cannot take) closes the socket and
// hands over one empty entry. Sends are
// obfuscated and queued: one write in flight, the rest wait in order; their bytes are wiped once written or
// dropped.
//
// The socket lives in a shared receive state (AsyncObject) that every pending completion holds,
// and is touched only on the I/O thread, so nothing uses it after it was closed. The frames of one
// receive are cut first and then delivered together under the delivery lock; ForceClose takes the
// same lock, so nothing is delivered once it returns. The owner may pass its own (recursive) lock, e.g. the
// one over its receive queues.
class ClientSocket {
public:
    static constexpr std::size_t kBufferSize = 8192;

    // A complete plain frame, or none when the connection is lost. Runs on the I/O thread with
    // the delivery lock held: it must only hand the frame over.
    using RecvCallback = std::function<void(NetFrame msgByte)>;
    // The frames of one receive at once, as one run of still obfuscated frames (the callee may
    // take its buffer and leaves it cleared), instead of one decoded frame per call; the same
    // lock and thread rules. The lost connection's empty entry still goes to the RecvCallback.
    // False when the callee cannot take the run (its queue is full): the connection is then lost.
    using RecvRunCallback = std::function<bool(FrameRun& run)>;
    // The connect's result, on the connecting thread, after the receive was armed.
    using ConnectCallback = std::function<void(bool bconnect)>;

    struct AsyncObject;

    // With a frame pool, a run receiver's buffers are replaced by buffers taken from it (the
    // consumer gives them back once handled); without one, each run taken gets a new buffer.
    ClientSocket(NetIoThread& io, const PacketObfuscation& obfuscation,
                 std::shared_ptr<std::recursive_mutex> deliveryLock = nullptr,
                 std::shared_ptr<FramePool> framePool = nullptr);
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Resolves hostName (first address of the answer), connects within timeout and arms the
    // receive; then calls connectCallback with the result. Returns the result too. Not to be
    // called on the I/O thread.
    bool ConnectToServer(const std::string& hostName, uint16_t hostPort, ConnectCallback connectCallback,
                         RecvCallback recvCallback,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

    // Sends one frame of length bytes from b (its first 4 bytes are its Size; the size bytes
    // sent are length). Queued on the I/O thread; false, with a log line, when there is no
    // connected socket or length is outside 8 ... b.size(). A later write failure is logged and
    // closes the connection (the empty entry follows).
    bool SendMsg(std::span<const uint8_t> b, int length);
    bool SendMsg(std::span<const uint8_t> b) { return SendMsg(b, static_cast<int>(b.size())); }

    // Shuts the socket down in both directions; the pending receive then ends as a closed
    // connection and delivers the empty entry.
    void StopClient();
    // Closes and drops the socket at once; nothing is delivered after this returns.
    void ForceClose();

    // Before ConnectToServer: received frames go to receiver, a run per receive, instead of the
    // receive callback.
    void SetRunReceiver(RecvRunCallback receiver);

    bool Connected() const;
    // Writes queued or in flight (for tests and the benchmark).
    std::size_t PendingWrites() const;

private:
    NetIoThread& io_;
    PacketObfuscation obfuscation_;
    std::shared_ptr<AsyncObject> ao_;
};

}  // namespace quor
