/*
 * Moves a patch manifest between JSON text, the in-memory record and the persisted settings, and
 * compares it with what a server offers. The regular and the notice manifest share the same fields
 * and the same Load and Save, and only the set of keys passed in tells them apart. Parsing and
 * loading replace the version but append packages, so an object that should mirror one manifest
 * has to start out empty. The lookups at the end work on whatever the list holds by then.
 */
#include "core/patch_save_data.h"

#include <cctype>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/settings.h"

namespace quor {

namespace {

using T = PatchSaveData::PATCHSAVETYPE;

const engine::Settings& Read(const engine::Settings* s) { return s ? *s : engine::CurrentSettings(); }
engine::Settings& Write(engine::Settings* s) { return s ? *s : engine::CurrentSettings(); }

// Builds the key of one package field by putting the zero-based index straight after the key name:
// PACKAGE_NAME with index 2 gives "PACKAGE_NAME2". Load and Save both rely on this form.
std::string Indexed(T type, size_t i) {
    return std::string(PatchSaveData::KeyName(type)) + std::to_string(i);
}

// A 32-bit integer from a JSON number (integral) or, when `textAllowed`, from a string of
// decimal digits with an optional sign.
bool ReadInt32(const nlohmann::json& j, bool textAllowed, int32_t& out) {
    if (j.is_number_integer()) {
        // Unsigned values are checked apart because one above the int64_t range would wrap in the
        // signed read below and could pass as a small number. 2147483647 is accepted, 2147483648
        // is not.
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (textAllowed && j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.empty()) return false;
        const char* first = s.data();
        const char* last = s.data() + s.size();
        // std::from_chars takes a leading minus but no plus, so a plus is stepped over first.
        if (*first == '+') ++first;
        auto [p, ec] = std::from_chars(first, last, out);
        // The whole text has to be consumed: "12" passes, while "12a" stops early and fails, as
        // does a number too large for 32 bits.
        return ec == std::errc() && p == last && first != last;
    }
    return false;
}

}  // namespace

// These strings are the keys under which data is already stored, so changing one makes existing
// saves unreadable under that field.
const char* PatchSaveData::KeyName(PATCHSAVETYPE type) {
    switch (type) {
        case T::PATCHVERSION:
            return "PATCHVERSION";
        case T::PACKAGECOUNT:
            return "PACKAGECOUNT";
        case T::PACKAGE_NAME:
            return "PACKAGE_NAME";
        case T::PACKAGE_VERSION:
            return "PACKAGE_VERSION";
        case T::PACKAGE_SIZE:
            return "PACKAGE_SIZE";
        case T::PATCHNOTICEVERSION:
            return "PATCHNOTICEVERSION";
        case T::PACKAGENOTICECOUNT:
            return "PACKAGENOTICECOUNT";
        case T::PACKAGENOTICE_NAME:
            return "PACKAGENOTICE_NAME";
        case T::PACKAGENOTICE_VERSION:
            return "PACKAGENOTICE_VERSION";
        case T::PACKAGENOTICE_SIZE:
            return "PACKAGENOTICE_SIZE";
    }
    return "";
}

bool PatchSaveData::IsValidPackageName(std::string_view name) {
    // The length limit is inclusive, so 128 characters still pass. Two dots in a row are refused
    // anywhere in the name, so "ui.v2" is valid and "ui..v2" is not.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.')) return false;
    }
    return true;
}

bool PatchSaveData::IsPatchData(const engine::Settings* settings) const {
    return Read(settings).Has(KeyName(T::PATCHVERSION));
}

bool PatchSaveData::IsNoticePatchData(const engine::Settings* settings) const {
    return Read(settings).Has(KeyName(T::PATCHNOTICEVERSION));
}

void PatchSaveData::SetPatchVersion(const engine::Settings* settings) {
    const auto& s = Read(settings);
    if (s.Has(KeyName(T::PATCHVERSION))) mPatchVerstion = s.GetInt(KeyName(T::PATCHVERSION));
}

// Writes the same field as SetPatchVersion, so whichever of the two last found its key decides the
// version. A missing key keeps the current value.
void PatchSaveData::SetNoticePatchVersion(const engine::Settings* settings) {
    const auto& s = Read(settings);
    if (s.Has(KeyName(T::PATCHNOTICEVERSION))) mPatchVerstion = s.GetInt(KeyName(T::PATCHNOTICEVERSION));
}

void PatchSaveData::Load(const engine::Settings& s, T version, T count, T name, T ver, T size) {
    mPatchVerstion = s.GetInt(KeyName(version), 0);
    int32_t n = s.GetInt(KeyName(count), 0);
    // The count comes from storage, so it is forced into 0..kMaxPackages before it drives the
    // loop: -3 reads nothing and 5000 reads 4096 entries.
    if (n < 0) n = 0;
    if (n > kMaxPackages) n = kMaxPackages;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        PackageSaveData p;
        // An entry with missing keys is still appended, with an empty name and zeros, so the
        // number of entries added equals the clamped count.
        p.mName = s.GetString(Indexed(name, i), "");
        p.mVersion = s.GetInt(Indexed(ver, i), 0);
        p.mSize = s.GetInt(Indexed(size, i), 0);
        mPackageList.push_back(std::move(p));
    }
}

