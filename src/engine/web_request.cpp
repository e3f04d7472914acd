/*
 * Runs each HTTP GET on its own thread with libcurl while the owner polls for the result. Get
 * starts the worker, Run drives the transfer, and curl calls the WebRequestCallbacks functions on
 * that same thread to fill the body and update atomic counters. The error, status and body are
 * plain members, handed to the owner through done_, so their accessors check isDone first. A
 * process-wide count of running workers serves WaitForAll.
 */
#include "engine/web_request.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>

namespace engine {

namespace {

std::once_flag gCurlInit;

// The requests whose worker has not finished yet.
struct InFlight {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};
InFlight& Running() {
    static InFlight running;
    return running;
}

std::int64_t NowMicros() {
    // A steady clock, so that setting the system time cannot trigger or delay the idle timeout.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The address names https (the scheme in any case).
bool StartsSecure(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() < kScheme.size()) return false;
    // The cast matters: std::tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    return true;
}

// body() and error() return references, so they need something to refer to while the worker may
// still be writing the real members.
const Bytes kNoBody;
const std::string kNoError;

}  // namespace

// curl takes plain function pointers, hence static functions that get the request through the user
// pointer. Being a friend lets them reach its private members.
struct WebRequestCallbacks {
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        self->lastActivity_.store(NowMicros(), std::memory_order_relaxed);
        // Checked before the insert, so the stored body never exceeds the limit. With a limit of
        // 10 and 8 bytes held, a chunk of 2 is accepted and one of 3 is refused. tooLarge_ lets
        // Run tell this from other write errors.
        if (self->body_.size() + n > self->settings_.maxBodyBytes) {
            self->tooLarge_ = true;
            return 0;  // makes curl stop with a write error
        }
        self->body_.insert(self->body_.end(), data, data + n);
        self->received_.store(self->body_.size(), std::memory_order_relaxed);
        return n;
    }
    static size_t Header(char*, size_t size, size_t count, void* user) {
        // Header content is not kept; its arrival only restarts the idle clock. Returning less
        // than the full size would make curl fail the transfer.
        static_cast<WebRequest*>(user)->lastActivity_.store(NowMicros(), std::memory_order_relaxed);
        return size * count;
    }
    static int Progress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
        auto* self = static_cast<WebRequest*>(user);
        // curl reports 0 while the size is unknown, which must not overwrite a known size.
        if (dltotal > 0)
            self->expected_.store(static_cast<std::uint64_t>(dltotal), std::memory_order_relaxed);
        // A nonzero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which Run reports as
        // "cancelled".
        return self->cancel_.load(std::memory_order_relaxed) ? 1 : 0;
    }
};

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestSettings settings) {
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<WebRequest> r(new WebRequest(std::move(url), settings));
    {
        // Counted before the thread starts, so a WaitForAll right after Get cannot miss a worker
        // that has yet to run.
        std::lock_guard lock(Running().mutex);
        ++Running().count;
    }
    // The raw pointer stays valid because the destructor joins the thread before the members go.
    r->worker_ = std::thread([self = r.get()] {
        self->Run();
        std::lock_guard lock(Running().mutex);
        if (--Running().count == 0) Running().idle.notify_all();
    });
    return r;
}

WebRequest::WebRequest(std::string url, WebRequestSettings settings)
    : url_(std::move(url)), settings_(settings) {}

WebRequest::~WebRequest() {
    // Without the cancel, the join could last as long as the rest of the transfer.
    cancel();
    if (worker_.joinable()) worker_.join();
}

float WebRequest::progress() const {
    // A failed request falls through and keeps showing the share it received, such as 0.25 for 50
    // of 200 bytes.
    if (isDone()) {
        if (error_.empty()) return 1.0f;
    }
    const auto total = bytesExpected();
    if (total == 0) return 0.0f;
    const double p = static_cast<double>(bytesReceived()) / static_cast<double>(total);
    return static_cast<float>(p > 1.0 ? 1.0 : p);
}

const std::string& WebRequest::error() const { return isDone() ? error_ : kNoError; }
const Bytes& WebRequest::body() const { return isDone() ? body_ : kNoBody; }
std::string WebRequest::bodyText() const {
    const Bytes& b = body();
    return std::string(b.begin(), b.end());
}
Bytes WebRequest::takeBody() {
    if (!isDone()) return {};
    // Once done_ is set the worker no longer touches body_, so it can be moved out without a lock.
    // A later body() no longer has the data.
    return std::move(body_);
}

