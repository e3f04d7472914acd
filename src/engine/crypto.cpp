/*
 * Encrypts and decrypts byte blocks with AES-256 in CBC mode, converts Base64 and obtains the key
 * and IV pair used for bundles. A pair is either derived from a password and salt, or read as
 * Base64 text from two environment variables or a JSON file. Both text sources end in FromTexts,
 * which checks the decoded sizes, and BundleKeyFileText writes the form LoadBundleKey reads.
 * Failures come back as an Expected with a message, so callers must test the result before using
 * it.
 */
#include "engine/crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/bundle_writer.h"

namespace engine {

namespace {

// Lets unique_ptr free the OpenSSL context on every return path of Run, the failing ones included.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Shared by both directions. All arguments are checked before OpenSSL is touched, as it takes raw
// pointers and would read 32 key bytes and 16 IV bytes whatever the views hold. Empty input is
// refused too, so an empty text cannot be encrypted.
Expected<Bytes> Run(bool encrypt, ByteView in, ByteView key, ByteView iv, const char* inName) {
    using R = Expected<Bytes>;
    if (in.empty()) return R::Fail(std::string("argument missing or empty: ") + inName);
    if (key.empty()) return R::Fail("argument missing or empty: Key");
    if (iv.empty()) return R::Fail("argument missing or empty: IV");
    if (key.size() != kAesKeySize) return R::Fail("Key must be 32 bytes");
    if (iv.size() != kAesBlockSize) return R::Fail("IV must be 16 bytes");
    // OpenSSL counts in int, and the output may be one block longer than the input, so that sum
    // must fit as well.
    if (in.size() > size_t(INT_MAX) - kAesBlockSize) return R::Fail(std::string(inName) + " too large");
    // Encryption takes any length because padding fills the last block; encrypted data always
    // comes in whole 16-byte blocks.
    if (!encrypt && in.size() % kAesBlockSize != 0)
        return R::Fail("cipherBytes is not a whole number of blocks");

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return R::Fail("cannot create cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return R::Fail("cannot initialise cipher");
    if (EVP_CIPHER_CTX_set_padding(ctx.get(), 1) != 1) return R::Fail("cannot set padding");

    // Room for the input plus one block for the final (padding) block.
    Bytes out(in.size() + kAesBlockSize);
    int n1 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1)
        return R::Fail(encrypt ? "encryption failed" : "decryption failed");
    int n2 = 0;
    // Writes behind what the update produced. When decrypting, this is where the padding is
    // checked and removed, so nothing is returned until it succeeds.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
        return R::Fail(encrypt ? "encryption failed" : "decryption failed (wrong key or damaged data)");
    // Encrypting 20 bytes reserves 36; the update writes 16 and the final call 16, so 32 remain.
    out.resize(static_cast<size_t>(n1) + static_cast<size_t>(n2));
    return out;
}

}  // namespace

Expected<Bytes> AesEncrypt(ByteView bytes, ByteView key, ByteView iv) {
    return Run(true, bytes, key, iv, "bytes");
}

Expected<Bytes> AesDecrypt(ByteView cipherBytes, ByteView key, ByteView iv) {
    return Run(false, cipherBytes, key, iv, "cipherBytes");
}

std::string Base64Encode(ByteView bytes) {
    if (bytes.empty()) return {};
    // Each started group of 3 bytes becomes 4 characters: 5 bytes give 4 * ((5 + 2) / 3) = 8. The
    // zero EVP_EncodeBlock writes after its text falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock takes an int length; encode in chunks of whole 3-byte groups.
    constexpr size_t kChunk = 3 * (1 << 20);
    size_t written = 0;
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
        size_t n = std::min(kChunk, bytes.size() - at);
        written += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                                                       bytes.data() + at, static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

// Whitespace anywhere in the text is skipped, so wrapped lines decode; text with nothing else in
// it gives empty bytes, not a failure.
Expected<Bytes> Base64Decode(std::string_view text) {
    using R = Expected<Bytes>;
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
    if (clean.empty()) return Bytes{};
    if (clean.size() % 4 != 0) return R::Fail("invalid Base64 text (length)");
    size_t pad = 0;
    if (clean.back() == '=') ++pad;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    // An equals sign may stand only in the counted padding at the end. With none in the text, find
    // returns npos, which is never smaller.
    if (clean.find('=') < clean.size() - pad) return R::Fail("invalid Base64 text (padding)");
    Bytes out(clean.size() / 4 * 3);
    // A multiple of 4, so that no group of characters is split between two calls.
    constexpr size_t kChunk = 4 * (1 << 20);
    size_t written = 0;
    for (size_t at = 0; at < clean.size(); at += kChunk) {
        size_t n = std::min(kChunk, clean.size() - at);
        int got =
            EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(clean.data()) + at,
                            static_cast<int>(n));
        if (got < 0) return R::Fail("invalid Base64 text");
        written += static_cast<size_t>(got);
    }
    // EVP_DecodeBlock counts 3 bytes for every 4 characters, padding included. For "QQ==" it
    // reports 3, and taking off the pad of 2 leaves the single byte.
    out.resize(written - pad);
    return out;
}

Expected<Bytes> Pbkdf2(std::string_view password, ByteView salt, int iterations, size_t length,
                       Pbkdf2Hash hash) {
    using R = Expected<Bytes>;
    if (iterations < 1) return R::Fail("PBKDF2 needs at least one iteration");
    // The upper bound also keeps the length within the int that OpenSSL takes.
    if (length == 0 || length > 1024) return R::Fail("PBKDF2 output length out of range");
    Bytes out(length);
    const EVP_MD* md = hash == Pbkdf2Hash::Sha1 ? EVP_sha1() : EVP_sha256();
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, md, static_cast<int>(length),
                          out.data()) != 1)
        return R::Fail("PBKDF2 failed");
    return out;
}

