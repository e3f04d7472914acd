#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/asset_data.h"
#include "engine/bytes.h"
#include "engine/expected.h"

struct sqlite3;

namespace engine {

// A read-only asset bundle: an SQLite archive (the standard `sqlar` table: name, mode, mtime,
// sz, data; data is zlib-compressed when sz differs from its length). Entries are found by the
// last component of their name, lower-cased, so "UI/Texture/loading_bg.png", "loading_bg.png" and
// "LOADING_BG.PNG" all find the entry "UI/Texture/loading_bg.png". A full stored path also finds
// its entry. Main thread only.
class AssetBundle {
public:
    // Largest entry the reader inflates.
    static constexpr std::uint64_t kMaxEntrySize = std::uint64_t(1) << 30;
    // Deflate never expands more than about 1032 to 1: a declared size beyond that of the stored
    // bytes (or of the whole bundle) is a lie and is refused before anything is allocated.
    static constexpr std::uint64_t kMaxInflateRatio = 1032;

    struct Entry {
        std::string name;  // as stored
        std::uint64_t size = 0;
        std::int64_t mtime = 0;
        AssetKind kind = AssetKind::Binary;
    };

    // Opens and checks an archive; corrupt, truncated or foreign input is an error.
    static Expected<std::unique_ptr<AssetBundle>> OpenFile(const std::filesystem::path& path);
    static Expected<std::unique_ptr<AssetBundle>> OpenMemory(ByteView image);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Every entry, ordered by stored name.
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> Names() const;
    // Names of the template entries (ending in the template extension).
    std::vector<std::string> TemplateNames() const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const Entry* Find(std::string_view name) const;

    Expected<Bytes> ReadBytes(std::string_view name) const;
    Expected<std::string> ReadText(std::string_view name) const;
    Expected<nlohmann::json> ReadJson(std::string_view name) const;
    Expected<TemplateInfo> ReadTemplate(std::string_view name) const;
    Expected<AudioClip> ReadAudioClip(std::string_view name) const;
    Expected<TextureInfo> ReadTexture(std::string_view name) const;
    Expected<AudioMixer> ReadMixer(std::string_view name) const;

    // Reads every entry back whole (each inflates to its declared size); the first failure.
    Status VerifyEntries() const;

    // One entry, and it is a text asset: the form of an encrypted wrapper.
    bool LooksLikeWrapper() const;

private:
    explicit AssetBundle(sqlite3* db) : db_(db) {}
    // A declared entry size the stored bytes (or the whole bundle) can hold, within the cap.
    static bool PlausibleSize(std::uint64_t declared, std::uint64_t stored);
    static Expected<std::unique_ptr<AssetBundle>> Index(sqlite3* db, const std::string& label,
                                                        std::uint64_t imageSize);

    sqlite3* db_ = nullptr;
    std::uint64_t imageSize_ = 0;  // bytes of the bundle file or image
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byKey_;   // last component, lower-cased
    std::unordered_map<std::string, size_t> byPath_;  // full name, lower-cased
};

}  // namespace engine
