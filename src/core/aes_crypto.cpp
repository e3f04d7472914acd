/*
 * Keeps one key pair for the whole process and puts the engine's AES, Base64 and key derivation
 * functions behind a single class. Key loads the pair on demand; EncryptFile and the text form of
 * decryption go through it, while the byte forms take key and vector from the caller. EncryptFile
 * and the text decryption are opposite paths: bytes to ciphertext to Base64 text, and back.
 * Failures are returned as values with a reason.
 */
#include "core/aes_crypto.h"

#include <fmt/format.h>
#include <chrono>

#include "core/console_log.h"
#include "engine/bundle_writer.h"

namespace quor {

namespace {

// `loaded` means that loading was tried, not that it worked: a failed load keeps its error and is
// not repeated until SetKey(nullopt) clears the flag.
struct KeyState {
    bool loaded = false;
    std::optional<engine::BundleKey> key;
    std::string error;
};

KeyState& State() {
    static KeyState state;
    return state;
}

}  // namespace

// The pointer leads into the shared state, so a later SetKey changes or ends what it points to;
// fetch it again rather than keeping it.
const engine::BundleKey* AesCrypto::Key(std::string* error) {
    KeyState& s = State();
    if (!s.loaded) {
        auto k = engine::LoadBundleKey();
        s.loaded = true;
        if (k) {
            s.key = std::move(*k);
            s.error.clear();
        } else {
            s.key.reset();
            s.error = k.error();
        }
    }
    if (!s.key && error) *error = s.error.empty() ? "no bundle key is configured" : s.error;
    return s.key ? &*s.key : nullptr;
}

void AesCrypto::SetKey(std::optional<engine::BundleKey> key) {
    KeyState& s = State();
    s.loaded = key.has_value();
    s.key = std::move(key);
    s.error.clear();
}

// The key is fetched before the text is decoded, so with no key the caller gets the key's error
// even when the text is malformed too.
engine::Expected<engine::Bytes> AesCrypto::DecryptStringFromBytes_Aes(std::string_view text) {
    using R = engine::Expected<engine::Bytes>;
    std::string why;
    const engine::BundleKey* k = Key(&why);
    if (!k) return R::Fail(why);
    auto cipher = engine::Base64Decode(text);
    if (!cipher) return R::Fail("wrapper text is not Base64: " + cipher.error());
    return DecryptStringFromBytes_Aes(*cipher, k->key, k->iv);
}

engine::Expected<engine::Bytes> AesCrypto::DecryptStringFromBytes_Aes(engine::ByteView cipherBytes,
                                                                      engine::ByteView Key,
                                                                      engine::ByteView IV) {
    return engine::AesDecrypt(cipherBytes, Key, IV);
}

engine::Expected<engine::Bytes> AesCrypto::EncryptStringToBytes_Aes(engine::ByteView bytes,
                                                                    engine::ByteView Key,
                                                                    engine::ByteView IV) {
    return engine::AesEncrypt(bytes, Key, IV);
}

// Runs the whole derivation and keeps only the key half; GenerateIV repeats it for the other half.
// CreateDefineScript derives once and uses both.
engine::Expected<engine::Bytes> AesCrypto::GenerateKey(std::string_view password, std::string_view salt) {
    using R = engine::Expected<engine::Bytes>;
    auto k = engine::DeriveBundleKey(password, salt);
    if (!k) return R::Fail(k.error());
    return std::move(k->key);
}

engine::Expected<engine::Bytes> AesCrypto::GenerateIV(std::string_view password, std::string_view salt) {
    using R = engine::Expected<engine::Bytes>;
    auto k = engine::DeriveBundleKey(password, salt);
    if (!k) return R::Fail(k.error());
    return std::move(k->iv);
}

engine::Status AesCrypto::CreateDefineScript(const std::filesystem::path& filename, std::string_view password,
                                             std::string_view salt) {
    auto k = engine::DeriveBundleKey(password, salt);
    if (!k) return engine::Status::Fail(k.error());
    if (auto s = engine::WriteFileAtomic(filename, engine::AsBytes(engine::BundleKeyFileText(*k))); !s)
        return s;
    std::error_code ec;
    // With the error_code overload a failure lands in `ec` instead of being thrown, and is
    // returned as a Status like the others.
    std::filesystem::permissions(filename,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    if (ec) return engine::Status::Fail("cannot restrict the permissions of " + filename.string());
    return engine::Status::Ok();
}

std::optional<std::string> AesCrypto::EncryptFile(const std::string& filename,
                                                  const std::string& encryptFileName, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto start = std::chrono::steady_clock::now();
    auto bytes = engine::ReadWholeFile(filename);
    if (!bytes) return fail(bytes.error());
    if (bytes->empty()) return fail(filename + " is empty");
    std::string why;
    const engine::BundleKey* k = Key(&why);
    if (!k) return fail(why);
    auto cipher = EncryptStringToBytes_Aes(*bytes, k->key, k->iv);
    if (!cipher) return fail(cipher.error());
    // Padding fills up to the next 16-byte block and Base64 turns 3 bytes into 4 characters: a
    // 100-byte file gives 112 bytes of ciphertext and 152 characters of text.
    const std::string text = engine::Base64Encode(*cipher);
    // The output is written only after reading, key lookup and encryption have succeeded, so an
    // earlier failure leaves an existing output file as it was.
    if (auto s = engine::WriteFileAtomic(encryptFileName, engine::AsBytes(text)); !s) return fail(s.error());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ConsoleLog(fmt::format("EncryptFile {0} {1}", filename, took.count()));
    return encryptFileName;
}

}  // namespace quor
