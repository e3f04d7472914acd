/*
 * Exercises bundles end to end in memory: the writer turns name and text pairs into an archive
 * image, and the reader opens that image, looks entries up and decodes them. Edit runs SQL on a
 * finished image, so a test can damage one column of one row and leave the rest intact. Opening,
 * reading and adding give back a result that holds either a value or an error text, and the tests
 * check both sides. The writer's rules for names and its packing of folders come last.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/asset_bundle.h"
#include "engine/bundle_writer.h"
#include "support/test_paths.h"

using engine::AsBytes;
using engine::AssetBundle;
using engine::AssetKind;
using engine::BundleWriter;
using engine::Bytes;

namespace {

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed build
// is reported here and gives an empty image, so the caller's test carries on. The streamed error()
// is evaluated only when the check fails.
Bytes Build(const std::vector<std::pair<std::string, std::string>>& entries) {
    BundleWriter w;
    for (const auto& [name, text] : entries) EXPECT_TRUE(w.Add(name, AsBytes(text))) << name;
    auto image = w.Build();
    EXPECT_TRUE(image) << image.error();
    return image ? *image : Bytes{};
}

// Reports a failed open here and returns null, so the caller decides whether the test can go on.
std::unique_ptr<AssetBundle> Open(const Bytes& image) {
    auto b = AssetBundle::OpenMemory(image);
    EXPECT_TRUE(b) << b.error();
    return b ? std::move(b.value()) : nullptr;
}

// Runs SQL on an archive image and returns the changed image.
Bytes Edit(const Bytes& image, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // FREEONCLOSE makes SQLite free this buffer and RESIZEABLE lets it grow, both through SQLite's
    // own allocator, so the memory must come from sqlite3_malloc64 and must not be freed here.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    std::copy(image.begin(), image.end(), copy);
    sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    // sqlite3_exec runs several statements separated by semicolons, which the DROP and CREATE
    // edits depend on.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_int64 size = 0;
    // With flags 0 this is a separate allocation owned by the caller, holding the edited database.
    // Its bytes go into result before sqlite3_free releases it.
    unsigned char* out = sqlite3_serialize(db, "main", &size, 0);
    Bytes result(out, out + size);
    sqlite3_free(out);
    sqlite3_close(db);
    return result;
}

}  // namespace

TEST(AssetBundle, LooksEntriesUpByLastComponentIgnoringCase) {
    auto b = Open(
        Build({{"UI/Texture/loading_bg.png", R"({"width": 640, "height": 360})"},
               {"System/String_KOR.asset", R"({"Strings": [{"string_id": 1, "string_text": "안녕"}]})"}}));
    ASSERT_TRUE(b);
    // Only the part after the last slash is compared, so a request with the wrong folder still
    // finds the entry, and the entry reports the full name it was packed under.
    for (const char* ask :
         {"loading_bg.png", "LOADING_BG.PNG", "UI/Texture/loading_bg.png", "Other/Path/loading_bg.png"}) {
        const auto* e = b->Find(ask);
        ASSERT_NE(e, nullptr) << ask;
        EXPECT_EQ(e->name, "UI/Texture/loading_bg.png");
    }
    EXPECT_FALSE(b->Has("loading_bg"));  // the extension is part of the name
    EXPECT_FALSE(b->Has(""));
    // Names() gives full names in sorted order: UI was added first, yet System comes out ahead.
    EXPECT_EQ(b->Names(), (std::vector<std::string>{"System/String_KOR.asset", "UI/Texture/loading_bg.png"}));
    auto json = b->ReadJson("String_KOR.asset");
    ASSERT_TRUE(json) << json.error();
    EXPECT_EQ((*json)["Strings"][0]["string_text"], "안녕");
    auto missing = b->ReadBytes("nothing.png");
    EXPECT_FALSE(missing);
    // The error repeats the requested name, so a log line tells which asset was absent.
    EXPECT_NE(missing.error().find("nothing.png"), std::string::npos);
}

TEST(AssetBundle, OpensTheSameArchiveFromFileAndMemory) {
    // A large compressible entry, an incompressible one and an empty one survive both ways.
    std::string big(200000, 'a');
    std::string noise;
    unsigned x = 12345;
    // A linear congruential generator with a fixed start gives the same bytes on each run.
    // Unsigned overflow wraps by definition, and the top byte is taken because the low bits of
    // such a generator repeat after short periods.
    for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>((x = x * 1103515245 + 12345) >> 24));
    auto image = Build({{"big.bytes", big}, {"noise.bin", noise}, {"empty.txt", ""}});
    // The bound is 200000 / 4 = 50000 bytes, so the image can only pass if the run of 'a' was
    // really compressed, while the 5000 noise bytes still fit.
    EXPECT_LT(image.size(), big.size() / 4);  // compressed

    auto path = testsupport::FreshDir("bundle-file") / "b";
    ASSERT_TRUE(engine::WriteFileAtomic(path, image));
    auto fromFile = AssetBundle::OpenFile(path);
    ASSERT_TRUE(fromFile) << fromFile.error();
    auto fromMemory = Open(image);
    ASSERT_TRUE(fromMemory);
    for (const AssetBundle* b : {fromFile->get(), fromMemory.get()}) {
        EXPECT_EQ(b->ReadText("big.bytes").value(), big);
        EXPECT_EQ(b->ReadText("noise.bin").value(), noise);
        EXPECT_EQ(b->ReadText("empty.txt").value(), "");
        // The size of an entry is its unpacked length, 200000 here, not the number of bytes
        // stored.
        EXPECT_EQ(b->Find("big.bytes")->size, big.size());
    }
}

TEST(AssetBundle, RefusesDamagedOrForeignInput) {
    auto good = Build({{"a.txt", std::string(50000, 'x')}, {"b.asset", R"({"k": 1})"}});
    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    // An SQLite database header is exactly 100 bytes, so this image looks right at the start and
    // has nothing behind it.
    Bytes headerOnly(good.begin(), good.begin() + 100);
    Bytes garbage(4096, 0x5A);
    Bytes flipped = good;
    // With SQLite's default page size of 4096 bytes, this inverts the first 64 bytes of the second
    // page and leaves the file header valid. The size test keeps the loop inside a shorter image.
    for (size_t i = 4096; i < 4096 + 64 && i < flipped.size(); ++i) flipped[i] ^= 0xFF;
    // This and the next image are sound databases with the wrong schema, so opening has to look at
    // the table and its columns, not just at whether SQLite accepts the file.
    Bytes noTable = Edit(good, "DROP TABLE sqlar; CREATE TABLE other(x);");
    Bytes badTable = Edit(good, "DROP TABLE sqlar; CREATE TABLE sqlar(name TEXT);");
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"truncated", truncated},
        {"header only", headerOnly},
        {"garbage", garbage},
        {"flipped page", flipped},
        {"no sqlar table", noTable},
        {"wrong columns", badTable},
    };
    for (const auto& [label, image] : cases) {
        auto b = AssetBundle::OpenMemory(image);
        EXPECT_FALSE(b) << label;
        EXPECT_FALSE(b.error().empty()) << label;
    }
    // The file route must refuse the same truncated bytes as the memory route, and a missing file
    // must give an error too.
    auto path = testsupport::FreshDir("bundle-bad") / "truncated";
    ASSERT_TRUE(engine::WriteFileAtomic(path, truncated));
    EXPECT_FALSE(AssetBundle::OpenFile(path));
    EXPECT_FALSE(AssetBundle::OpenFile(path.parent_path() / "absent"));
}

TEST(AssetBundle, DamagedEntryIsAnErrorOnRead) {
    auto good = Build({{"a.txt", std::string(50000, 'x')}, {"b.txt", "plain"}});
    struct Case {
        const char* label;
        const char* sql;
        // Entry whose read must fail, or null when the damage must already stop the bundle from
        // opening.
        const char* entry;
    };
    // Each edit breaks the match between sz and data. For example, "plain" has 5 bytes, so sz = 2
    // declares less than is stored, and a.txt inflates to 50000 bytes, so sz = 60000 declares more
    // than it can give.
    const Case cases[] = {
        {"bad deflate stream", "UPDATE sqlar SET data = x'0102030405' WHERE name = 'a.txt'", "a.txt"},
        {"stored longer than size", "UPDATE sqlar SET sz = 2 WHERE name = 'b.txt'", "b.txt"},
        {"size larger than inflated", "UPDATE sqlar SET sz = 60000 WHERE name = 'a.txt'", "a.txt"},
        {"negative size", "UPDATE sqlar SET sz = -1 WHERE name = 'b.txt'", nullptr},
    };
    for (const auto& c : cases) {
        auto b = AssetBundle::OpenMemory(Edit(good, c.sql));
        if (!c.entry) {  // refused when opened
            EXPECT_FALSE(b) << c.label;
            continue;
        }
        // These bundles still open: the damage shows only when the entry's bytes are unpacked.
        ASSERT_TRUE(b) << c.label;
        auto read = (*b)->ReadBytes(c.entry);
        EXPECT_FALSE(read) << c.label;
        EXPECT_NE(read.error().find("corrupt"), std::string::npos) << c.label << ": " << read.error();
        // Reads the other entry, b.txt when a.txt is damaged and the reverse, to show that one bad
        // row does not spoil its neighbours.
        EXPECT_TRUE((*b)->ReadBytes(std::string(c.entry) == "a.txt" ? "b.txt" : "a.txt")) << c.label;
    }
}

// A small crafted bundle declaring huge entries is refused before anything that size is
// allocated; a declared size the stored bytes could hold but do not give is a read error.
TEST(AssetBundle, DeclaredSizesAreCheckedAgainstTheBundleAndTheCap) {
    auto good = Build({{"a.txt", std::string(50000, 'x')}, {"b.txt", "plain"}});
    // The sizes are 10^9, 2^40 and 2^63 - 1. The last is the largest integer SQLite stores, so a
    // check that added to it in signed 64-bit arithmetic would overflow.
    for (const char* sql : {"UPDATE sqlar SET sz = 1000000000 WHERE name = 'a.txt'",
                            "UPDATE sqlar SET sz = 1099511627776 WHERE name = 'a.txt'",
                            "UPDATE sqlar SET sz = 9223372036854775807 WHERE name = 'b.txt'"}) {
        auto b = AssetBundle::OpenMemory(Edit(good, sql));
        ASSERT_FALSE(b) << sql;
        EXPECT_NE(b.error().find("larger than"), std::string::npos) << b.error();
    }
    // Within what the whole bundle could hold, beyond what this entry's bytes inflate to.
    auto b = AssetBundle::OpenMemory(Edit(good, "UPDATE sqlar SET sz = 2000000 WHERE name = 'a.txt'"));
    ASSERT_TRUE(b) << b.error();
    EXPECT_FALSE((*b)->ReadBytes("a.txt"));
    // Opening let this entry through, so checking the entries is what finds it without a read by
    // name, and the error names the culprit.
    auto whole = (*b)->VerifyEntries();
    EXPECT_FALSE(whole);
    EXPECT_NE(whole.error().find("a.txt"), std::string::npos) << whole.error();
    // The unedited image passes, which ties the failure above to the changed size.
    EXPECT_TRUE(Open(good)->VerifyEntries());
}

TEST(AssetBundle, ReadsEachAssetKind) {
    // The lengths are given because the literals contain zero bytes, where a plain C string would
    // stop. After the 8-byte signature come the header chunk's length 13 and its type, then width
    // 0x00000100 = 256 and height 0x00000080 = 128 in big-endian order. There is no pixel data, so
    // the texture's size must come from the header alone.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                            std::string("\0\0\x01\0\0\0\0\x80", 8) + std::string(5, '\0');
    auto b = Open(Build({
        {"Monster/M001.tpl", R"({"builder": "Monster", "params": {"hp": 10}})"},
        {"Effect/Spark.tpl", ""},
        {"Sound/SFX_UI_CLICK.wav", R"({"length": 0.35})"},
        {"UI/icon.png", png},
        {"UI/bg.tex", R"({"width": 64, "height": 32})"},
        {"Audio/MasterMixer.mixer", R"({"groups": [{"name": "Master"}, {"name": "BGM"}, {"name": "SFX"}]})"},
        {"Notes/readme.txt", "hello"},
        {"raw.dat", "\x01\x02"},
    }));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Find("m001.tpl")->kind, AssetKind::Template);
    EXPECT_EQ(b->Find("sfx_ui_click.wav")->kind, AssetKind::AudioClip);
    EXPECT_EQ(b->Find("readme.txt")->kind, AssetKind::Text);
    EXPECT_EQ(b->Find("raw.dat")->kind, AssetKind::Binary);
    // Full names in sorted order, although the Monster template was packed first.
    EXPECT_EQ(b->TemplateNames(), (std::vector<std::string>{"Effect/Spark.tpl", "Monster/M001.tpl"}));

    auto t = b->ReadTemplate("M001.tpl");
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(t->name, "M001");
    EXPECT_EQ(t->builder, "Monster");
    EXPECT_EQ(t->params["hp"], 10);
    // An empty template is valid: the builder falls back to the entry's own name without folder
    // and extension, and params stays null.
    auto spark = b->ReadTemplate("Spark.tpl");
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->builder, "Spark");
    EXPECT_TRUE(spark->params.is_null());

    auto clip = b->ReadAudioClip("SFX_UI_CLICK.wav");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip->name, "SFX_UI_CLICK");
    EXPECT_FLOAT_EQ(clip->length, 0.35f);

    auto icon = b->ReadTexture("icon.png");
    ASSERT_TRUE(icon) << icon.error();
    EXPECT_EQ(icon->width, 256);
    EXPECT_EQ(icon->height, 128);
    // A .tex entry takes its size from JSON fields, while the PNG above takes it from binary
    // header bytes.
    EXPECT_EQ(b->ReadTexture("bg.tex")->width, 64);

    auto mixer = b->ReadMixer("MasterMixer.mixer");
    ASSERT_TRUE(mixer) << mixer.error();
    EXPECT_EQ(mixer->name(), "MasterMixer");
    EXPECT_EQ(mixer->groups().size(), 3u);

    EXPECT_FALSE(b->ReadJson("readme.txt"));  // not JSON: an error, not an exception
    EXPECT_FALSE(b->ReadAudioClip("readme.txt"));
}

// Both conditions count: a single entry that is not text fails, and so do two text entries.
TEST(AssetBundle, WrapperShapeIsOneTextAsset) {
    EXPECT_TRUE(Open(Build({{"sound.txt", "QUJD"}}))->LooksLikeWrapper());
    EXPECT_FALSE(Open(Build({{"clip.wav", R"({"length": 1})"}}))->LooksLikeWrapper());
    EXPECT_FALSE(Open(Build({{"a.txt", "x"}, {"b.txt", "y"}}))->LooksLikeWrapper());
}

TEST(BundleWriter, RefusesBadAndAmbiguousNames) {
    BundleWriter w;
    ASSERT_TRUE(w.Add("UI/icon.png", AsBytes("a")));
    for (const char* bad :
         {"", "/abs.txt", "../up.txt", "a/../b.txt", "a//b.txt", "dir/", "a\\b.txt", "./x.txt"})
        EXPECT_FALSE(w.Add(bad, AsBytes("x"))) << bad;
    // Lookup ignores folder and case, so this name and UI/icon.png would answer to the same
    // request. The writer refuses the second one and names the first in its error.
    auto dup = w.Add("Other/ICON.PNG", AsBytes("b"));
    EXPECT_FALSE(dup);
    EXPECT_NE(dup.error().find("UI/icon.png"), std::string::npos);
    // Refused names leave nothing behind, so only the first entry counts.
    EXPECT_EQ(w.size(), 1u);
}

TEST(BundleWriter, PacksAFolderWithRelativeNames) {
    auto dir = testsupport::FreshDir("bundle-folder");
    std::filesystem::create_directories(dir / "Sound");
    std::filesystem::create_directories(dir / ".hidden");
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "Sound" / "Hit.wav", AsBytes(R"({"length": 1})")));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "top.txt", AsBytes("t")));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / ".hidden" / "x.txt", AsBytes("h")));
    BundleWriter w;
    ASSERT_TRUE(w.AddFolder(dir));
    auto image = w.Build();
    ASSERT_TRUE(image);
    auto b = Open(*image);
    // Names are relative to the packed folder and use forward slashes, and the .hidden folder is
    // left out.
    EXPECT_EQ(b->Names(), (std::vector<std::string>{"Sound/Hit.wav", "top.txt"}));
    // A missing folder is an error, not an empty success.
    EXPECT_FALSE(w.AddFolder(dir / "absent"));
}
