// Arbitrary text as the service-status file the patch server sends ("/server_KOR.json"): read or
// refused, never thrown; an update link that passes the check is https (the scheme in any case).

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "title/service_status.h"

namespace {

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    return url.size() >= kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char want, char got) {
               return want == std::tolower(static_cast<unsigned char>(got));
           });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto status = quor::ServiceStatus::Parse(text, &error)) {
        if (quor::IsSafeUpdateUrl(status->clientupdate_url) && !StartsWithHttps(status->clientupdate_url))
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal says why
    }
    if (quor::IsSafeUpdateUrl(text) && !StartsWithHttps(text)) std::abort();
    return 0;
}
