#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/expected.h"

namespace engine {

class AssetBundle;
struct BundleKey;

// The encrypted wrapper bundle: an ordinary bundle holding exactly one text asset whose text is
// the Base64 encoding of the AES-256-CBC (PKCS7) ciphertext of the real bundle file. Any other
// bundle is used as it is.

// Builds a wrapper around a bundle file; its one entry is named `entryName` + ".txt".
Expected<Bytes> WrapBundle(ByteView bundleFile, const BundleKey& key, std::string_view entryName);
// The real bundle file inside a wrapper; an error when `wrapper` is not one or does not decrypt.
Expected<Bytes> UnwrapBundle(const AssetBundle& wrapper, const BundleKey& key);
// Opens a bundle image, unwrapping it first when it is a wrapper. `key` may be null while no key
// is configured; a wrapper then is an error.
Expected<std::unique_ptr<AssetBundle>> OpenBundleImage(ByteView image, const BundleKey* key);

}  // namespace engine