Expected<BundleKey> DeriveBundleKey(std::string_view password, std::string_view salt) {
    using R = Expected<BundleKey>;
    if (password.empty()) return R::Fail("password is empty");
    if (salt.size() < 8) return R::Fail("salt must be at least 8 bytes");
    auto key = Pbkdf2(password, AsBytes(salt), kBundleKeyIterations, kAesKeySize);
    if (!key) return R::Fail(key.error());
    auto iv = Pbkdf2(password, AsBytes(salt), kBundleKeyIterations, kAesBlockSize);
    if (!iv) return R::Fail(iv.error());
    return BundleKey{std::move(*key), std::move(*iv)};
}

std::filesystem::path DefaultBundleKeyPath() {
    return std::filesystem::path(QUOR_ASSETS_DIR) / "resources" / "System" / "BundleKey.json";
}

namespace {
Expected<BundleKey> FromTexts(std::string_view keyText, std::string_view ivText, const std::string& where) {
    using R = Expected<BundleKey>;
    auto key = Base64Decode(keyText);
    auto iv = Base64Decode(ivText);
    // The failed result is tested first, since the size may be read only when decoding succeeded.
    if (!key || key->size() != kAesKeySize) return R::Fail(where + ": the key is not Base64 of 32 bytes");
    if (!iv || iv->size() != kAesBlockSize) return R::Fail(where + ": the IV is not Base64 of 16 bytes");
    return BundleKey{std::move(*key), std::move(*iv)};
}
}  // namespace

Expected<BundleKey> LoadBundleKey(const std::filesystem::path& keyFile) {
    using R = Expected<BundleKey>;
    const char* envKey = std::getenv(kBundleKeyEnv);
    const char* envIv = std::getenv(kBundleIvEnv);
    // The environment wins only when both variables are set and not empty; one alone is ignored.
    // Once chosen, a malformed pair is an error and the file is not tried.
    if (envKey && envIv && *envKey && *envIv)
        return FromTexts(envKey, envIv, std::string(kBundleKeyEnv) + "/" + kBundleIvEnv);
    auto bytes = ReadWholeFile(keyFile, 1 << 16);
    if (!bytes) return R::Fail("bundle key: " + bytes.error());
    // With exceptions switched off, a syntax error gives a discarded value, which is tested below
    // before any member is looked up.
    auto j = nlohmann::json::parse(AsText(*bytes), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("key") || !j.contains("iv") ||
        !j["key"].is_string() || !j["iv"].is_string())
        return R::Fail("bundle key file " + keyFile.string() + ": needs \"key\" and \"iv\" texts");
    return FromTexts(j["key"].get<std::string>(), j["iv"].get<std::string>(),
                     "bundle key file " + keyFile.string());
}

std::string BundleKeyFileText(const BundleKey& key) {
    nlohmann::json j = {{"key", Base64Encode(key.key)}, {"iv", Base64Encode(key.iv)}};
    return j.dump(2) + "\n";
}

}  // namespace engine
