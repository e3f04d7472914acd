#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/expected.h"

namespace engine {
class Settings;
}

namespace quor {

// A patch manifest: parsed from the patch server's "patch.json" (or its notice twin
// "patchnotice.json") and kept in the persisted settings, from which the title decides which
// bundles to download.
class PatchSaveData {
public:
    struct PackageSaveData {
        std::string mName;     // the bundle name, also its file name under "/Android/"
        int32_t mVersion = 0;  // the bundle version the download asks the cache for
        int32_t mSize = 0;     // the file size in bytes
        bool operator==(const PackageSaveData&) const = default;
    };

    // The persisted key names are the member names.
    enum class PATCHSAVETYPE : int {
        PATCHVERSION = 0,
        PACKAGECOUNT = 1,
        PACKAGE_NAME = 2,
        PACKAGE_VERSION = 3,
        PACKAGE_SIZE = 4,
        PATCHNOTICEVERSION = 5,
        PACKAGENOTICECOUNT = 6,
        PACKAGENOTICE_NAME = 7,
        PACKAGENOTICE_VERSION = 8,
        PACKAGENOTICE_SIZE = 9,
    };
    static const char* KeyName(PATCHSAVETYPE type);

    // A stored package count above this is treated as damaged and read as this many.
    static constexpr int32_t kMaxPackages = 4096;

    int32_t mPatchVerstion = 0;
    std::vector<PackageSaveData> mPackageList;

    void Init() {}

    // The persisted settings used by the operations below: `settings`, or the process-wide store.
    // Whether "PATCHVERSION" / "PATCHNOTICEVERSION" is stored.
    bool IsPatchData(const engine::Settings* settings = nullptr) const;
    bool IsNoticePatchData(const engine::Settings* settings = nullptr) const;
    // Reads only the stored version into mPatchVerstion, when stored.
    void SetPatchVersion(const engine::Settings* settings = nullptr);
    void SetNoticePatchVersion(const engine::Settings* settings = nullptr);
    // Reads the whole stored manifest; the packages are appended to those already in the list.
    void LoadPatchData(const engine::Settings* settings = nullptr);
    void LoadNoticePatchData(const engine::Settings* settings = nullptr);
    // Stores the record and saves the settings. Keys of packages beyond the new count stay.
    void SavePatchData(engine::Settings* settings = nullptr) const;
    void SaveNoticePatchData(engine::Settings* settings = nullptr) const;

    // Fills the record from a parsed manifest: {"version": 7 or "7", "packages": [{"name",
    // "version", "size"}, ...]}. Without "version" or "packages", with a version that is not a
    // 32-bit decimal integer, or with "packages" not an array, the record is left unchanged and
    // the result says why. A package entry whose name is not a plain bundle name (letters,
    // digits, '_', '-', '.'; not starting with '.'), or whose version or size is not a 32-bit
    // integer (the size not negative), is left out and reported; the others are appended.
    engine::Status ParseJson(const nlohmann::json& node);
    // The same from the file's text; malformed JSON leaves the record unchanged.
    engine::Status ParseJsonText(std::string_view text);

    // Sum of the package sizes.
    int64_t TotalSize() const;
    // For the stored record: a server package needs a download when no stored package has its
    // name (exact comparison) or the stored one's version is lower.
    bool NeedsDownload(const PackageSaveData& serverPackage) const;
    const PackageSaveData* FindPackage(std::string_view name) const;

    // Whether a manifest name can be used as a bundle file name and in an address.
    static bool IsValidPackageName(std::string_view name);

private:
    void Load(const engine::Settings& s, PATCHSAVETYPE version, PATCHSAVETYPE count, PATCHSAVETYPE name,
              PATCHSAVETYPE ver, PATCHSAVETYPE size);
    void Save(engine::Settings& s, PATCHSAVETYPE version, PATCHSAVETYPE count, PATCHSAVETYPE name,
              PATCHSAVETYPE ver, PATCHSAVETYPE size) const;
};

}  // namespace quor
