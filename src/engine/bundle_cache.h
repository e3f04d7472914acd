#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bytes.h"
#include "engine/expected.h"

namespace engine {

// The device's bundle cache: bundle files by name and version in a folder of the data directory,
// within a disk limit. Names are kept lower-cased and must be plain file names (letters, digits,
// ".", "_", "-"). One version per name is kept: storing a version replaces the others. When a new
// file does not fit, the least recently used bundles are removed first. Main thread only.
class BundleCache {
public:
    static constexpr std::uint64_t kDefaultLimit = 1073741824;  // 1 GiB

    struct Entry {
        std::string name;  // lower-cased
        std::int32_t version = 0;
        std::uint64_t size = 0;
    };

    // Opens (and creates) the cache folder and indexes what is there; leftovers of interrupted
    // writes are removed.
    explicit BundleCache(std::filesystem::path dir, std::uint64_t limitBytes = kDefaultLimit);

    // The cache can be used (the folder exists and is writable).
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    std::uint64_t limit() const { return limit_; }
    std::uint64_t usedBytes() const;

    bool Has(std::string_view name, std::int32_t version) const;
    // The cached file of that version; marks it recently used.
    Expected<Bytes> Load(std::string_view name, std::int32_t version);
    // Stores a bundle file, evicting older entries as needed. A file larger than the limit is
    // refused and nothing is evicted.
    Status Store(std::string_view name, std::int32_t version, ByteView file);
    // Removes every version of a name; nothing when absent.
    void Remove(std::string_view name);
    // Entries from least to most recently used.
    std::vector<Entry> Entries() const;

    // The lower-cased cache name, or nothing when the name cannot be a cache file.
    static std::optional<std::string> CacheName(std::string_view name);

private:
    struct Item {
        Entry entry;
        std::uint64_t lastUse = 0;
    };
    std::filesystem::path FileOf(const std::string& name, std::int32_t version) const;
    Item* FindItem(const std::string& name, std::int32_t version);
    void Erase(size_t index);

    std::filesystem::path dir_;
    std::uint64_t limit_;
    bool ready_ = false;
    std::string error_;
    std::vector<Item> items_;
    std::uint64_t clock_ = 0;
};

}  // namespace engine
