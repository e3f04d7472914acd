#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "proto/packet_obfuscation.h"

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// A loopback stand-in for the main or game server: listens on 127.0.0.1 at a free port, speaks
// the obfuscated frame format with the same key, answers frames by script per code, and can
// send unsolicited frames, raw bytes (split anywhere), malformed sizes, close the connection or
// stop answering. It runs its own I/O thread; every call is safe from the test thread. The
// destructor stops it. "The client" below is the most recently accepted connection.
class FakeGamePeer {
public:
    // Plain frames to send back for one received plain frame.
    using Script = std::function<std::vector<Bytes>(std::span<const std::uint8_t> frame)>;

    explicit FakeGamePeer(const quor::PacketObfuscation& obfuscation = quor::PacketObfuscation());
    // Listens at a given port (one a stopped peer used, say: the client dials it again).
    explicit FakeGamePeer(uint16_t port,
                          const quor::PacketObfuscation& obfuscation = quor::PacketObfuscation());
    ~FakeGamePeer();
    FakeGamePeer(const FakeGamePeer&) = delete;
    FakeGamePeer& operator=(const FakeGamePeer&) = delete;

    std::string Host() const { return "127.0.0.1"; }
    uint16_t Port() const { return port_; }
    // Closes every connection and the listener; later calls do nothing.
    void Stop();

    // --- scripted answers ---
    // When a frame with this code arrives, sends what the script returns.
    void OnCode(int32_t code, Script script);
    // When a frame with this code arrives, sends these plain frames.
    void Answer(int32_t code, std::vector<Bytes> plainFrames);
    // Stops (or resumes) answering; received frames are still recorded.
    void SetSilent(bool silent);

    // --- what arrived ---
    std::vector<Bytes> Received() const;  // plain frames, in arrival order
    std::vector<int32_t> ReceivedCodes() const;
    bool WaitReceived(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    std::size_t Accepted() const;  // connections accepted so far
    bool WaitAccepted(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    // The client's connection ended (it closed, or the peer closed it).
    bool WaitClientGone(std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    // A frame from the client had an impossible Size (the peer then closed that connection).
    bool SawBadFrame() const;

    // --- sending to the client ---
    // One plain frame, obfuscated.
    void SendFrame(std::span<const std::uint8_t> plainFrame);
    // Bytes exactly as given (already obfuscated, or garbage).
    void SendRaw(std::span<const std::uint8_t> bytes);
    // Bytes in pieces cut at the given offsets, each piece written and flushed separately with
    // the gap between them.
    void SendPieces(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& cuts,
                    std::chrono::microseconds gap = std::chrono::microseconds(500));
    // Waits until everything queued for the client is written.
    bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    // Closes the client's connection.
    void CloseClient();

    // --- frame helpers ---
    Bytes Obfuscate(std::span<const std::uint8_t> plainFrame) const;
    // A plain frame of Code `code` and `bytes` bytes in all (at least 8; zero fields) whose Size
    // field says `size`.
    static Bytes PlainFrame(int32_t code, std::size_t bytes, int32_t size);
    static Bytes PlainFrame(int32_t code, std::size_t bytes) {
        return PlainFrame(code, bytes, static_cast<int32_t>(bytes));
    }
    static int32_t CodeOf(std::span<const std::uint8_t> plainFrame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint16_t port_ = 0;
};

}  // namespace testsupport
