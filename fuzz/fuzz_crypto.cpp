// Arbitrary text as the encrypted wrapper's text and as the bundle key file.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/aes_crypto.h"
#include "engine/crypto.h"

namespace {

// Feeds each input to AesCrypto as text and as raw bytes, to Base64Decode, and through a file to
// LoadBundleKey. LLVMFuzzerInitialize first sets a fixed key, which the second decryption gets
// back from AesCrypto::Key(). The file name holds the process id, so fuzzers running side by side
// do not overwrite each other's file.
std::filesystem::path KeyFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quor-fuzz-key-" + std::to_string(::getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::unsetenv(engine::kBundleKeyEnv);
    ::unsetenv(engine::kBundleIvEnv);
    engine::BundleKey key;
    key.key.assign(32, 0x5A);
    key.iv.assign(16, 0xA5);
    quor::AesCrypto::SetKey(key);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)quor::AesCrypto::DecryptStringFromBytes_Aes(text);
    const engine::BundleKey* key0 = quor::AesCrypto::Key();
    if (key0)
        (void)quor::AesCrypto::DecryptStringFromBytes_Aes(engine::ByteView(data, size), key0->key, key0->iv);
    (void)engine::Base64Decode(text);
    {
        // The inner block closes the stream, so the text is written out before LoadBundleKey opens
        // the file.
        std::ofstream out(KeyFile(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    auto key = engine::LoadBundleKey(KeyFile());
    if (key && (key->key.size() != 32 || key->iv.size() != 16)) std::abort();
    return 0;
}
