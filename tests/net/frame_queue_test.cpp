#include "net/frame_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "net/frame_pool.h"
#include "net/frame_run.h"
#include "proto/packet_obfuscation.h"
#include "support/fake_game_peer.h"

namespace {

using quor::FramePool;
using quor::FrameQueue;
using quor::FrameRun;
using quor::NetFrame;
using testsupport::Bytes;
using testsupport::FakeGamePeer;

// What the handlers saw: each frame's Code, -1 for the lost connection's empty entry.
struct Seen {
    std::vector<int32_t> codes;
    std::vector<Bytes> frames;
};

class FrameQueueTest : public ::testing::Test {
protected:
    // A run as a socket hands it over: the frames obfuscated, back to back, in a pool buffer.
    FrameRun Run(const std::vector<Bytes>& plainFrames) {
        FrameRun run;
        run.obfuscation = obfuscation_;
        run.bytes = pool_->Take();
        for (const Bytes& f : plainFrames) {
            Bytes wire = f;
            obfuscation_->EncodeFrame(wire);
            std::memcpy(run.Append(wire.size()), wire.data(), wire.size());
        }
        return run;
    }
    void PushRun(const std::vector<Bytes>& plainFrames) {
        FrameRun run = Run(plainFrames);
        queue_.PushRun(run);
        EXPECT_EQ(run.frames, 0u) << "the run is left cleared";
    }
    // Drains once; fail(code) decides which frame's handler fails (returns false, or throws when
    // throws_ is set).
    bool Drain(const std::function<bool(int32_t)>& fail = nullptr) {
        return queue_.Drain([&](const NetFrame& f) {
            const int32_t code = f ? FakeGamePeer::CodeOf(*f) : -1;
            seen_.codes.push_back(code);
            if (f) seen_.frames.push_back(*f);
            if (fail && fail(code)) {
                if (throws_) throw std::runtime_error("bad frame");
                return false;
            }
            return true;
        });
    }
    static Bytes Frame(int32_t code, std::size_t bytes = 12) { return FakeGamePeer::PlainFrame(code, bytes); }

