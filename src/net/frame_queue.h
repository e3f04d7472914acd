#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "net/frame_run.h"
#include "net/net_frame.h"

namespace quor {

class FramePool;

// A first-in first-out queue of received entries, filled on a socket thread and drained on the
// main thread.
//
// A socket hands a whole receive's frames at once as a run (PushRun), or single entries (Push; the
// lost connection's empty entry too). Both run under the shared (recursive) lock, which the
// socket's delivery already holds. Drain takes every entry queued so far under one hold of the
// lock, then hands the frames to the handler one at a time, in order, with the lock released: a
// socket thread that delivers meanwhile queues behind them for the next drain and never waits on
// a handler. A frame of a run is handed as a NetFrame the queue owns, valid during the call only.
// When a handler fails (returns false or throws), that entry is gone and the entries not yet
// handled go back to the front of the queue, ahead of anything queued meanwhile. A run's buffer
// goes back to the pool once its frames were handled. A seal limits the next drain to the entries
// queued before it; what arrives after it is never joined onto them and waits for the drain after.
//
// The queue holds at most kMaxHeldBytes. A frame or run that would take it past that is refused
// (Push and PushRun return false), and what the queue holds is dropped: a server that sends faster
// than the client handles is treated as a lost connection, whose empty entry is always taken.
class FrameQueue {
public:
    using Handler = std::function<bool(const NetFrame& entry)>;
    // A run this small is copied onto the end of the last queued run when it fits, so that many
    // small receives waiting for a slow drain share buffers.
    static constexpr std::size_t kJoinBytes = 1024;
    // The bound of what the queue holds (the entries' records and their buffers). In play a server
    // answers a request with a few frames of at most 8,192 bytes each, and the queue is drained
    // every frame, so it holds some tens of KiB at the most (the lobby's first answers); 4 MiB, 512
    // whole receive buffers, is over a hundred times that and is reached only by a flood.
    static constexpr std::size_t kMaxHeldBytes = std::size_t(4) << 20;

    explicit FrameQueue(std::shared_ptr<std::recursive_mutex> lock,
                        std::shared_ptr<FramePool> pool = nullptr);
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;
    ~FrameQueue();

    // Socket thread. Takes the lock (a no-op cost when the caller already holds it). False when
    // the frame would pass the bound: it is not queued, and what was queued is dropped. The empty
    // entry is always queued.
    bool Push(NetFrame entry);
    // Socket thread: every frame of one receive, in order. Takes the run's buffer when it keeps
    // the run (run.bytes is left empty then) and clears the run. False when the run would pass the
    // bound: the run is left as it is, and what was queued is dropped.
    bool PushRun(FrameRun& run);
    // Frames queued (each frame of a run counts).
    std::size_t Size() const;
    // The bytes the queued entries hold (their records and buffers), at most about kMaxHeldBytes.
    std::size_t HeldBytes() const;
    // Main thread. True when every entry taken was handled. Takes only the entries queued before
    // the seal, when there is one, and lifts it.
    bool Drain(const Handler& handle);
    // Main thread: the next drain takes only the entries queued so far. Sealing again moves the
    // seal to the end of the queue.
    void Seal();
    // Main thread: lifts the seal, if any; the next drain takes everything again.
    void Unseal();

private:
    struct Entry {
        FrameRun run;          // the frames from offset next on, when isRun
        std::size_t next = 0;  // the first frame not yet handled
        NetFrame frame;        // the single entry, when not isRun
        bool isRun = false;
        std::size_t Frames() const { return isRun ? run.frames : 1; }
        std::size_t Held() const {
            return sizeof(Entry) + (isRun ? run.bytes.capacity() : frame ? frame->capacity() : 0);
        }
    };

    // Under the lock: would n more bytes pass the bound? Then the queued entries are dropped.
    bool Overflows(std::size_t n);

    std::shared_ptr<std::recursive_mutex> lock_;
    std::shared_ptr<FramePool> pool_;
    // Vectors, not deques: swapped whole by the drain, they keep their storage, so that neither
    // thread allocates for the queue in the steady state.
    std::vector<Entry> queue_;
    std::size_t queuedFrames_ = 0;        // under the lock: frames in queue_
    std::size_t heldBytes_ = 0;           // under the lock: what the entries of queue_ hold
    std::atomic<std::size_t> queued_{0};  // queuedFrames_, readable without the lock
    static constexpr std::size_t kNoSeal = static_cast<std::size_t>(-1);
    std::size_t sealedEntries_ = kNoSeal;  // under the lock: the entries of queue_ before the seal
    // Main thread only: the entries of the running drain, and the frame handed to the handler.
    std::vector<Entry> work_;
    NetFrame current_;
    bool draining_ = false;
};

}  // namespace quor
