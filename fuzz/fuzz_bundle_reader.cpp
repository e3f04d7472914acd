// Arbitrary bytes as a downloaded bundle image: opened from memory, every entry read back and
// read as each asset kind.
//
// The first byte chooses the form: odd, the rest is the image as it is; even, the rest makes the
// entries of a well-formed bundle (name and content, split at zero bytes), whose image then gets a
// few bytes overwritten where the input's last bytes say: damage a transfer could do to a bundle
// that still opens.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/asset_bundle.h"
#include "engine/bundle_writer.h"

namespace {

void ReadEverything(engine::ByteView image) {
    auto bundle = engine::AssetBundle::OpenMemory(image);
    if (!bundle) return;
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
}

engine::Bytes Built(const std::uint8_t* data, std::size_t size) {
    static const char* kNames[] = {"UI/a.png", "b.json", "c.tpl",  "Sound/d.wav",
                                   "e.mixer",  "f.txt",  "g.bytes"};
    engine::BundleWriter w;
    std::size_t start = 0, n = 0;
    for (std::size_t i = 0; i <= size && n < 7; ++i) {
        if (i == size || data[i] == 0) {
            (void)w.Add(kNames[n++], engine::ByteView(data + start, i - start));
            start = i + 1;
        }
    }
    auto image = w.Build();
    return image ? *image : engine::Bytes{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        ReadEverything(engine::ByteView(data + 1, size - 1));
        return 0;
    }
    const std::size_t edits = size >= 9 ? 2 : 0;  // two 4-byte edits: offset (2 bytes), value (2 bytes)
    const std::size_t body = size - 1 - edits * 4;
    engine::Bytes image = Built(data + 1, body);
    if (image.empty()) return 0;
    for (std::size_t k = 0; k < edits; ++k) {
        const std::uint8_t* e = data + 1 + body + k * 4;
        const std::size_t at =
            (static_cast<std::size_t>(e[0]) | static_cast<std::size_t>(e[1]) << 8) * 7 % image.size();
        image[at] = e[2];
        if (at + 1 < image.size()) image[at + 1] = e[3];
    }
    ReadEverything(image);
    return 0;
}
