/*
 * Keeps bundle files in one folder together with an in-memory index of them. The constructor
 * rebuilds the index from file names and modification times; from then on lookups go by the index,
 * while storing and removing change both index and folder. Names go through CacheName first, so
 * upper and lower case mean the same entry. Each store or load takes the next value of clock_ as
 * the item's lastUse, and eviction picks the lowest one.
 */
#include "engine/bundle_cache.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/bundle_writer.h"
#include "engine/private_files.h"

namespace engine {

namespace {
constexpr std::string_view kSuffix = ".bundle";
}

// "UI-Main.v2" becomes "ui-main.v2", while "ui/main" is refused. "@" is refused too, as it
// separates name and version in the file name, and the ban on a leading "." rules out "." and
// "..".
std::optional<std::string> BundleCache::CacheName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return std::nullopt;
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '.' || c == '_' || c == '-')) return std::nullopt;
        out.push_back(static_cast<char>(std::tolower(u)));
    }
    return out;
}

BundleCache::BundleCache(std::filesystem::path dir, std::uint64_t limitBytes)
    : dir_(std::move(dir)), limit_(limitBytes) {
    std::error_code ec;
    CreatePrivateDirectories(dir_, ec);
    // The folder's existence decides, not the result of creating it. On failure ready_ stays false
    // and Store answers with error_.
    if (!std::filesystem::is_directory(dir_, ec)) {
        error_ = "cannot create bundle cache folder " + dir_.string();
        return;
    }
    ready_ = true;
    // Files are "<name>@<version>.bundle"; order the existing ones by their modification time.
    std::vector<std::pair<std::filesystem::file_time_type, Item>> found;
    for (auto it = std::filesystem::directory_iterator(dir_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        // The suffix has no "@", so the last one lies before it and the version range below cannot
        // be reversed.
        const auto at = file.rfind('@');
        const bool named = file.size() > kSuffix.size() && file.ends_with(kSuffix) && at != std::string::npos;
        std::int32_t version = 0;
        std::optional<std::string> name;
        if (named) {
            name = CacheName(std::string_view(file).substr(0, at));
            const char* first = file.data() + at + 1;
            const char* last = file.data() + file.size() - kSuffix.size();
            auto [p, err] = std::from_chars(first, last, version);
            if (err != std::errc() || p != last) name.reset();
        }
        if (!name || *name != file.substr(0, at)) {  // temporaries and foreign files
            std::filesystem::remove(it->path(), fe);
            continue;
        }
        Item item;
        item.entry = Entry{*name, version, it->file_size(fe)};
        found.emplace_back(it->last_write_time(fe), std::move(item));
    }
    // Oldest first, so the file unused for longest gets the lowest lastUse and is evicted first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [time, item] : found) {
        item.lastUse = ++clock_;
        items_.push_back(std::move(item));
    }
}

std::uint64_t BundleCache::usedBytes() const {
    std::uint64_t sum = 0;
    for (const auto& i : items_) sum += i.entry.size;
    return sum;
}

std::filesystem::path BundleCache::FileOf(const std::string& name, std::int32_t version) const {
    return dir_ / (name + "@" + std::to_string(version) + std::string(kSuffix));
}

BundleCache::Item* BundleCache::FindItem(const std::string& name, std::int32_t version) {
    for (auto& i : items_)
        if (i.entry.name == name && i.entry.version == version) return &i;
    return nullptr;
}

// Answers from the index alone; neither the disk nor the order of use is touched.
bool BundleCache::Has(std::string_view name, std::int32_t version) const {
    auto key = CacheName(name);
    if (!key) return false;
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& i) { return i.entry.name == *key && i.entry.version == version; });
}

Expected<Bytes> BundleCache::Load(std::string_view name, std::int32_t version) {
    using R = Expected<Bytes>;
    auto key = CacheName(name);
    if (!key) return R::Fail("invalid bundle name for the cache");
    Item* item = FindItem(*key, version);
    if (!item) return R::Fail("not cached: " + *key + " version " + std::to_string(version));
    auto bytes = ReadWholeFile(FileOf(*key, version));
    if (!bytes || bytes->size() != item->entry.size) {
        // The file went missing or changed under us: forget it rather than serve it.
        Remove(*key);
        // Remove has erased the element that item pointed to, so item must not be used from here
        // on.
        return R::Fail("cached file of " + *key + " is unreadable; removed");
    }
    item->lastUse = ++clock_;
    std::error_code ec;
    // Carries the order of use over to the next start, when the constructor sorts by file time. A
    // failure is ignored, as the bytes are already read.
    std::filesystem::last_write_time(FileOf(*key, version), std::filesystem::file_time_type::clock::now(),
                                     ec);
    return bytes;
}

// The path is built from the item, so the file goes before the index entry. Later indexes move
// down by one.
void BundleCache::Erase(size_t index) {
    std::error_code ec;
    std::filesystem::remove(FileOf(items_[index].entry.name, items_[index].entry.version), ec);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

Status BundleCache::Store(std::string_view name, std::int32_t version, ByteView file) {
    if (!ready_) return Status::Fail(error_);
    auto key = CacheName(name);
    if (!key) return Status::Fail("invalid bundle name for the cache: \"" + std::string(name) + "\"");
    if (file.size() > limit_) return Status::Fail("bundle " + *key + " is larger than the cache limit");
    // Make room first (older versions of this name will go, so they do not count), evicting the
    // least recently used other bundles; the old versions are removed only once the new file is in.
    std::uint64_t sameName = 0;
    for (const auto& i : items_)
        if (i.entry.name == *key) sameName += i.entry.size;
    // With a limit of 100, 90 used, 30 of it under this name, and a new file of 50, the sum is 90
    // - 30 + 50 = 110, so another bundle must go. Entries of this name are not evicted here, so
    // the unsigned subtraction cannot wrap.
    while (usedBytes() - sameName + file.size() > limit_) {
        auto lru = items_.end();
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->entry.name != *key && (lru == items_.end() || it->lastUse < lru->lastUse)) lru = it;
        // With no other bundle left the sum is the new file's size, already checked against the
        // limit; this keeps end() away from Erase.
        if (lru == items_.end()) break;
        Erase(static_cast<size_t>(lru - items_.begin()));
    }
    // On failure the older versions of this name stay in place, but bundles evicted above are
    // gone.
    if (auto s = WriteFileAtomic(FileOf(*key, version), file, FileAccess::Private); !s) return s;
    // Runs backwards, so an erased element does not shift those still to be visited.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].entry.name != *key) continue;
        if (items_[i].entry.version == version)
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));  // same file, replaced
        else
            Erase(i);
    }
    Item item;
    item.entry = Entry{*key, version, file.size()};
    item.lastUse = ++clock_;
    items_.push_back(std::move(item));
    return Status::Ok();
}

void BundleCache::Remove(std::string_view name) {
    auto key = CacheName(name);
    if (!key) return;
    for (size_t i = items_.size(); i-- > 0;)
        if (items_[i].entry.name == *key) Erase(i);
}

std::vector<BundleCache::Entry> BundleCache::Entries() const {
    std::vector<const Item*> sorted;
    for (const auto& i : items_) sorted.push_back(&i);
    // Sorts pointers, so items_ itself keeps its order and the method can be const.
    std::sort(sorted.begin(), sorted.end(),
              [](const Item* a, const Item* b) { return a->lastUse < b->lastUse; });
    std::vector<Entry> out;
    for (const auto* i : sorted) out.push_back(i->entry);
    return out;
}

}  // namespace engine
