/*
 * Opens an SQLite archive from disk or memory, indexes its rows once and serves entries by name
 * from that index. Both open functions hand their connection to Index, which checks the database
 * and fills the entry list and two lookup maps; these stay unchanged afterwards. A read goes
 * through Find to the stored name, then ReadBytes fetches the row, checks its sizes and inflates
 * it if needed. The typed readers pass those bytes to the parsers of asset_data. Failures travel
 * back as Expected or Status values carrying a message.
 */
#include "engine/asset_bundle.h"

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <system_error>

namespace engine {

namespace {

using OpenResult = Expected<std::unique_ptr<AssetBundle>>;

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Readable reason for a failure while reading the archive's tables.
std::string Describe(sqlite3* db, int rc) {
    // The low byte of an extended SQLite code is its primary code, so 267 (a kind of corruption)
    // gives 267 & 0xFF = 11, SQLITE_CORRUPT.
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
            return "not an asset bundle (not an SQLite archive)";
        case SQLITE_CORRUPT:
            return "corrupt or truncated bundle";
        default:
            break;
    }
    return std::string("cannot read bundle: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Finalises its statement on every way out of a scope. A Stmt must go before its connection is
// closed, since sqlite3_close refuses while statements are open. Finalising nullptr does nothing,
// so a failed prepare needs no special case.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

constexpr unsigned kDirectoryMode = 0040000;

// Inflates a zlib stream to exactly `size` bytes. The output grows with what the stream really
// gives, so a stream that ends early never costs its declared size in memory.
std::optional<Bytes> Inflate(ByteView in, std::uint64_t size) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    Bytes out;
    // The first guess is four times the input, at least 64 KiB and at most `size`. For 100 stored
    // bytes declared as 1,000,000 the buffer starts at 65,536 and doubles up to 524,288, then
    // stops at 1,000,000.
    out.resize(
        static_cast<size_t>(std::min<std::uint64_t>(size, std::max<std::uint64_t>(in.size() * 4, 65536))));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    std::uint64_t done = 0;
    while (rc == Z_OK) {
        if (done == out.size()) {
            if (out.size() >= size) break;  // full, yet the stream goes on: too long
            out.resize(static_cast<size_t>(std::min<std::uint64_t>(size, out.size() * 2)));
        }
        z.next_out = out.data() + done;
        // avail_out is a 32-bit count on common platforms, so one call is offered at most 1 GiB.
        // zlib lowers it by what it wrote, and the difference from `before` advances `done`.
        z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(out.size() - done, 1u << 30));
        const uInt before = z.avail_out;
        rc = inflate(&z, Z_NO_FLUSH);
        done += before - z.avail_out;
        if (rc == Z_BUF_ERROR && z.avail_out > 0) break;  // input ended before the stream did
        // With no output room left, Z_BUF_ERROR only asks for more space, so the loop goes on and
        // the buffer grows at its top.
        if (rc == Z_BUF_ERROR) rc = Z_OK;
    }
    inflateEnd(&z);
    // Success needs both the stream's own end mark and the exact declared length. A stream that is
    // too short, too long or damaged gives nullopt, never partial data.
    if (rc != Z_STREAM_END || done != size) return std::nullopt;
    return out;
}

}  // namespace

// Closes the connection taken over in Index. For an image from OpenMemory this also frees SQLite's
// copy of the bytes.
AssetBundle::~AssetBundle() { sqlite3_close(db_); }

OpenResult AssetBundle::OpenFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return OpenResult::Fail("bundle file not found: " + path.string());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // sqlite3_open_v2 can leave a handle even when it fails, so it is closed here too; closing
    // nullptr is harmless. Success says little about the content, because SQLite reads the file
    // lazily; Index finds a foreign file.
    if (rc != SQLITE_OK) {
        std::string msg = "cannot open bundle " + path.string() + ": " + sqlite3_errstr(rc);
        sqlite3_close(db);
        return OpenResult::Fail(msg);
    }
    // When the size can't be read, 0 is passed on, and PlausibleSize then applies only the fixed
    // cap to the declared sizes.
    const auto fileSize = std::filesystem::file_size(path, ec);
    return Index(db, path.filename().string(), ec ? 0 : static_cast<std::uint64_t>(fileSize));
}

OpenResult AssetBundle::OpenMemory(ByteView image) {
    if (image.empty()) return OpenResult::Fail("empty bundle image");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return OpenResult::Fail(std::string("cannot open bundle image: ") + sqlite3_errstr(rc));
    }
    // The buffer must come from SQLite's allocator, because FREEONCLOSE makes SQLite free it.
    // Being a copy, it also lets the caller drop `image` once this returns.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!copy) {
        sqlite3_close(db);
        return OpenResult::Fail("out of memory for bundle image");
    }
    std::memcpy(copy, image.data(), image.size());
    rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(image.size()),
                             static_cast<sqlite3_int64>(image.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {  // the copy is freed by sqlite on failure too
        std::string msg = Describe(db, rc);
        sqlite3_close(db);
        return OpenResult::Fail(msg);
    }
    return Index(db, "memory image", image.size());
}

