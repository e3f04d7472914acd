/*
 * Runs web requests against a local test server that serves a fresh directory and can be told to
 * misbehave for a given path. A test sets the fault and pace first, starts the request, waits for
 * it within a time bound and then reads its error, status, byte counts and body. The transfer goes
 * on in the background, so progress can be polled and a request cancelled or dropped halfway.
 * Faults belong to the server and stay set until changed, which matters when one test makes
 * several requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/bundle_writer.h"
#include "engine/web_request.h"
#include "support/patch_server.h"
#include "support/test_paths.h"

using engine::WebRequest;
using engine::WebRequestSettings;
using testsupport::PatchFault;
using testsupport::PatchServer;
using namespace std::chrono_literals;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::FreshDir("web-request");
        // 65536 bytes of repeating alphabet: long enough to be cut, slowed or stalled partway, and
        // with a content that can be compared exactly.
        for (size_t i = 0; i < 64 * 1024; ++i) file_.push_back(static_cast<char>('a' + i % 26));
        ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "Android" / "sound", engine::AsBytes(file_)));
        ASSERT_TRUE(
            engine::WriteFileAtomic(dir_ / "Android" / "patch.json", engine::AsBytes(R"({"version": 7})")));
        server_ = std::make_unique<PatchServer>(dir_);
        ASSERT_TRUE(server_->Start());
    }
    void TearDown() override { server_.reset(); }

    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }

    // Polls like the main loop does, bounded in time.
    static void Finish(WebRequest& r, std::chrono::milliseconds bound = 5000ms) {
        // A failed ASSERT leaves only this helper; the calling test goes on with the unfinished
        // request.
        ASSERT_TRUE(r.Wait(bound)) << "request did not finish: " << r.url();
    }

    std::filesystem::path dir_;
    std::string file_;
    std::unique_ptr<PatchServer> server_;
};

}  // namespace

TEST_F(WebRequestTest, FetchesTheBody) {
    auto r = WebRequest::Get(Url("/Android/patch.json"));
    Finish(*r);
    EXPECT_FALSE(r->hasError()) << r->error();
    EXPECT_EQ(r->httpStatus(), 200);
    EXPECT_EQ(r->bodyText(), R"({"version": 7})");
    EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(r->bytesReceived(), r->body().size());
    // Exactly one request reached the server, so a plain fetch neither probes first nor repeats
    // itself.
    EXPECT_EQ(server_->RequestCount("/Android/patch.json"), 1);
}

TEST_F(WebRequestTest, ReportsProgressWhileASlowTransferRuns) {
    server_->SetFault("/Android/sound", PatchFault::Slow);
    // 64 KiB in pieces of 8 KiB every 30 ms takes about 8 steps or 240 ms, so polling every 5 ms
    // sees values between 0 and 1.
    server_->SetSlowPace(8 * 1024, 30ms);
    auto r = WebRequest::Get(Url("/Android/sound"));
    float last = 0.0f;
    bool sawPartial = false;
    const auto until = std::chrono::steady_clock::now() + 5s;
    // The deadline keeps a hanging transfer from blocking the test; the assertion after the loop
    // then reports it.
    while (!r->isDone() && std::chrono::steady_clock::now() < until) {
        const float p = r->progress();
        // Progress may stand still between two polls but must not go back.
        EXPECT_GE(p, last);
        EXPECT_LE(p, 1.0f);
        if (p > 0.0f && p < 1.0f) sawPartial = true;
        last = p;
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(r->isDone());
    EXPECT_TRUE(sawPartial);
    EXPECT_FALSE(r->hasError()) << r->error();
    EXPECT_EQ(r->bytesExpected(), file_.size());
    EXPECT_EQ(r->bodyText(), file_);
    auto taken = r->takeBody();
    EXPECT_EQ(taken.size(), file_.size());
}

TEST_F(WebRequestTest, BrokenAnswersAreErrors) {
    struct Case {
        const char* label;
        std::string path;
        PatchFault fault;
        // The status stays 200 for answers that break in the body, because the status line had
        // already arrived; only hasError tells them from a good answer.
        long status;
    };
    const Case cases[] = {
        {"missing file", "/Android/absent", PatchFault::None, 404},
        {"forced 404", "/Android/patch.json", PatchFault::NotFound, 404},
        {"truncated body", "/Android/sound", PatchFault::Truncated, 200},
        {"wrong size", "/Android/sound", PatchFault::WrongSize, 200},
        {"closed mid-transfer", "/Android/sound", PatchFault::CloseMidTransfer, 200},
    };
    for (const auto& c : cases) {
        server_->SetFault(c.path, c.fault);
        auto r = WebRequest::Get(Url(c.path));
        Finish(*r);
        EXPECT_TRUE(r->hasError()) << c.label;
        EXPECT_FALSE(r->error().empty()) << c.label;
        EXPECT_EQ(r->httpStatus(), c.status) << c.label;
        if (c.status == 200) {
            EXPECT_LT(r->progress(), 1.0f) << c.label;  // the body never completed
        }
        // Cleared so that no later case inherits the fault of this one.
        server_->SetFault(c.path, PatchFault::None);
    }
}

TEST_F(WebRequestTest, IdleTransferTimesOut) {
    server_->SetFault("/Android/sound", PatchFault::Stall);
    WebRequestSettings s;
    // Far below the 3 s allowed at the end, so a pass shows that this setting ended the transfer.
    s.idleTimeout = 300ms;
    const auto start = std::chrono::steady_clock::now();
    auto r = WebRequest::Get(Url("/Android/sound"), s);
    Finish(*r, 4000ms);
    EXPECT_TRUE(r->hasError());
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    // Some bytes did arrive, so the timeout struck a transfer under way and not the connecting.
    EXPECT_GT(r->bytesReceived(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

// Bytes keep coming, far too slowly: the minimum-speed rule ends the transfer with an error.
TEST_F(WebRequestTest, TricklingTransferEndsByTheMinimumSpeed) {
    server_->SetFault("/Android/sound", PatchFault::Slow);
    server_->SetSlowPace(16, 50ms);  // about 320 bytes a second, never idle
    WebRequestSettings s;
    // The pace of 320 bytes a second stays under 1024 for the whole second. At that pace the 65536
    // bytes would need over 200 s, so finishing within the 8 s bound can only come from this rule.
    s.minSpeedBytesPerSecond = 1024;
    s.minSpeedTime = 1s;
    auto r = WebRequest::Get(Url("/Android/sound"), s);
    Finish(*r, 8000ms);
    EXPECT_TRUE(r->hasError());
    EXPECT_GT(r->bytesReceived(), 0u);
    EXPECT_LT(r->bytesReceived(), file_.size());
    // The text tells this ending from the idle timeout, which says "timed out".
    EXPECT_NE(r->error().find("too slow"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, CancelAndDestructionInFlight) {
    server_->SetFault("/Android/sound", PatchFault::Stall);
    auto r = WebRequest::Get(Url("/Android/sound"));
    while (r->bytesReceived() == 0 && !r->isDone()) std::this_thread::sleep_for(1ms);
    // The loop above waits for the first bytes, so the cancel meets a transfer that is under way.
    r->cancel();
    Finish(*r, 2000ms);
    EXPECT_EQ(r->error(), "cancelled");

    // Dropped while stalled: the destructor stops the worker promptly.
    const auto start = std::chrono::steady_clock::now();
    {
        auto dropped = WebRequest::Get(Url("/Android/sound"));
        // Gives the transfer time to begin; the measured time below includes these 50 ms.
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(WebRequestTest, RefusesWhatItShouldNotFetch) {
    WebRequestSettings small;
    // The file has 65536 bytes, so this limit is passed early in the transfer.
    small.maxBodyBytes = 1000;
    auto tooBig = WebRequest::Get(Url("/Android/sound"), small);
    Finish(*tooBig);
    EXPECT_TRUE(tooBig->hasError());
    EXPECT_NE(tooBig->error().find("larger than"), std::string::npos) << tooBig->error();

    auto file = WebRequest::Get("file:///etc/hostname");
    Finish(*file);
    EXPECT_TRUE(file->hasError());
    EXPECT_TRUE(file->body().empty());

    // Nobody listens on the server's port once it is stopped.
    const std::string url = Url("/Android/patch.json");
    // The address was built while the server still ran; stopping it leaves a port that refuses
    // connections.
    server_->Stop();
    WebRequestSettings quick;
    quick.connectTimeout = 1000ms;
    auto refused = WebRequest::Get(url, quick);
    Finish(*refused, 3000ms);
    EXPECT_TRUE(refused->hasError());
    // No answer arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(refused->httpStatus(), 0);
}

TEST_F(WebRequestTest, WaitingForAllRequestsEndsWhenTheLastOneIsDone) {
    server_->SetFault("/Android/sound", PatchFault::Slow);
    // The sound file takes about four steps of 20 ms, so the wait has to outlast the quick
    // request.
    server_->SetSlowPace(16 * 1024, 20ms);
    auto slow = WebRequest::Get(Url("/Android/sound"));
    auto quick = WebRequest::Get(Url("/Android/patch.json"));
    // The wait takes no list of requests: it covers those in flight, whoever started them.
    ASSERT_TRUE(WebRequest::WaitForAll(5000ms));
    EXPECT_TRUE(slow->isDone());
    EXPECT_TRUE(quick->isDone());
    EXPECT_EQ(slow->bodyText(), file_);

    // One that never ends keeps the wait from ending until it is cancelled.
    server_->SetFault("/Android/patch.json", PatchFault::Stall);
    auto stalled = WebRequest::Get(Url("/Android/patch.json"));
    // False means that the time ran out; the stalled request is left running, not cancelled.
    EXPECT_FALSE(WebRequest::WaitForAll(100ms));
    EXPECT_FALSE(stalled->isDone());
    stalled->cancel();
    // A cancelled request counts as done, so the wait can end.
    EXPECT_TRUE(WebRequest::WaitForAll(5000ms));
    EXPECT_EQ(stalled->error(), "cancelled");
}
