#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/expected.h"

namespace engine {

inline constexpr size_t kAesKeySize = 32;    // AES-256
inline constexpr size_t kAesBlockSize = 16;  // also the IV size

// AES-256-CBC with PKCS7 padding. A missing argument fails naming it ("bytes"/"cipherBytes",
// "Key", "IV"); a key or IV of the wrong size, or a ciphertext that does not decrypt to valid
// padding (wrong key, damaged data) is an error too.
Expected<Bytes> AesEncrypt(ByteView bytes, ByteView key, ByteView iv);
Expected<Bytes> AesDecrypt(ByteView cipherBytes, ByteView key, ByteView iv);

// Standard Base64 with padding. Decoding skips whitespace and refuses anything else that is not
// Base64.
std::string Base64Encode(ByteView bytes);
Expected<Bytes> Base64Decode(std::string_view text);

enum class Pbkdf2Hash { Sha1, Sha256 };
// PBKDF2 (RFC 2898 / 8018).
Expected<Bytes> Pbkdf2(std::string_view password, ByteView salt, int iterations, size_t length,
                       Pbkdf2Hash hash = Pbkdf2Hash::Sha256);

// The key pair of the encrypted wrapper bundles: fixed for a build, shared by the bundle tool and
// the client. Never written to logs.
struct BundleKey {
    Bytes key;  // 32 bytes
    Bytes iv;   // 16 bytes
};

// Derivation used by the bundle tool: PBKDF2-HMAC-SHA256 over the password and the salt's bytes.
// The key is the first 32 derived bytes; the IV is taken from a fresh derivation, so it is the
// first 16 bytes of the key.
inline constexpr int kBundleKeyIterations = 100000;
Expected<BundleKey> DeriveBundleKey(std::string_view password, std::string_view salt);

// Environment variables that override the key file: Base64 texts of 44 and 24 characters.
inline constexpr const char* kBundleKeyEnv = "QUOR_BUNDLE_KEY";
inline constexpr const char* kBundleIvEnv = "QUOR_BUNDLE_IV";
// The build's key file: {"key": "<Base64 of 32 bytes>", "iv": "<Base64 of 16 bytes>"}.
std::filesystem::path DefaultBundleKeyPath();
// The key from the two environment variables when both are set, otherwise from `keyFile`.
// Errors never contain the key material.
Expected<BundleKey> LoadBundleKey(const std::filesystem::path& keyFile = DefaultBundleKeyPath());
// The JSON text of a key file for `key`.
std::string BundleKeyFileText(const BundleKey& key);

}  // namespace engine