    std::shared_ptr<const quor::PacketObfuscation> obfuscation_ = std::make_shared<quor::PacketObfuscation>();
    std::shared_ptr<std::recursive_mutex> lock_ = std::make_shared<std::recursive_mutex>();
    std::shared_ptr<FramePool> pool_ = std::make_shared<FramePool>();
    FrameQueue queue_{lock_, pool_};
    Seen seen_;
    bool throws_ = false;
};

TEST_F(FrameQueueTest, RunsAndSingleEntriesAreHandedInOrderAsPlainFrames) {
    const Bytes big = Frame(10020, 5000);
    Bytes shortFrame(6, 0x11);  // a Size of 6: handed over as it is
    const int32_t six = 6;
    std::memcpy(shortFrame.data(), &six, 4);
    PushRun({Frame(1), big, shortFrame});
    queue_.Push(NetFrame(Frame(2)));
    PushRun({Frame(3, 80)});
    queue_.Push(std::nullopt);
    EXPECT_EQ(queue_.Size(), 6u) << "each frame of a run counts";
    EXPECT_TRUE(Drain());
    ASSERT_EQ(seen_.codes.size(), 6u);
    EXPECT_EQ(seen_.codes[0], 1);
    EXPECT_EQ(seen_.codes[1], 10020);
    EXPECT_EQ(seen_.codes[3], 2);
    EXPECT_EQ(seen_.codes[4], 3);
    EXPECT_EQ(seen_.codes[5], -1);
    EXPECT_EQ(seen_.frames[0], Frame(1));
    EXPECT_EQ(seen_.frames[1], big);
    EXPECT_EQ(seen_.frames[2], shortFrame);
    EXPECT_EQ(seen_.frames[4], Frame(3, 80));
    EXPECT_EQ(queue_.Size(), 0u);
    EXPECT_EQ(pool_->Kept(), 2u) << "both runs' buffers went back";
    EXPECT_TRUE(Drain()) << "nothing left";
    EXPECT_EQ(seen_.codes.size(), 6u);
}

TEST_F(FrameQueueTest, AFailingHandlerLeavesTheRestAtTheFrontForTheNextDrain) {
    struct Case {
        const char* what;
        bool throws;
        int32_t failAt;
    } cases[] = {
        {"false amid a run", false, 12},
        {"throws amid a run", true, 12},
        {"false at a run's last frame", false, 13},
        {"false at a single entry", false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen_ = {};
        throws_ = c.throws;
        PushRun({Frame(11), Frame(12), Frame(13)});
        queue_.Push(NetFrame(Frame(20)));
        PushRun({Frame(30), Frame(31)});
        EXPECT_FALSE(Drain([&](int32_t code) { return code == c.failAt; }));
        const std::size_t handled = seen_.codes.size();
        EXPECT_EQ(seen_.codes.back(), c.failAt);
        EXPECT_EQ(queue_.Size(), 6u - handled) << "the failed entry is gone, the rest waits";
        // Queued meanwhile: behind the rest.
        PushRun({Frame(40)});
        queue_.Push(NetFrame(Frame(41)));
        EXPECT_TRUE(Drain());
        std::vector<int32_t> all = {11, 12, 13, 20, 30, 31, 40, 41};
        EXPECT_EQ(seen_.codes, all) << "each frame once, in order";
        EXPECT_EQ(queue_.Size(), 0u);
    }
}

TEST_F(FrameQueueTest, SmallRunsJoinTheLastWaitingRunAndKeepTheirOrder) {
    PushRun({Frame(1)});
    const std::size_t keptBefore = pool_->Kept();
    FrameRun small = Run({Frame(2), Frame(3)});
    queue_.PushRun(small);
    EXPECT_EQ(small.bytes.size(), FrameRun::kCapacity) << "copied: the socket keeps its buffer";
    pool_->Give(std::move(small.bytes));
    // Too big to be copied: queued on its own.
    FrameRun large = Run({Frame(4, FrameQueue::kJoinBytes + 1)});
    queue_.PushRun(large);
    EXPECT_TRUE(large.bytes.empty()) << "taken whole";
    PushRun({Frame(5)});
    queue_.Push(std::nullopt);
    PushRun({Frame(6)});  // after a single entry: a run of its own
    EXPECT_EQ(queue_.Size(), 7u);
    EXPECT_TRUE(Drain());
    std::vector<int32_t> all = {1, 2, 3, 4, 5, -1, 6};
    EXPECT_EQ(seen_.codes, all);
    EXPECT_EQ(seen_.frames[1], Frame(2));
    EXPECT_EQ(seen_.frames[4], Frame(5));
    EXPECT_GE(pool_->Kept(), keptBefore);
}

TEST_F(FrameQueueTest, ADrainInsideAHandlerHandsNothing) {
    PushRun({Frame(1), Frame(2)});
    int inner = 0;
    EXPECT_TRUE(queue_.Drain([&](const NetFrame& f) {
        seen_.codes.push_back(FakeGamePeer::CodeOf(*f));
        EXPECT_TRUE(queue_.Drain([&](const NetFrame&) {
            ++inner;
            return true;
        }));
        return true;
    }));
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(seen_.codes, (std::vector<int32_t>{1, 2}));
}

}  // namespace

TEST_F(FrameQueueTest, PastItsBoundTheQueueRefusesAndDropsWhatItHeldButTakesTheEmptyEntry) {
    // Runs of one whole receive each (too large to join), then single frames: each kind fills
    // the queue up to its bound and no further, however many more come.
    struct Case {
        const char* what;
        bool runs;
    } cases[] = {{"runs", true}, {"single frames", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen_ = {};
        std::size_t pushed = 0, heldBefore = 0;
        bool refused = false;
        while (!refused && pushed < 100000) {
            heldBefore = queue_.HeldBytes();
            if (c.runs) {
                FrameRun run = Run({Frame(3, FrameQueue::kJoinBytes + 1)});
                refused = !queue_.PushRun(run);
                if (refused) {
                    EXPECT_EQ(run.frames, 1u) << "a refused run is left as it was";
                }
            } else {
                refused = !queue_.Push(NetFrame(Frame(3, 2000)));
            }
            if (!refused) ++pushed;
            ASSERT_LE(queue_.HeldBytes(), FrameQueue::kMaxHeldBytes);
        }
        ASSERT_TRUE(refused);
        // Refused only when the next entry would not fit below the bound.
        EXPECT_GT(heldBefore + 2 * FrameRun::kCapacity, FrameQueue::kMaxHeldBytes);
        EXPECT_EQ(queue_.Size(), 0u);
        EXPECT_EQ(queue_.HeldBytes(), 0u);
        EXPECT_LE(pool_->Kept(), FramePool::kMaxKept);
        // The lost connection's entry is taken, and it is all the next drain hands out.
        EXPECT_TRUE(queue_.Push(std::nullopt));
        EXPECT_TRUE(Drain());
        EXPECT_EQ(seen_.codes, std::vector<int32_t>{-1});
        // After the drain the queue takes frames again.
        PushRun({Frame(7)});
        EXPECT_TRUE(Drain());
        EXPECT_EQ(seen_.codes, (std::vector<int32_t>{-1, 7}));
    }
}
