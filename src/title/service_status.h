#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

// The service-status file of an edition ("/server_KOR.json", "/server_ENG.json"): the lowest
// accepted client version with its update link, and the service-open flag with its message.
// A missing key, or one of another JSON type, reads as 0, false or no text: a file without
// "server" is a closed service, one without "clientversion" never asks for an update.
struct ServiceStatus {
    int64_t clientversion = 0;
    std::string clientversion_message;
    bool clientupdate = false;
    std::string clientupdate_url;
    std::string clientupdate_message;
    bool server = false;
    std::string servermessage;

    // Nothing when the body is not a JSON object (`error` says why); never throws. A
    // "clientversion" given as decimal text is read as the number.
    static std::optional<ServiceStatus> Parse(std::string_view body, std::string* error = nullptr);
};

// Whether an address may be opened as the update link: https with a host, no spaces or control
// characters.
bool IsSafeUpdateUrl(std::string_view url);

}  // namespace quor
