#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quor {

// Masks the secrets of SDK texts before they are logged or shown: the values of client ids,
// client secrets and tokens (keys "CLIENT_ID", "..._CLIENT_ID", any key holding "SECRET" or
// "TOKEN", case ignored), at any depth.
class BrixaSecrets {
public:
    static constexpr const char* kMask = "****";

    static bool IsSecretKey(std::string_view key);
    static void Mask(nlohmann::ordered_json& value);
    // The JSON text with its secrets masked; a text that is not JSON is not shown at all.
    static std::string MaskJsonText(std::string_view text);
};

}  // namespace quor
