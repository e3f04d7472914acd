#pragma once

// Clearing bytes that may hold a secret (a password, a token) before their memory goes: the
// compiler may not drop the clearing as a dead store.

#include <cstdint>
#include <vector>

#include <openssl/crypto.h>

namespace engine {

inline void SecureWipe(std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace engine
