/*
 * Turns the body of a status request into a ServiceStatus and judges the form of an update
 * address. Parse checks the JSON as a whole first, then reads key by key through three tolerant
 * readers, so one unusable field costs only its own value. The address check works on the text
 * alone and shares no state with the parser.
 */
#include "title/service_status.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/number_parse.h"

namespace quor {

namespace {

std::string Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// A number with a fraction is neither an integer nor text: 12.0 gives 0, while 12 and "12" give
// 12.
int64_t Number(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        if (auto v = engine::TryParseInt64(it->get<std::string>())) return *v;
    }
    return 0;
}

}  // namespace

std::optional<ServiceStatus> ServiceStatus::Parse(std::string_view body, std::string* error) {
    // The false turns parse exceptions off; broken input comes back as a discarded value.
    const nlohmann::json node = nlohmann::json::parse(body, nullptr, false);
    if (node.is_discarded() || !node.is_object()) {
        if (error) *error = node.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    ServiceStatus s;
    s.clientversion = Number(node, "clientversion");
    s.clientversion_message = Text(node, "clientversion_message");
    s.clientupdate = Flag(node, "clientupdate");
    s.clientupdate_url = Text(node, "clientupdate_url");
    s.clientupdate_message = Text(node, "clientupdate_message");
    s.server = Flag(node, "server");
    s.servermessage = Text(node, "servermessage");
    return s;
}

bool IsSafeUpdateUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
    const std::string_view rest = url.substr(kScheme.size());
    const size_t end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, end);
    // Text before an '@' would be user information, with the real host after it.
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':';
}

}  // namespace quor
