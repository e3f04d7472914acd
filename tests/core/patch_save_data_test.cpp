/*
 * Checks PatchSaveData along two paths that meet in one record of a version and a package list.
 * The settings tests save a record under indexed keys and load it into a fresh one, because
 * loading adds to the list instead of replacing it. The patch and notice manifests share one
 * settings store but use separate keys. The PatchManifest tests parse JSON text, where a broken
 * manifest changes nothing but a broken entry costs only itself, and then work out sizes and
 * download decisions from the list.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "core/patch_save_data.h"
#include "engine/settings.h"
#include "support/test_paths.h"

namespace quor {
namespace {

using Package = PatchSaveData::PackageSaveData;

// Returned by value, so a test can save a temporary and later call this again for an equal record
// to compare with.
PatchSaveData TwoPackages() {
    PatchSaveData d;
    d.mPatchVerstion = 12;
    d.mPackageList = {{"system", 3, 1000}, {"Sound", 4, 2000}};
    return d;
}

TEST(PatchSaveData, StoresUnderTheIndexedKeysAndReadsBack) {
    engine::Settings s;
    PatchSaveData d = TwoPackages();
    // The same query on the same store turns true once the save below has run.
    EXPECT_FALSE(d.IsPatchData(&s));
    d.SavePatchData(&s);
    EXPECT_EQ(s.GetInt("PATCHVERSION"), 12);
    // The count is stored beside the entries, whose key suffixes run from 0 to count - 1: a count
    // of 2 gives PACKAGE_NAME0 and PACKAGE_NAME1.
    EXPECT_EQ(s.GetInt("PACKAGECOUNT"), 2);
    EXPECT_EQ(s.GetString("PACKAGE_NAME0"), "system");
    EXPECT_EQ(s.GetInt("PACKAGE_VERSION0"), 3);
    EXPECT_EQ(s.GetInt("PACKAGE_SIZE0"), 1000);
    EXPECT_EQ(s.GetString("PACKAGE_NAME1"), "Sound");
    EXPECT_EQ(s.GetInt("PACKAGE_VERSION1"), 4);
    EXPECT_EQ(s.GetInt("PACKAGE_SIZE1"), 2000);
    // Saving the patch manifest must not create the notice version, or IsNoticePatchData could
    // report a manifest that was never saved.
    EXPECT_FALSE(s.Has("PATCHNOTICEVERSION"));

    PatchSaveData back;
    ASSERT_TRUE(back.IsPatchData(&s));
    EXPECT_FALSE(back.IsNoticePatchData(&s));
    back.LoadPatchData(&s);
    EXPECT_EQ(back.mPatchVerstion, 12);
    EXPECT_EQ(back.mPackageList, d.mPackageList);
    // Loading appends to what the list holds.
    back.LoadPatchData(&s);
    // Two entries come from the first load and two from the second, so a caller that reuses a
    // record has to empty mPackageList first.
    EXPECT_EQ(back.mPackageList.size(), 4u);

    // Only the version.
    PatchSaveData versionOnly;
    // Despite its name this writes nothing to the settings: it copies the stored version into the
    // record and leaves the list alone.
    versionOnly.SetPatchVersion(&s);
    EXPECT_EQ(versionOnly.mPatchVerstion, 12);
    EXPECT_TRUE(versionOnly.mPackageList.empty());
    PatchSaveData none;
    // Starting from 5 makes it visible if a missing key were to overwrite the field with a lookup
    // default.
    none.mPatchVerstion = 5;
    none.SetNoticePatchVersion(&s);  // not stored: unchanged
    EXPECT_EQ(none.mPatchVerstion, 5);
}

TEST(PatchSaveData, TheNoticeManifestHasKeysOfItsOwn) {
    engine::Settings s;
    // Both manifests go into one store, so a key shared by the two would show up as a changed
    // value below.
    TwoPackages().SavePatchData(&s);
    PatchSaveData notice;
    notice.mPatchVerstion = 2;
    notice.mPackageList = {{"notice", 9, 77}};
    notice.SaveNoticePatchData(&s);
    EXPECT_EQ(s.GetInt("PATCHNOTICEVERSION"), 2);
    EXPECT_EQ(s.GetInt("PACKAGENOTICECOUNT"), 1);
    EXPECT_EQ(s.GetString("PACKAGENOTICE_NAME0"), "notice");
    EXPECT_EQ(s.GetInt("PACKAGENOTICE_VERSION0"), 9);
    EXPECT_EQ(s.GetInt("PACKAGENOTICE_SIZE0"), 77);
    EXPECT_EQ(s.GetString("PACKAGE_NAME0"), "system");  // the patch manifest is untouched

    PatchSaveData back;
    back.LoadNoticePatchData(&s);
    // The load has to go by the notice count of 1; using the patch count of 2 would give a list of
    // the wrong length.
    EXPECT_EQ(back.mPackageList, notice.mPackageList);
    PatchSaveData v;
    v.SetNoticePatchVersion(&s);
    EXPECT_EQ(v.mPatchVerstion, 2);
}

// A save writes the indices it needs and does not erase higher ones. After two packages and then
// one, PACKAGE_NAME1 is still there, but PACKAGECOUNT is 1 and the load stops after index 0. Code
// that reads entries must therefore go by the count, not by probing for keys.
TEST(PatchSaveData, AShorterManifestLeavesTheOldKeysButReadsItsOwnCount) {
    engine::Settings s;
    TwoPackages().SavePatchData(&s);
    PatchSaveData shorter;
    shorter.mPatchVerstion = 13;
    shorter.mPackageList = {{"system", 5, 1100}};
    shorter.SavePatchData(&s);
    EXPECT_TRUE(s.Has("PACKAGE_NAME1"));
    PatchSaveData back;
    back.LoadPatchData(&s);
    EXPECT_EQ(back.mPackageList, shorter.mPackageList);
}

TEST(PatchSaveData, ADamagedStoredCountIsBounded) {
    engine::Settings s;
    s.SetInt("PATCHVERSION", 1);
    // A negative count is read as no entries.
    s.SetInt("PACKAGECOUNT", -4);
    PatchSaveData neg;
    neg.LoadPatchData(&s);
    EXPECT_TRUE(neg.mPackageList.empty());
    // No entry keys are stored here, yet the list grows to exactly kMaxPackages. The cap limits
    // the loop, and indices without keys still add an entry, so the list size alone does not prove
    // that real packages were stored.
    s.SetInt("PACKAGECOUNT", std::numeric_limits<int>::max());
    PatchSaveData huge;
    huge.LoadPatchData(&s);
    EXPECT_EQ(huge.mPackageList.size(), static_cast<size_t>(PatchSaveData::kMaxPackages));
}

TEST(PatchSaveData, SurvivesARestartThroughTheSettingsFile) {
    const auto dir = testsupport::FreshDir("patch-save-data");
    {
        // The inner block ends this object's life before the folder is opened again, so the second
        // Settings can know the values only through the file.
        auto s = engine::Settings::Open(dir);
        TwoPackages().SavePatchData(s.get());
    }
    auto reopened = engine::Settings::Open(dir);
    PatchSaveData back;
    ASSERT_TRUE(back.IsPatchData(reopened.get()));
    back.LoadPatchData(reopened.get());
    EXPECT_EQ(back.mPatchVerstion, 12);
    EXPECT_EQ(back.mPackageList, TwoPackages().mPackageList);
}

TEST(PatchSaveData, UsesTheProcessWideSettingsByDefault) {
    engine::Settings s;
    engine::SetCurrentSettings(&s);
    TwoPackages().SavePatchData();
    PatchSaveData back;
    EXPECT_TRUE(back.IsPatchData());
    back.LoadPatchData();
    // The process-wide pointer must be cleared before the local s is destroyed, or later users
    // would follow a dangling pointer. The checks above are EXPECTs, which carry on after a
    // failure, so this line is still reached.
    engine::SetCurrentSettings(nullptr);
    EXPECT_EQ(back.mPackageList.size(), 2u);
    EXPECT_EQ(s.GetString("PACKAGE_NAME1"), "Sound");
}

// ---------------------------------------------------------------- "patch.json"

TEST(PatchManifest, VersionAsTextOrNumber) {
    // An empty package list is valid, so success here depends on the version alone.
    for (const char* text : {R"({"version": "7", "packages": []})", R"({"version": 7, "packages": []})"}) {
        PatchSaveData d;
        EXPECT_TRUE(d.ParseJsonText(text)) << text;
        EXPECT_EQ(d.mPatchVerstion, 7) << text;
    }
}

TEST(PatchManifest, PackagesInOrder) {
    PatchSaveData d;
    // Shows the outer limits of a good entry: 2147483647 is the largest 32-bit signed size, 0 is
    // allowed, the version may be negative, and a name may hold digits, underscores, inner dots
    // and hyphens.
    ASSERT_TRUE(d.ParseJsonText(R"({"version": 3, "packages": [
        {"name": "system", "version": 2, "size": 100},
        {"name": "UI", "version": 1, "size": 2147483647},
        {"name": "sound_01.v2-x", "version": -1, "size": 0}]})"));
    EXPECT_EQ(d.mPackageList,
              (std::vector<Package>{{"system", 2, 100}, {"UI", 1, 2147483647}, {"sound_01.v2-x", -1, 0}}));
}

// Manifests that leave the record unchanged.
TEST(PatchManifest, UnusableManifestsLeaveTheRecordUnchanged) {
    // Both fields are required. A version given as text must be a whole number with nothing after
    // it, and in either form it must fit a signed 32-bit int, so 2147483648 fails by one. The
    // packages value must be an array, and the root must be an object.
    for (const char* text : {
             R"({"version": 7})",
             R"({"packages": []})",
             R"({"version": "7x", "packages": []})",
             R"({"version": "", "packages": []})",
             R"({"version": 7.5, "packages": []})",
             R"({"version": "2147483648", "packages": []})",
             R"({"version": 99999999999, "packages": []})",
             R"({"version": true, "packages": []})",
             R"({"version": 7, "packages": {}})",
             R"([1, 2])",
             R"({"version": 7, "packages": [)",
             "",
         }) {
        // The record starts with other values so that a partial write shows. With version 7 and
        // packages given as an object, the version is usable but must still stay 1, so nothing may
        // be assigned until both fields have been checked.
        PatchSaveData d;
        d.mPatchVerstion = 1;
        d.mPackageList = {{"old", 1, 1}};
        EXPECT_FALSE(d.ParseJsonText(text)) << text;
        EXPECT_EQ(d.mPatchVerstion, 1) << text;
        EXPECT_EQ(d.mPackageList, (std::vector<Package>{{"old", 1, 1}})) << text;
    }
}

// Entries that are left out; the good one beside each stays.
TEST(PatchManifest, BadEntriesAreLeftOutAndReported) {
    // Names with separators, spaces or a leading dot are refused, as are empty ones. An entry's
    // version must be a JSON integer, so "1" fails here although the manifest's own version may be
    // text. 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits; size 2147483648
    // is one past the limit.
    for (const char* entry : {
             R"({"name": "../system", "version": 1, "size": 1})",
             R"({"name": "a/b", "version": 1, "size": 1})",
             R"({"name": "..", "version": 1, "size": 1})",
             R"({"name": ".hidden", "version": 1, "size": 1})",
             R"({"name": "", "version": 1, "size": 1})",
             R"({"name": "a b", "version": 1, "size": 1})",
             R"({"name": "a\\b", "version": 1, "size": 1})",
             R"({"name": 5, "version": 1, "size": 1})",
             R"({"name": "x", "version": "1", "size": 1})",
             R"({"name": "x", "version": 1.5, "size": 1})",
             R"({"name": "x", "version": 4294967296, "size": 1})",
             R"({"name": "x", "version": 1, "size": -1})",
             R"({"name": "x", "version": 1, "size": 2147483648})",
             R"({"name": "x", "version": 1})",
             R"("x")",
         }) {
        PatchSaveData d;
        const std::string text = std::string(R"({"version": 4, "packages": [)") + entry +
                                 R"(, {"name": "good", "version": 2, "size": 10}]})";
        auto status = d.ParseJsonText(text);
        // False does not mean that nothing was taken: the version and the good entry are stored
        // all the same. A caller has to tell this case from an unusable manifest by more than the
        // boolean.
        EXPECT_FALSE(status) << entry;
        // The error names the entry by its zero-based position in the array, which works even when
        // the entry has no usable name.
        EXPECT_NE(status.error().find("package 0"), std::string::npos) << status.error();
        EXPECT_EQ(d.mPatchVerstion, 4) << entry;
        EXPECT_EQ(d.mPackageList, (std::vector<Package>{{"good", 2, 10}})) << entry;
    }
}

TEST(PatchManifest, SizesSumWithoutOverflow) {
    PatchSaveData d;
    d.mPackageList = {{"a", 1, 2147483647}, {"b", 1, 2147483647}, {"c", 1, 2147483647}};
    // The sum is 6442450941, about three times what a signed 32-bit int holds, so the total has to
    // be added up in 64 bits.
    EXPECT_EQ(d.TotalSize(), 3LL * 2147483647LL);
}

// The record holds what is stored and the argument is the server's entry. A download is needed
// when the name is absent or the server's version is higher: 3 against 4 is yes, 2 against 1 is
// no. The sizes are equal throughout and play no part here.
TEST(PatchManifest, WhichServerPackagesNeedADownload) {
    PatchSaveData stored;
    stored.mPackageList = {{"system", 3, 1}, {"ui", 2, 1}};
    EXPECT_FALSE(stored.NeedsDownload({"system", 3, 1}));  // same version
    EXPECT_FALSE(stored.NeedsDownload({"ui", 1, 1}));      // older on the server
    EXPECT_TRUE(stored.NeedsDownload({"system", 4, 1}));   // newer
    EXPECT_TRUE(stored.NeedsDownload({"sound", 1, 1}));    // not stored
    EXPECT_TRUE(stored.NeedsDownload({"System", 3, 1}));   // names compare exactly
}

}  // namespace
}  // namespace quor