OpenResult AssetBundle::Index(sqlite3* db, const std::string& label, std::uint64_t imageSize) {
    // The bundle owns `db` from here, so each early return closes it. It is declared before the
    // statements so that they are finalised first.
    std::unique_ptr<AssetBundle> bundle(new AssetBundle(db));
    bundle->imageSize_ = imageSize;
    auto fail = [&](const std::string& why) { return OpenResult::Fail(label + ": " + why); };

    {
        Stmt check;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.s, nullptr);
        if (rc != SQLITE_OK) return fail(Describe(db, rc));
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return fail(Describe(db, rc));
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        // quick_check answers with a single row "ok" when it finds no damage; otherwise its rows
        // describe the problems.
        if (!verdict || std::strcmp(verdict, "ok") != 0) return fail("corrupt or truncated bundle");
    }

    Stmt list;
    int rc =
        sqlite3_prepare_v2(db, "SELECT name, mode, mtime, sz FROM sqlar ORDER BY name", -1, &list.s, nullptr);
    if (rc != SQLITE_OK) {
        // A valid database without the expected table or columns fails with a "no such ..." text,
        // which tells a foreign database from a read error.
        if (std::strstr(sqlite3_errmsg(db), "no such")) return fail("not an asset bundle (no sqlar table)");
        return fail(Describe(db, rc));
    }
    while ((rc = sqlite3_step(list.s)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.s, 0));
        if (!name || !*name) return fail("entry without a name");
        auto mode = static_cast<unsigned>(sqlite3_column_int64(list.s, 1));
        // Masking leaves the file type bits: a mode of 040755 gives 040000 and is skipped, while
        // 0100644 gives 0100000 and is kept.
        if ((mode & 0170000) == kDirectoryMode) continue;
        sqlite3_int64 sz = sqlite3_column_int64(list.s, 3);
        if (sz < 0) return fail(std::string("entry with a negative size: ") + name);
        // Only the size of the whole bundle is known at this point, so this is a coarse test;
        // ReadBytes repeats it against the entry's own stored bytes.
        if (!bundle->PlausibleSize(static_cast<std::uint64_t>(sz), imageSize))
            return fail(std::string("entry larger than its bundle can hold: ") + name);
        Entry e;
        e.name = name;
        e.size = static_cast<std::uint64_t>(sz);
        e.mtime = sqlite3_column_int64(list.s, 2);
        e.kind = AssetKindOf(e.name);
        // The position is taken before push_back. The maps hold positions rather than pointers,
        // which would dangle when the vector grows. With "A/icon.png" and "B/icon.png", the key
        // "icon.png" leads to the first, and the second is reached by its full path.
        const size_t index = bundle->entries_.size();
        // First entry wins for a lookup name shared by several paths (names are ordered).
        bundle->byKey_.emplace(AssetKeyOf(e.name), index);
        bundle->byPath_.emplace(Lower(e.name), index);
        bundle->entries_.push_back(std::move(e));
    }
    // Any code but SQLITE_DONE means the listing broke off; without this test a partial index
    // would pass for a complete one.
    if (rc != SQLITE_DONE) return fail(Describe(db, rc));
    return OpenResult(std::move(bundle));
}

std::vector<std::string> AssetBundle::Names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

std::vector<std::string> AssetBundle::TemplateNames() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.kind == AssetKind::Template) out.push_back(e.name);
    return out;
}

// The full path is tried first, then the last component alone, so a request with another directory
// can still match by file name. The pointer refers into entries_ and holds as long as the bundle
// lives.
const AssetBundle::Entry* AssetBundle::Find(std::string_view name) const {
    if (name.empty()) return nullptr;
    const std::string lower = Lower(name);
    if (auto it = byPath_.find(lower); it != byPath_.end()) return &entries_[it->second];
    if (auto it = byKey_.find(AssetKeyOf(lower)); it != byKey_.end()) return &entries_[it->second];
    return nullptr;
}