void PatchSaveData::Save(engine::Settings& s, T version, T count, T name, T ver, T size) const {
    s.SetInt(KeyName(version), mPatchVerstion);
    // The count limits what Load reads back. After saving 2 packages over 5, the old keys with
    // indexes 2 to 4 remain but are no longer reached.
    s.SetInt(KeyName(count), static_cast<int>(mPackageList.size()));
    for (size_t i = 0; i < mPackageList.size(); ++i) {
        s.SetString(Indexed(name, i), mPackageList[i].mName);
        s.SetInt(Indexed(ver, i), mPackageList[i].mVersion);
        s.SetInt(Indexed(size, i), mPackageList[i].mSize);
    }
    s.Save();
}

void PatchSaveData::LoadPatchData(const engine::Settings* settings) {
    Load(Read(settings), T::PATCHVERSION, T::PACKAGECOUNT, T::PACKAGE_NAME, T::PACKAGE_VERSION,
         T::PACKAGE_SIZE);
}

void PatchSaveData::LoadNoticePatchData(const engine::Settings* settings) {
    Load(Read(settings), T::PATCHNOTICEVERSION, T::PACKAGENOTICECOUNT, T::PACKAGENOTICE_NAME,
         T::PACKAGENOTICE_VERSION, T::PACKAGENOTICE_SIZE);
}

void PatchSaveData::SavePatchData(engine::Settings* settings) const {
    Save(Write(settings), T::PATCHVERSION, T::PACKAGECOUNT, T::PACKAGE_NAME, T::PACKAGE_VERSION,
         T::PACKAGE_SIZE);
}

void PatchSaveData::SaveNoticePatchData(engine::Settings* settings) const {
    Save(Write(settings), T::PATCHNOTICEVERSION, T::PACKAGENOTICECOUNT, T::PACKAGENOTICE_NAME,
         T::PACKAGENOTICE_VERSION, T::PACKAGENOTICE_SIZE);
}

engine::Status PatchSaveData::ParseJson(const nlohmann::json& node) {
    using engine::Status;
    // Presence is tested before any lookup because operator[] on a const JSON object requires the
    // key to exist.
    if (!node.is_object() || !node.contains("packages") || !node.contains("version"))
        return Status::Fail("manifest lacks \"version\" or \"packages\"");
    int32_t version = 0;
    if (!ReadInt32(node["version"], true, version))
        return Status::Fail("manifest \"version\" is not a 32-bit decimal integer");
    const auto& packages = node["packages"];
    if (!packages.is_array()) return Status::Fail("manifest \"packages\" is not an array");

    // Good entries are gathered here first, so the record stays untouched until the manifest as a
    // whole has been accepted.
    std::vector<PackageSaveData> accepted;
    std::string rejected;
    for (size_t i = 0; i < packages.size(); ++i) {
        const auto& e = packages[i];
        PackageSaveData p;
        std::string why;
        // The checks run in order and the first failure supplies the reason. Unlike the manifest
        // version, a package's version and size must be JSON numbers: 7 is accepted, "7" is not.
        if (!e.is_object() || !e.contains("name") || !e.contains("version") || !e.contains("size")) {
            why = "needs \"name\", \"version\" and \"size\"";
        } else if (!e["name"].is_string() || !IsValidPackageName(e["name"].get_ref<const std::string&>())) {
            why = "the name is not a plain bundle name";
        } else if (!ReadInt32(e["version"], false, p.mVersion)) {
            why = "the version is not a 32-bit integer";
        } else if (!ReadInt32(e["size"], false, p.mSize) || p.mSize < 0) {
            why = "the size is not a 32-bit size";
        }
        if (!why.empty()) {
            if (!rejected.empty()) rejected += "; ";
            // The index is the entry's position in the manifest, counting rejected entries too.
            rejected += "package " + std::to_string(i) + ": " + why;
            continue;
        }
        p.mName = e["name"].get<std::string>();
        accepted.push_back(std::move(p));
    }
    mPatchVerstion = version;
    for (auto& p : accepted) mPackageList.push_back(std::move(p));
    // A failure here does not mean nothing changed: the version and the accepted packages are
    // already in the record.
    if (!rejected.empty()) return Status::Fail("manifest entries left out: " + rejected);
    return Status::Ok();
}

engine::Status PatchSaveData::ParseJsonText(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return engine::Status::Fail("manifest is not valid JSON");
    return ParseJson(j);
}

int64_t PatchSaveData::TotalSize() const {
    int64_t sum = 0;
    // Summed in 64 bits because two sizes of 2000000000 already exceed int32_t.
    for (const auto& p : mPackageList) sum += static_cast<int64_t>(p.mSize);
    return sum;
}

// Returns the first match, so with duplicate names the earliest entry counts. The pointer goes
// into mPackageList and may dangle once packages are appended.
const PatchSaveData::PackageSaveData* PatchSaveData::FindPackage(std::string_view name) const {
    for (const auto& p : mPackageList)
        if (p.mName == name) return &p;
    return nullptr;
}

bool PatchSaveData::NeedsDownload(const PackageSaveData& serverPackage) const {
    const PackageSaveData* stored = FindPackage(serverPackage.mName);
    // With version 3 stored, a server version of 4 needs a download, while 3 or 2 does not.
    return !stored || stored->mVersion < serverPackage.mVersion;
}

}  // namespace quor
