// Arbitrary text as the service-status file the patch server sends ("/server_KOR.json"): read or
// refused, never thrown; an update link that passes the check is https.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "title/service_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto status = quor::ServiceStatus::Parse(text, &error)) {
        if (quor::IsSafeUpdateUrl(status->clientupdate_url) &&
            !status->clientupdate_url.starts_with("https://"))
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal says why
    }
    (void)quor::IsSafeUpdateUrl(text);
    return 0;
}
