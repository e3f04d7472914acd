#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/crypto.h"
#include "engine/expected.h"

namespace quor {

// Decryption of the encrypted wrapper bundles, and the build-time operations that derive the
// wrapper key and encrypt bundle files. The key pair is a setting of the build, never part of
// the source: the environment variables QUOR_BUNDLE_KEY / QUOR_BUNDLE_IV (Base64) when both are
// set, otherwise the key file (see engine::LoadBundleKey). It is never written to a log.
class AesCrypto {
public:
    // The configured key pair, loaded on first use; nullptr (with the reason in *error) when
    // none is configured or it is malformed. The reason never holds key material.
    static const engine::BundleKey* Key(std::string* error = nullptr);
    // Replaces the configured pair (tests, tools); nullopt forgets it, so the next use loads the
    // setting again.
    static void SetKey(std::optional<engine::BundleKey> key);

    // Base64-decodes `text` and decrypts it with the configured pair.
    static engine::Expected<engine::Bytes> DecryptStringFromBytes_Aes(std::string_view text);
    // AES-256-CBC with PKCS7 padding. A missing (empty) argument is an error naming it
    // ("cipherBytes" / "bytes", "Key", "IV").
    static engine::Expected<engine::Bytes> DecryptStringFromBytes_Aes(engine::ByteView cipherBytes,
                                                                      engine::ByteView Key,
                                                                      engine::ByteView IV);
    static engine::Expected<engine::Bytes> EncryptStringToBytes_Aes(engine::ByteView bytes,
                                                                    engine::ByteView Key,
                                                                    engine::ByteView IV);

    // --- build-time operations (the client never runs them) ---
    // PBKDF2 over the password and the salt's bytes: the key (32 bytes) and, from a fresh
    // derivation, the initialisation vector (16 bytes, so the first 16 bytes of the key).
    static engine::Expected<engine::Bytes> GenerateKey(std::string_view password, std::string_view salt);
    static engine::Expected<engine::Bytes> GenerateIV(std::string_view password, std::string_view salt);
    // Writes the derived pair as the build's key file (the setting the client and the bundle tool
    // read), readable by its owner only. The pair goes into that file and nowhere else.
    static engine::Status CreateDefineScript(const std::filesystem::path& filename, std::string_view password,
                                             std::string_view salt);
    // Encrypts a file with the configured pair and writes the Base64 text of the ciphertext to
    // `encryptFileName` (the text that a wrapper bundle carries). Returns `encryptFileName`;
    // nullopt when the file is empty, unreadable, or no key is configured (*error says why).
    // Writes "EncryptFile <file> <seconds>" to the console.
    static std::optional<std::string> EncryptFile(const std::string& filename,
                                                  const std::string& encryptFileName,
                                                  std::string* error = nullptr);
};

}  // namespace quor