Expected<Bytes> AssetBundle::ReadBytes(std::string_view name) const {
    using R = Expected<Bytes>;
    const Entry* e = Find(name);
    if (!e) return R::Fail("no asset named " + std::string(name));
    if (e->size > kMaxEntrySize) return R::Fail("asset too large: " + e->name);
    Stmt q;
    int rc = sqlite3_prepare_v2(db_, "SELECT sz, data FROM sqlar WHERE name = ?1", -1, &q.s, nullptr);
    if (rc != SQLITE_OK) return R::Fail(e->name + ": " + Describe(db_, rc));
    sqlite3_bind_text(q.s, 1, e->name.c_str(), static_cast<int>(e->name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(q.s);
    // The index promised this row, so finding none is reported as corruption rather than as a
    // missing asset.
    if (rc != SQLITE_ROW)
        return R::Fail(e->name + ": " + Describe(db_, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc));
    const sqlite3_int64 sz = sqlite3_column_int64(q.s, 0);
    // The blob belongs to the statement and is valid only until `q` is stepped or finalised, so it
    // is copied or inflated before returning.
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(q.s, 1));
    const auto len = static_cast<sqlite3_int64>(sqlite3_column_bytes(q.s, 1));
    if (sz < 0 || static_cast<std::uint64_t>(sz) != e->size) return R::Fail(e->name + ": corrupt entry");
    // Equal lengths mark an entry stored uncompressed; an empty entry (0 and 0) also ends here.
    // Past this point the data must be shorter than `sz` and not empty.
    if (len == sz) return Bytes(data, data + len);
    if (len > sz || len == 0) return R::Fail(e->name + ": corrupt entry (bad stored size)");
    if (!PlausibleSize(static_cast<std::uint64_t>(sz), static_cast<std::uint64_t>(len)))
        return R::Fail(e->name + ": corrupt entry (declared size beyond its stored bytes)");
    auto inflated = Inflate(ByteView(data, static_cast<size_t>(len)), static_cast<std::uint64_t>(sz));
    if (!inflated) return R::Fail(e->name + ": corrupt entry (cannot inflate)");
    Bytes out = std::move(*inflated);
    return out;
}

// The bytes are taken over unchanged: no encoding conversion, and embedded zero bytes stay in the
// string.
Expected<std::string> AssetBundle::ReadText(std::string_view name) const {
    auto b = ReadBytes(name);
    if (!b) return Expected<std::string>::Fail(b.error());
    return std::string(b->begin(), b->end());
}

namespace {
// Passes the stored name, not the requested one, to `parse`, so results are named after the entry
// whatever spelling was asked for. The entry's kind isn't checked; the parser alone decides
// whether the bytes fit. They live only until it returns.
template <class T, class Parse>
Expected<T> ReadWith(const AssetBundle& bundle, std::string_view name, Parse parse) {
    const auto* e = bundle.Find(name);
    if (!e) return Expected<T>::Fail("no asset named " + std::string(name));
    auto b = bundle.ReadBytes(e->name);
    if (!b) return Expected<T>::Fail(b.error());
    return parse(e->name, *b);
}
}  // namespace

Expected<nlohmann::json> AssetBundle::ReadJson(std::string_view name) const {
    return ReadWith<nlohmann::json>(
        *this, name, [](const std::string& n, const Bytes& b) { return ParseDataAsset(n, b); });
}

Expected<TemplateInfo> AssetBundle::ReadTemplate(std::string_view name) const {
    return ReadWith<TemplateInfo>(*this, name,
                                  [](const std::string& n, const Bytes& b) { return ParseTemplate(n, b); });
}

Expected<AudioClip> AssetBundle::ReadAudioClip(std::string_view name) const {
    return ReadWith<AudioClip>(*this, name,
                               [](const std::string& n, const Bytes& b) { return ParseAudioClip(n, b); });
}

Expected<TextureInfo> AssetBundle::ReadTexture(std::string_view name) const {
    return ReadWith<TextureInfo>(*this, name,
                                 [](const std::string& n, const Bytes& b) { return ParseTexture(n, b); });
}

Expected<AudioMixer> AssetBundle::ReadMixer(std::string_view name) const {
    return ReadWith<AudioMixer>(*this, name,
                                [](const std::string& n, const Bytes& b) { return ParseMixer(n, b); });
}

// With 100 stored bytes the limit is 100 * 1032 + 1024 = 104,224. The constant part leaves room
// for very small entries.
bool AssetBundle::PlausibleSize(std::uint64_t declared, std::uint64_t stored) {
    if (declared > kMaxEntrySize) return false;
    // An entry stored whole takes its own size; a compressed one at most the ratio more.
    return stored == 0 || declared <= stored * kMaxInflateRatio + 1024;
}

// Holds one entry in memory at a time and discards it after the check.
Status AssetBundle::VerifyEntries() const {
    for (const auto& e : entries_) {
        auto b = ReadBytes(e.name);
        if (!b) return Status::Fail(b.error());
        if (b->size() != e.size) return Status::Fail(e.name + ": entry does not read back whole");
    }
    return Status::Ok();
}

// Index skips directories, so they don't count here. The size test comes first because front() on
// an empty list is undefined.
bool AssetBundle::LooksLikeWrapper() const {
    return entries_.size() == 1 && entries_.front().kind == AssetKind::Text;
}

}  // namespace engine
