#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quor {

// The 19-byte key of the frame obfuscation: the ASCII bytes of a 19-character text shared with the
// servers. It has no text form and no output operator, so it does not end up in a log line.
class ObfuscationKey {
public:
    static constexpr std::size_t kLength = 19;

    // Exactly 19 printable ASCII characters; anything else is refused.
    static std::optional<ObfuscationKey> FromText(std::string_view ascii);

    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
    const std::array<std::uint8_t, kLength>& Bytes() const { return bytes_; }

    friend bool operator==(const ObfuscationKey&, const ObfuscationKey&) = default;

private:
    ObfuscationKey() = default;
    std::array<std::uint8_t, kLength> bytes_{};
};

// The build's network keys: defaults that the configuration may override.
struct NetKeys {
    // The build's obfuscation key, as the servers of this build expect it.
    static const ObfuscationKey& DefaultObfuscationKey();
    // Its 19-character text, the default of the configuration's key setting.
    static std::string_view DefaultObfuscationKeyText();
};

}  // namespace quor
