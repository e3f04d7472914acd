/*
 * Exercises the bundle encryption chain from the bottom up: AES, Base64, PBKDF2, the loading of
 * keys and finally the wrapping of a whole bundle. AES and PBKDF2 are held against published
 * vectors, and the wrapping is checked by a round trip, so a failure in a lower layer can explain
 * one further up. Refused input is expected to come back as a result that tests false, often with
 * an error text that the tables search.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/asset_bundle.h"
#include "engine/bundle_wrapper.h"
#include "engine/bundle_writer.h"
#include "engine/crypto.h"
#include "support/test_paths.h"

using engine::AsBytes;
using engine::Bytes;

namespace {

// Reads two digits at a time, so "0c60" becomes the bytes 12 and 96. The bound i + 1 < size leaves
// out an odd last digit, and std::stoi throws on a pair that does not start with a number.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Both formulas stay inside one byte without wrapping: the key runs from 1 up to 31 * 7 + 1 = 218,
// the IV from 200 down to 185.
engine::BundleKey TestKey() {
    engine::BundleKey k;
    for (int i = 0; i < 32; ++i) k.key.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    for (int i = 0; i < 16; ++i) k.iv.push_back(static_cast<std::uint8_t>(200 - i));
    return k;
}

// EXPECT is used because ASSERT macros return without a value and so do not compile in a function
// that returns one. The pass-through test relies on there being exactly two entries.
Bytes SmallBundle() {
    engine::BundleWriter w;
    EXPECT_TRUE(w.Add("Sound/SFX_UI_CLICK.wav", AsBytes(R"({"length": 0.35})")));
    EXPECT_TRUE(w.Add("System/Config.asset", AsBytes(R"({"Nation": 0})")));
    return w.Build().value();
}

// Sets a variable for one scope, replacing a present value (the 1), and removes it on leaving, so
// that later key loads read the file again. The name is kept as a bare pointer, so its text must
// outlive the object.
struct ScopedEnv {
    const char* name;
    ScopedEnv(const char* n, const std::string& v) : name(n) { ::setenv(n, v.c_str(), 1); }
    ~ScopedEnv() { ::unsetenv(name); }
};

}  // namespace

TEST(Aes, MatchesTheStandardVectorAndRoundTrips) {
    // NIST SP 800-38A F.2.5, first block; PKCS7 then adds one block of padding.
    const Bytes key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    auto c = engine::AesEncrypt(Hex("6bc1bee22e409f96e93d7e117393172a"), key, iv);
    ASSERT_TRUE(c) << c.error();
    ASSERT_EQ(c->size(), 32u);
    // The padding block is not part of the published vector, so only the first 16 bytes are
    // compared.
    EXPECT_EQ(Bytes(c->begin(), c->begin() + 16), Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));

    for (size_t n : {1u, 15u, 16u, 17u, 4096u}) {
        Bytes plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 31);
        auto enc = engine::AesEncrypt(plain, key, iv);
        ASSERT_TRUE(enc);
        // Padding adds 1 to 16 bytes, so a full last block still grows: n = 15 gives (15 / 16 + 1)
        // * 16 = 16, but n = 16 gives 32.
        EXPECT_EQ(enc->size(), (n / 16 + 1) * 16) << n;
        auto dec = engine::AesDecrypt(*enc, key, iv);
        ASSERT_TRUE(dec) << dec.error();
        EXPECT_EQ(*dec, plain) << n;
    }
}

TEST(Aes, RefusesMissingArgumentsWrongKeysAndDamage) {
    const auto k = TestKey();
    const Bytes plain = ToBytes("the real bundle bytes");
    auto enc = engine::AesEncrypt(plain, k.key, k.iv);
    ASSERT_TRUE(enc);

    // The calls run while the table is built, so each row already holds its result; mention is a
    // fragment that the error text must contain.
    struct Case {
        const char* label;
        engine::Expected<Bytes> result;
        const char* mention;
    };
    Bytes wrongKey = k.key;
    // A wrong key shows through padding that comes out invalid. Roughly one key in 256 would give
    // a valid last byte by chance, so changing the fixed inputs can change the outcome of this
    // case.
    wrongKey[0] ^= 1;
    Bytes damaged = *enc;
    damaged.back() ^= 0x55;
    // The 21 plain bytes encrypt to 32; dropping three leaves 29, which is no multiple of 16.
    Bytes cut(enc->begin(), enc->end() - 3);
    const Case cases[] = {
        {"no bytes", engine::AesEncrypt({}, k.key, k.iv), "bytes"},
        {"no key", engine::AesEncrypt(plain, {}, k.iv), "Key"},
        {"no iv", engine::AesEncrypt(plain, k.key, {}), "IV"},
        {"no cipherBytes", engine::AesDecrypt({}, k.key, k.iv), "cipherBytes"},
        {"short key", engine::AesDecrypt(*enc, Bytes(16, 1), k.iv), "Key"},
        {"short iv", engine::AesDecrypt(*enc, k.key, Bytes(8, 1)), "IV"},
        {"wrong key", engine::AesDecrypt(*enc, wrongKey, k.iv), "wrong key"},
        {"damaged last block", engine::AesDecrypt(damaged, k.key, k.iv), "wrong key"},
        {"not whole blocks", engine::AesDecrypt(cut, k.key, k.iv), "blocks"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result) << c.label;
        EXPECT_NE(c.result.error().find(c.mention), std::string::npos) << c.label << ": " << c.result.error();
    }
}

TEST(Base64, RoundTripsAndRefusesInvalidText) {
    // The lengths 0 to 6 cover each remainder by three, and with it endings of no, one and two
    // padding signs.
    for (const std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        auto text = engine::Base64Encode(AsBytes(s));
        auto back = engine::Base64Decode(text);
        ASSERT_TRUE(back) << s;
        EXPECT_EQ(std::string(back->begin(), back->end()), s);
    }
    EXPECT_EQ(engine::Base64Encode(AsBytes("foobar")), "Zm9vYmFy");
    // Line breaks are skipped while decoding, which leaves Zm9vYmE= to read.
    EXPECT_EQ(engine::Base64Decode("Zm9v\nYmE=\r\n").value(), ToBytes("fooba"));
    // In turn: an incomplete group of four, a character outside the alphabet, padding inside a
    // group, padding alone, and a last group with a single character before its padding.
    for (const char* bad : {"Zm9", "Zm9v!mFy", "Z=9v", "====", "Zm9vY==="})
        EXPECT_FALSE(engine::Base64Decode(bad)) << bad;
}

TEST(Pbkdf2, MatchesPublishedVectors) {
    struct Case {
        engine::Pbkdf2Hash hash;
        const char* password;
        const char* salt;
        int iterations;
        const char* hex;
    };
    const Case cases[] = {
        // RFC 6070
        {engine::Pbkdf2Hash::Sha1, "password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {engine::Pbkdf2Hash::Sha1, "password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {engine::Pbkdf2Hash::Sha1, "password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        // RFC 7914, section 11
        {engine::Pbkdf2Hash::Sha256, "passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const auto& c : cases) {
        const Bytes want = Hex(c.hex);
        // The length to derive comes from the expected bytes: 20 for the SHA-1 rows, but 64 for
        // SHA-256, which takes two hash blocks and so also checks how blocks are joined.
        auto got = engine::Pbkdf2(c.password, AsBytes(c.salt), c.iterations, want.size(), c.hash);
        ASSERT_TRUE(got) << got.error();
        EXPECT_EQ(*got, want) << c.password << " " << c.iterations;
    }
    EXPECT_FALSE(engine::Pbkdf2("p", AsBytes("salt"), 0, 16));
}

TEST(BundleKey, DerivesLoadsAndOverridesWithoutShowingTheKey) {
    auto derived = engine::DeriveBundleKey("a password", "salt-of-the-build");
    ASSERT_TRUE(derived) << derived.error();
    ASSERT_EQ(derived->key.size(), 32u);
    ASSERT_EQ(derived->iv.size(), 16u);
    EXPECT_EQ(derived->iv, Bytes(derived->key.begin(), derived->key.begin() + 16));
    EXPECT_FALSE(engine::DeriveBundleKey("a password", "short"));

    auto dir = testsupport::FreshDir("bundle-key");
    const auto text = engine::BundleKeyFileText(*derived);
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "key.json", AsBytes(text)));
    auto loaded = engine::LoadBundleKey(dir / "key.json");
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->key, derived->key);
    EXPECT_EQ(loaded->iv, derived->iv);

    // The environment wins over the file.
    const auto other = TestKey();
    {
        // Both guards must live until the load below; the enclosing braces then end them before
        // the loads that have to read files.
        ScopedEnv k(engine::kBundleKeyEnv, engine::Base64Encode(other.key));
        ScopedEnv v(engine::kBundleIvEnv, engine::Base64Encode(other.iv));
        auto fromEnv = engine::LoadBundleKey(dir / "key.json");
        ASSERT_TRUE(fromEnv);
        EXPECT_EQ(fromEnv->key, other.key);
    }
    // A key of the wrong length is refused, and the error does not carry it.
    const std::string shortKey = engine::Base64Encode(Bytes(16, 0xAB));
    ASSERT_TRUE(engine::WriteFileAtomic(
        dir / "bad.json", AsBytes(R"({"key": ")" + shortKey + R"(", "iv": "AAAAAAAAAAAAAAAAAAAAAA=="})")));
    auto bad = engine::LoadBundleKey(dir / "bad.json");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error().find(shortKey), std::string::npos);
    EXPECT_FALSE(engine::LoadBundleKey(dir / "absent.json"));

    // The build's own key file is present and valid.
    auto build = engine::LoadBundleKey();
    EXPECT_TRUE(build) << build.error();
}

TEST(BundleWrapper, WrapsAndOpensTheRealBundle) {
    const auto key = TestKey();
    const Bytes real = SmallBundle();
    // The third argument names the single text entry of the outer bundle, which carries the
    // encrypted bundle as Base64.
    auto wrapped = engine::WrapBundle(real, key, "sound");
    ASSERT_TRUE(wrapped) << wrapped.error();

    auto outer = engine::AssetBundle::OpenMemory(*wrapped);
    ASSERT_TRUE(outer);
    EXPECT_TRUE((*outer)->LooksLikeWrapper());
    EXPECT_EQ((*outer)->Names(), std::vector<std::string>{"sound.txt"});
    auto inner = engine::UnwrapBundle(**outer, key);
    ASSERT_TRUE(inner) << inner.error();
    EXPECT_EQ(*inner, real);

    auto opened = engine::OpenBundleImage(*wrapped, &key);
    ASSERT_TRUE(opened) << opened.error();
    // The entry was added as Sound/SFX_UI_CLICK.wav, so the lookup has to work without the folder
    // and in lower case.
    EXPECT_TRUE((*opened)->Has("sfx_ui_click.wav"));

    // An ordinary bundle passes through unchanged, with or without a key.
    auto plain = engine::OpenBundleImage(real, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)->entries().size(), 2u);
}

TEST(BundleWrapper, BadWrappersAreErrors) {
    const auto key = TestKey();
    auto wrapped = engine::WrapBundle(SmallBundle(), key, "sound").value();
    auto other = key;
    other.key[5] ^= 0x10;

    engine::BundleWriter notBase64;
    ASSERT_TRUE(notBase64.Add("x.txt", AsBytes("this is not base64!")));
    engine::BundleWriter notABundle;  // decrypts fine, but the content is no archive
    auto cipher = engine::AesEncrypt(AsBytes("plain text, not an archive"), key.key, key.iv).value();
    ASSERT_TRUE(notABundle.Add("y.txt", AsBytes(engine::Base64Encode(cipher))));

    struct Case {
        const char* label;
        Bytes image;
        const engine::BundleKey* key;
    };
    const Case cases[] = {
        {"wrong key", wrapped, &other},
        {"no key configured", wrapped, nullptr},
        {"text is not Base64", notBase64.Build().value(), &key},
        {"decrypts to no bundle", notABundle.Build().value(), &key},
    };
    for (const auto& c : cases) {
        auto r = engine::OpenBundleImage(c.image, c.key);
        EXPECT_FALSE(r) << c.label;
        EXPECT_FALSE(r.error().empty()) << c.label;
    }
    EXPECT_FALSE(engine::WrapBundle({}, key, "empty"));
}