bool WebRequest::Wait(std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Done is tested before the deadline, so a zero timeout still returns true for a finished
    // request.
    while (!isDone()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool WebRequest::WaitForAll(std::chrono::milliseconds timeout) {
    std::unique_lock lock(Running().mutex);
    // The wait releases the mutex, which the workers need to lower the count.
    return Running().idle.wait_for(lock, timeout, [] { return Running().count == 0; });
}

// Uses a multi handle for a single transfer so that the loop regains control between steps and can
// check for cancel and idleness. Failures set the local error and still reach the cleanup and
// done_ at the end.
void WebRequest::Run() {
    std::string error;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    char curlError[CURL_ERROR_SIZE] = {0};
    if (!easy || !multi) {
        error = "cannot start the transfer";
    } else {
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A transfer that starts on https stays on it: a redirect to http would hand the rest of
        // it to anyone on the way.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, StartsSecure(url_) ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for timeouts, which do not suit a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(settings_.connectTimeout.count()));
        if (settings_.minSpeedBytesPerSecond > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                             static_cast<long>(settings_.minSpeedBytesPerSecond));
            // A time of 0 would switch curl's low speed check off, hence the minimum of 1.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                             static_cast<long>(std::max<std::int64_t>(1, settings_.minSpeedTime.count())));
        }
        if (!settings_.trustedCertificates.empty()) {
            curl_blob trusted{settings_.trustedCertificates.data(), settings_.trustedCertificates.size(),
                              CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &trusted);
        }
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestCallbacks::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestCallbacks::Header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // curl calls the progress function only when NOPROGRESS is 0.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebRequestCallbacks::Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_multi_add_handle(multi, easy);

        // Idle time counts from here, so connecting is covered too. Left at its initial 0, the
        // first check could time out at once.
        lastActivity_.store(NowMicros(), std::memory_order_relaxed);
        const std::int64_t idle =
            std::chrono::duration_cast<std::chrono::microseconds>(settings_.idleTimeout).count();
        bool finished = false;
        CURLcode result = CURLE_OK;
        while (!finished) {
            int running = 0;
            CURLMcode mc = curl_multi_perform(multi, &running);
            if (mc != CURLM_OK) {
                error = std::string("transfer failed: ") + curl_multi_strerror(mc);
                break;
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) {
                    result = msg->data.result;
                    finished = true;
                }
            // Tested before cancel and idleness, so a transfer that has just completed keeps its
            // own result.
            if (finished) break;
            if (cancel_.load(std::memory_order_relaxed)) {
                error = "cancelled";
                break;
            }
            if (NowMicros() - lastActivity_.load(std::memory_order_relaxed) > idle) {
                error = "timed out: no data for " + std::to_string(settings_.idleTimeout.count()) + " ms";
                break;
            }
            // Sleeps until there is socket activity, but at most 10 ms, so a cancel is noticed
            // soon without spinning.
            curl_multi_poll(multi, nullptr, 0, 10, nullptr);
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        status_ = status;
        if (finished) {
            // The order picks the most specific reason. An oversized body also arrives as a curl
            // write error, so tooLarge_ comes before the general result, and the HTTP status
            // counts only when the transfer itself succeeded.
            if (result == CURLE_ABORTED_BY_CALLBACK && cancel_.load(std::memory_order_relaxed)) {
                error = "cancelled";
            } else if (tooLarge_) {
                error = "answer larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
            } else if (result != CURLE_OK) {
                // curl may leave the buffer empty, in which case the generic text for the code is
                // used.
                error = curlError[0] ? std::string(curlError) : std::string(curl_easy_strerror(result));
            } else if (status >= 400) {
                error = "HTTP " + std::to_string(status);
            }
        }
        // The easy handle has to leave the multi handle before either is cleaned up.
        curl_multi_remove_handle(multi, easy);
    }
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    error_ = std::move(error);
    // Must stay the last step: once the owner sees true it may read the error, status and body, so
    // no write to them may follow.
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
