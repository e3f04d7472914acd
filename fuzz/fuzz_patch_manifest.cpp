// Arbitrary text as the patch manifest ("patch.json") the patch server sends.

#include <cstdint>
#include <string_view>

#include "core/patch_save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quor::PatchSaveData manifest;
    (void)manifest.ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& p : manifest.mPackageList) (void)quor::PatchSaveData::IsValidPackageName(p.mName);
    return 0;
}
