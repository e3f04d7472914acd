// Arbitrary bytes as a downloaded bundle image: opened from memory, every entry read back and
// read as each asset kind.

#include <cstdint>
#include <cstdlib>

#include "engine/asset_bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bundle = engine::AssetBundle::OpenMemory(engine::ByteView(data, size));
    if (!bundle) return 0;
    const engine::AssetBundle& b = **bundle;
    (void)b.VerifyEntries();
    for (const auto& e : b.entries()) {
        auto bytes = b.ReadBytes(e.name);
        if (bytes && bytes->size() != e.size) std::abort();  // a read is whole or an error
        (void)b.ReadJson(e.name);
        (void)b.ReadTemplate(e.name);
        (void)b.ReadAudioClip(e.name);
        (void)b.ReadTexture(e.name);
        (void)b.ReadMixer(e.name);
    }
    (void)b.LooksLikeWrapper();
    return 0;
}
