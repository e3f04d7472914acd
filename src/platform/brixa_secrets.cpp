/*
 * Masks secrets in JSON text by parsing it, replacing each non-null value under a secret key as a
 * whole and dumping the result, while text that fails to parse is answered with its length alone.
 */
#include "platform/brixa_secrets.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/brixa_param_utils.h"

namespace quor {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    // The size test keeps the subtraction from wrapping around on a shorter string.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool BrixaSecrets::IsSecretKey(std::string_view key) {
    // Upper-casing makes the match ignore case: "x_client_id" matches by its ending, "CLIENT_IDS"
    // does not.
    const std::string k = Upper(key);
    return k == "CLIENT_ID" || EndsWith(k, "_CLIENT_ID") || k.find("SECRET") != std::string::npos ||
           k.find("TOKEN") != std::string::npos;
}

void BrixaSecrets::Mask(nlohmann::ordered_json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A null stays null; an object or array under a secret key is replaced without being
            // walked.
            if (IsSecretKey(it.key()) && !it.value().is_null())
                it.value() = kMask;
            else
                Mask(it.value());
        }
    } else if (value.is_array()) {
        for (auto& e : value) Mask(e);
    }
}

std::string BrixaSecrets::MaskJsonText(std::string_view text) {
    auto parsed = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return "(not JSON, " + std::to_string(text.size()) + " characters)";
    Mask(parsed);
    return BrixaParamUtils::Dump(parsed);
}

}  // namespace quor
