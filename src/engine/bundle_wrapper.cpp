/*
 * Hides a bundle as encrypted text inside a plain one and recovers it on opening. Wrapping
 * encrypts, encodes as Base64 and stores the text as a single entry; unwrapping runs these steps
 * backwards, and OpenBundleImage decides whether an image needs them.
 */
#include "engine/bundle_wrapper.h"

#include "engine/asset_bundle.h"
#include "engine/bundle_writer.h"
#include "engine/crypto.h"

namespace engine {

Expected<Bytes> WrapBundle(ByteView bundleFile, const BundleKey& key, std::string_view entryName) {
    using R = Expected<Bytes>;
    if (bundleFile.empty()) return R::Fail("nothing to wrap: the bundle file is empty");
    auto cipher = AesEncrypt(bundleFile, key.key, key.iv);
    if (!cipher) return R::Fail(cipher.error());
    const std::string text = Base64Encode(*cipher);
    BundleWriter writer;
    if (auto s = writer.Add(std::string(entryName) + ".txt", AsBytes(text)); !s) return R::Fail(s.error());
    return writer.Build();
}

Expected<Bytes> UnwrapBundle(const AssetBundle& wrapper, const BundleKey& key) {
    using R = Expected<Bytes>;
    if (!wrapper.LooksLikeWrapper()) return R::Fail("not an encrypted wrapper bundle");
    auto text = wrapper.ReadText(wrapper.entries().front().name);
    if (!text) return R::Fail(text.error());
    auto cipher = Base64Decode(*text);
    if (!cipher) return R::Fail("wrapper text: " + cipher.error());
    auto plain = AesDecrypt(*cipher, key.key, key.iv);
    if (!plain) return R::Fail("wrapper: " + plain.error());
    return plain;
}

Expected<std::unique_ptr<AssetBundle>> OpenBundleImage(ByteView image, const BundleKey* key) {
    using R = Expected<std::unique_ptr<AssetBundle>>;
    auto outer = AssetBundle::OpenMemory(image);
    // An image that does not open leaves here with its own error, and an ordinary bundle is
    // returned as opened.
    if (!outer || !(*outer)->LooksLikeWrapper()) return outer;
    if (!key) return R::Fail("encrypted wrapper bundle, but no bundle key is configured");
    auto inner = UnwrapBundle(**outer, *key);
    if (!inner) return R::Fail(inner.error());
    // The inner bytes are held separately, so the wrapper can be released before the second open.
    outer.value().reset();
    // Opened without another wrapper check, so only one layer is removed.
    return AssetBundle::OpenMemory(*inner);
}

}  // namespace engine
