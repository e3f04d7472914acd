#include "proto/net_keys.h"

namespace quor {

namespace {
// The one place the build's key lives; the configuration overrides it through ObfuscationKey::FromText.
constexpr std::string_view kBuildObfuscationKey = "Qv7#pLm2@Zr9!Xe4$Kt";
static_assert(kBuildObfuscationKey.size() == ObfuscationKey::kLength);
}  // namespace

std::optional<ObfuscationKey> ObfuscationKey::FromText(std::string_view ascii) {
    if (ascii.size() != kLength) return std::nullopt;
    ObfuscationKey key;
    for (std::size_t i = 0; i < kLength; ++i) {
        const auto c = static_cast<unsigned char>(ascii[i]);
        // The unsigned cast puts bytes from 0x80 up above 0x7E, so they are refused too.
        if (c < 0x20 || c > 0x7E) return std::nullopt;
        key.bytes_[i] = c;
    }
    return key;
}

const ObfuscationKey& NetKeys::DefaultObfuscationKey() {
    static const ObfuscationKey key = *ObfuscationKey::FromText(kBuildObfuscationKey);
    return key;
}

std::string_view NetKeys::DefaultObfuscationKeyText() { return kBuildObfuscationKey; }

}  // namespace quor
