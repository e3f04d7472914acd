/*
 * Collects named entries in memory and turns them into the image of a SQLite database with one
 * sqlar table; it also holds the helpers that read and write whole files. Add checks and copies an
 * entry, and AddFolder feeds it the files of a folder. Build compresses the entries into a fresh
 * in-memory database on each call and leaves the writer unchanged. WriteFile passes that image to
 * WriteFileAtomic, which fills a temporary file next to the target and renames it into place.
 */
#include "engine/bundle_writer.h"

#include "engine/private_files.h"

#include <sqlite3.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/asset_data.h"

namespace engine {

namespace {

// Checks each part between slashes: "ui/click.wav" passes, "a//b" fails on its empty part and
// "a/../b" on "..".
bool ValidEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        // After the last part end is name.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return true;
}

// SQLite can hand back a connection even when opening fails, so the destructor closes it on that
// path too; closing null does nothing.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
};
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

}  // namespace

Status BundleWriter::Add(const std::string& name, ByteView data, std::int64_t mtime) {
    if (!ValidEntryName(name)) return Status::Fail("invalid entry name: \"" + name + "\"");
    if (data.size() > (std::uint64_t(1) << 30)) return Status::Fail("entry too large: " + name);
    const std::string key = AssetKeyOf(name);
    // Only the last path component in lower case counts, so "ui/Click.wav" and "sfx/click.wav"
    // collide, and so does adding one name twice. The checks come before any change, so a refused
    // entry leaves the writer as it was.
    if (auto it = keys_.find(key); it != keys_.end())
        return Status::Fail("entry " + name + " has the same lookup name as " + it->second);
    keys_.emplace(key, name);
    entries_[name] = Item{Bytes(data.begin(), data.end()), mtime};
    return Status::Ok();
}

// Stops at the first failure; files added before it stay in the writer.
Status BundleWriter::AddFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return Status::Fail("not a folder: " + folder.string());
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            // Skipping a hidden folder's own entry would not keep the iterator from descending
            // into it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) return Status::Fail("cannot list " + folder.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes the order of adding, and so which file a name
    // clash is reported for, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto bytes = ReadWholeFile(f);
        if (!bytes) return bytes.status();
        const std::string rel = std::filesystem::relative(f, folder, ec).generic_string();
        if (ec) return Status::Fail("cannot place " + f.string() + ": " + ec.message());
        if (auto s = Add(rel, *bytes); !s) return s;
    }
    return Status::Ok();
}

Expected<Bytes> BundleWriter::Build() const {
    using R = Expected<Bytes>;
    Db db;
    if (sqlite3_open_v2(":memory:", &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return R::Fail("cannot create archive");
    // Reads the connection's latest error, so it must be called before any further SQLite call.
    auto err = [&](const char* what) { return R::Fail(std::string(what) + ": " + sqlite3_errmsg(db.db)); };
    // The page size has to be set before the first table is created. One transaction spans all the
    // inserts.
    if (sqlite3_exec(db.db,
                     "PRAGMA page_size=4096;"
                     "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
                     "BEGIN;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return err("cannot create archive table");
    // Declared after db and so destroyed first; sqlite3_close refuses a connection that still has
    // open statements.
    Stmt ins;
    if (sqlite3_prepare_v2(db.db, "INSERT INTO sqlar(name, mode, mtime, sz, data) VALUES(?1, ?2, ?3, ?4, ?5)",
                           -1, &ins.s, nullptr) != SQLITE_OK)
        return err("cannot prepare insert");
    for (const auto& [name, item] : entries_) {
        Bytes packed;
        const Bytes* stored = &item.data;
        if (!item.data.empty()) {
            uLongf bound = compressBound(static_cast<uLong>(item.data.size()));
            packed.resize(bound);
            // bound goes in as the buffer's capacity and comes back as the packed length. The
            // packed form is kept only when smaller: 1000 bytes packed to 400 are stored with sz
            // 1000 and a 400-byte blob, while a blob as long as sz is raw data.
            if (compress2(packed.data(), &bound, item.data.data(), static_cast<uLong>(item.data.size()),
                          Z_BEST_COMPRESSION) == Z_OK &&
                bound < item.data.size()) {
                packed.resize(bound);
                stored = &packed;
            }
        }
        // A statement that has been stepped must be reset before new values can be bound.
        sqlite3_reset(ins.s);
        sqlite3_bind_text(ins.s, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(ins.s, 2, 0100644);
        sqlite3_bind_int64(ins.s, 3, item.mtime);
        sqlite3_bind_int64(ins.s, 4, static_cast<sqlite3_int64>(item.data.size()));
        sqlite3_bind_blob64(ins.s, 5, stored->data(), stored->size(), SQLITE_TRANSIENT);
        if (sqlite3_step(ins.s) != SQLITE_DONE) return err("cannot insert entry");
    }
    if (sqlite3_exec(db.db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) return err("cannot commit");
    sqlite3_int64 size = 0;
    // With flags 0 SQLite returns a separately allocated copy, which has to be released with
    // sqlite3_free.
    unsigned char* image = sqlite3_serialize(db.db, "main", &size, 0);
    if (!image) return R::Fail("cannot serialise archive");
    Bytes out(image, image + size);
    sqlite3_free(image);
    return out;
}

Status BundleWriter::WriteFile(const std::filesystem::path& path) const {
    auto image = Build();
    if (!image) return image.status();
    return WriteFileAtomic(path, *image);
}

// The target's old content stays until the rename replaces it in one step. The process id in the
// temporary name keeps two processes writing the same target apart.
Status WriteFileAtomic(const std::filesystem::path& path, ByteView data, FileAccess access) {
    std::error_code ec;
    // An error here is not checked, because opening the temporary file then fails and reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return Status::Fail("cannot write " + tmp.string());
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Pushes buffered data out, so that a full disk shows up in the check below; the end of
        // the block closes the stream before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp, ec);
            return Status::Fail("cannot write " + tmp.string());
        }
    }
    // Done on the temporary file, so the data does not appear under its final name before access
    // is restricted.
    if (access == FileAccess::Private) {
        MakePrivateFile(tmp, ec);
        if (ec) {
            // A second error code, because ec is still needed for the message.
            std::error_code ignore;
            std::filesystem::remove(tmp, ignore);
            return Status::Fail("cannot restrict " + tmp.string() + ": " + ec.message());
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignore;
        std::filesystem::remove(tmp, ignore);
        return Status::Fail("cannot replace " + path.string() + ": " + ec.message());
    }
    return Status::Ok();
}

Expected<Bytes> ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    using R = Expected<Bytes>;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return R::Fail("cannot read " + path.string() + ": " + ec.message());
    // Checked before the buffer is allocated, so maxBytes also bounds the memory used.
    if (size > maxBytes) return R::Fail("file too large: " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::Fail("cannot open " + path.string());
    Bytes out(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank since its size was taken is an error, not a buffer with a zero-filled
    // tail.
    if (static_cast<std::uint64_t>(in.gcount()) != size) return R::Fail("short read: " + path.string());
    return out;
}

}  // namespace engine
