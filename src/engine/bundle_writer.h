#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/bytes.h"
#include "engine/expected.h"

namespace engine {

// Builds an asset bundle (SQLite archive) for tools and tests. Names are relative "/" paths;
// two entries may not share a lookup name (last component, case-insensitive).
class BundleWriter {
public:
    // Adds one entry; an invalid or duplicate name is an error and leaves the writer unchanged.
    Status Add(const std::string& name, ByteView data, std::int64_t mtime = 0);
    // Adds every regular file below `folder` under its relative path. Hidden files (starting
    // with ".") are skipped.
    Status AddFolder(const std::filesystem::path& folder);
    size_t size() const { return entries_.size(); }

    // The archive image. Entries are compressed when that makes them smaller.
    Expected<Bytes> Build() const;
    // Builds and writes atomically (temporary file, then rename).
    Status WriteFile(const std::filesystem::path& path) const;

private:
    struct Item {
        Bytes data;
        std::int64_t mtime = 0;
    };
    std::map<std::string, Item> entries_;
    std::map<std::string, std::string> keys_;  // lookup name -> entry name
};

// Who may read a written file: the user's umask decides, or the user alone (0600).
enum class FileAccess { Default, Private };

// Writes bytes to a file atomically: a temporary beside it, then rename.
Status WriteFileAtomic(const std::filesystem::path& path, ByteView data,
                       FileAccess access = FileAccess::Default);
Expected<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes = std::uint64_t(1)
                                                                                          << 31);

}  // namespace engine
