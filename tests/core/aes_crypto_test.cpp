/*
 * Checks AesCrypto from file to encrypted text and back, its error results for bad or absent
 * input, the derivation of a key and IV, and the key lookup from environment variables. The key
 * and the console sink are settings shared by the whole process: the fixture sets both before a
 * test and takes both back after it. The one-argument decrypt call takes Base64 text and uses the
 * shared key, while the three-argument calls work on raw bytes with the key and IV they are given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/aes_crypto.h"
#include "core/console_log.h"
#include "engine/bundle_writer.h"
#include "engine/crypto.h"
#include "support/test_paths.h"

namespace quor {
namespace {

class AesCryptoTest : public ::testing::Test {
protected:
    void SetUp() override {
        key_.key.assign(32, 0x21);
        key_.iv.assign(16, 0x42);
        AesCrypto::SetKey(key_);
        SetConsoleSink([this](const std::string& l) { console_.push_back(l); });
        dir_ = testsupport::FreshDir("aes-crypto");
    }
    void TearDown() override {
        AesCrypto::SetKey(std::nullopt);
        // The sink's lambda captures this fixture, so it must be gone before the fixture is
        // destroyed.
        SetConsoleSink(nullptr);
    }
    engine::BundleKey key_;
    std::vector<std::string> console_;
    std::filesystem::path dir_;
};

TEST_F(AesCryptoTest, EncryptFileWritesTheTextThatTheClientDecrypts) {
    const std::string plain = "SQLite format 3\0 pretend bundle bytes";
    ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "ui", engine::AsBytes(plain)));
    auto out = AesCrypto::EncryptFile((dir_ / "ui").string(), (dir_ / "ui.txt").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (dir_ / "ui.txt").string());
    auto text = engine::ReadWholeFile(dir_ / "ui.txt");
    ASSERT_TRUE(text);
    // No key is passed, so this works only if EncryptFile used the same shared key that SetUp
    // installed.
    auto back = AesCrypto::DecryptStringFromBytes_Aes(engine::AsText(*text));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(engine::AsText(*back), plain);
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_TRUE(console_[0].starts_with("EncryptFile " + (dir_ / "ui").string() + " "));

    // An empty or absent file gives nothing.
    ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "empty", engine::Bytes{}));
    EXPECT_FALSE(AesCrypto::EncryptFile((dir_ / "empty").string(), (dir_ / "empty.txt").string()));
    // A refused input must not leave an output file behind, so the file system is checked as well
    // as the result.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.txt"));
    EXPECT_FALSE(AesCrypto::EncryptFile((dir_ / "absent").string(), (dir_ / "absent.txt").string()));
}

TEST_F(AesCryptoTest, DecryptionFailuresAreErrors) {
    auto cipher = AesCrypto::EncryptStringToBytes_Aes(engine::AsBytes("hello"), key_.key, key_.iv);
    ASSERT_TRUE(cipher);
    engine::BundleKey other = key_;
    // One flipped bit (0x21 becomes 0x20) is enough to make decryption fail. Key, IV and text are
    // fixed, so the outcome does not vary between runs.
    other.key[0] ^= 1;
    EXPECT_FALSE(AesCrypto::DecryptStringFromBytes_Aes(*cipher, other.key, other.iv));
    EXPECT_FALSE(AesCrypto::DecryptStringFromBytes_Aes("*** not base64 ***"));
    // Valid Base64, but it decodes to five bytes, which is less than one 16-byte AES block.
    EXPECT_FALSE(AesCrypto::DecryptStringFromBytes_Aes(engine::Base64Encode(engine::AsBytes("short"))));
    // The counterpart to the failures above: the same cipher bytes decrypt with the unchanged key,
    // so the first failure came from the key and not from the data.
    auto ok = AesCrypto::DecryptStringFromBytes_Aes(engine::Base64Encode(*cipher));
    ASSERT_TRUE(ok);
    EXPECT_EQ(engine::AsText(*ok), "hello");
}

TEST_F(AesCryptoTest, MissingArgumentsAreNamed) {
    // Sixteen bytes are one whole AES block and also fit as an IV, so the decrypt rows have no bad
    // length that could be reported first.
    const engine::Bytes some(16, 1);
    struct Case {
        engine::Expected<engine::Bytes> result;
        const char* name;
    };
    // A row leaves exactly one argument empty and fills the other two, so the error has to name
    // that argument.
    const Case cases[] = {
        {AesCrypto::EncryptStringToBytes_Aes({}, key_.key, key_.iv), "bytes"},
        {AesCrypto::EncryptStringToBytes_Aes(some, {}, key_.iv), "Key"},
        {AesCrypto::EncryptStringToBytes_Aes(some, key_.key, {}), "IV"},
        {AesCrypto::DecryptStringFromBytes_Aes({}, key_.key, key_.iv), "cipherBytes"},
        {AesCrypto::DecryptStringFromBytes_Aes(some, {}, key_.iv), "Key"},
        {AesCrypto::DecryptStringFromBytes_Aes(some, key_.key, {}), "IV"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result) << c.name;
        EXPECT_NE(c.result.error().find(c.name), std::string::npos) << c.result.error();
    }
}

TEST_F(AesCryptoTest, DerivedKeyAndIvAndTheKeyFileTheyGoTo) {
    auto key = AesCrypto::GenerateKey("correct horse", "salt-of-the-build");
    auto iv = AesCrypto::GenerateIV("correct horse", "salt-of-the-build");
    ASSERT_TRUE(key && iv);
    EXPECT_EQ(key->size(), 32u);
    EXPECT_EQ(iv->size(), 16u);
    // The comparison covers the IV's 16 bytes, so the IV equals the first half of the 32-byte key
    // made from the same password and salt.
    EXPECT_TRUE(std::equal(iv->begin(), iv->end(), key->begin()));  // a fresh derivation each time
    EXPECT_NE(*AesCrypto::GenerateKey("correct horse", "another-salt!"), *key);

    const auto file = dir_ / "BundleKey.json";
    ASSERT_TRUE(AesCrypto::CreateDefineScript(file, "correct horse", "salt-of-the-build"));
    auto perms = std::filesystem::status(file).permissions();
    // The mask keeps the group and others bits; none may be set, as the file holds the key itself.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    auto loaded = engine::LoadBundleKey(file);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->key, *key);
    EXPECT_EQ(loaded->iv, *iv);
    EXPECT_FALSE(AesCrypto::CreateDefineScript(dir_ / "k2.json", "", "salt-of-the-build"));
    EXPECT_FALSE(AesCrypto::GenerateKey("pw", "short"));
}

TEST_F(AesCryptoTest, TheClientKeyComesFromTheSettingAndErrorsDoNotShowIt) {
    engine::BundleKey k;
    k.key.assign(32, 0x33);
    k.iv.assign(16, 0x44);
    const std::string keyText = engine::Base64Encode(k.key), ivText = engine::Base64Encode(k.iv);
    ::setenv("QUOR_BUNDLE_KEY", keyText.c_str(), 1);
    ::setenv("QUOR_BUNDLE_IV", ivText.c_str(), 1);
    // Drops the fixture's key, so that the next Key call reads the variables set above.
    AesCrypto::SetKey(std::nullopt);
    const engine::BundleKey* got = AesCrypto::Key();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->key, k.key);
    EXPECT_EQ(got->iv, k.iv);

    // A malformed setting: no key, and the reason does not echo the value.
    ::setenv("QUOR_BUNDLE_KEY", "c2VjcmV0LXNlY3JldA==", 1);
    AesCrypto::SetKey(std::nullopt);
    std::string why;
    EXPECT_EQ(AesCrypto::Key(&why), nullptr);
    EXPECT_FALSE(why.empty());
    // The search text leaves off the trailing padding, so a message that quotes the value without
    // it is caught too.
    EXPECT_EQ(why.find("c2VjcmV0LXNlY3JldA"), std::string::npos);
    auto failed = AesCrypto::DecryptStringFromBytes_Aes("QUJD");
    EXPECT_FALSE(failed);
    ::unsetenv("QUOR_BUNDLE_KEY");
    ::unsetenv("QUOR_BUNDLE_IV");
}

}  // namespace
}  // namespace quor
