// Integrity of the dressing's content: every class model and every item model the data set's
// tables call for exists and builds, and what they refer to (default parts, sockets, extra
// attachments, part switches, enhancement materials) exists too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/helper.h"
#include "data/game_table.h"
#include "dressing_fixture.h"
#include "lobby/lobby_char_rt.h"

namespace dresstest {
namespace {

using quor::LobbyCharRT;
using quor::SwitchEquipment;

// Checks that the equipment content on disk is complete. The tests turn table rows, default looks
// and files of the bundle directory into template paths, then either ask
// SwitchEquipment::LoadTemplate for them or build the model. Load() runs before each test body, so
// tables and world are ready when it starts. The models from ClassModels() are the reference in
// which bones and switched nodes named by other models are looked up. The last test goes the other
// way and feeds broken JSON to the item template, counting the log lines it causes.
class EquipmentDataSet : public DressingFixture {
protected:
    void SetUp() override { Load(); }

    static bool HasTemplate(const std::string& path) {
        return SwitchEquipment::LoadTemplate(path) != nullptr;
    }

    // Null means either that no template was found or that building it gave nothing; callers need
    // not tell the two apart.
    Object* Build(const std::string& path) {
        auto t = SwitchEquipment::LoadTemplate(path);
        return t ? quor::SafeInstantiate::Instance()->Instantiate(*t, false) : nullptr;
    }

    // Covers eleven indices, -1 to 9. A class whose model does not build is reported and left out,
    // so callers get a list without null entries and the other classes are still checked.
    std::vector<Object*> ClassModels() {
        std::vector<Object*> out;
        for (int c = -1; c < 10; ++c) {
            const std::string path = LobbyCharRT::TemplatePath(c);
            // MakeModel takes only the part after the last slash. Without a slash, npos + 1 wraps
            // to 0 and the whole path is passed.
            Object* m = MakeModel(path.substr(path.rfind('/') + 1));
            EXPECT_NE(m, nullptr) << path;
            if (m) out.push_back(m);
        }
        return out;
    }
};

TEST_F(EquipmentDataSet, EveryClassHasAModelWithItsSocketsPartsAndDefaultParts) {
    for (Object* model : ClassModels()) {
        SCOPED_TRACE(model->name());
        auto* dress = model->GetComponent<SwitchEquipment>();
        ASSERT_NE(dress, nullptr);
        for (int i = 0; i < 6; ++i) {
            // Has to be an ASSERT: the next statement reads the name through this entry.
            ASSERT_TRUE(dress->AttachArray[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(dress->AttachArray[static_cast<std::size_t>(i)]->name(),
                      dress->AttachSocketNames[static_cast<std::size_t>(i)]);
        }
        for (int p = 0; p < 6; ++p) {
            const auto part = static_cast<Parts>(p);
            EXPECT_NE(dress->GetParts(part), nullptr) << p;
            const auto& list = dress->mPartArray[part];
            ASSERT_EQ(list.size(), 1u) << p;  // every listed default part was found
            // The default part binds to this model's bones, all of them.
            Object* built = quor::SafeInstantiate::Instance()->Instantiate(*list[0], false);
            ASSERT_NE(built, nullptr);
            // Bones are matched by name, so one name absent from the class model means the part
            // cannot bind fully.
            for (const auto& name : Skinned(built)->BoneNames())
                EXPECT_NE(SwitchEquipment::FindChildByName(name, model), nullptr) << name;
        }
    }
    EXPECT_EQ(Log().MissCount(), 0u);
}

TEST_F(EquipmentDataSet, EveryWearableItemHasAModel) {
    for (const auto& row : TestItemTable()->Items) {
        // Compares the index alone, whatever the row's type, and both ends of the range are
        // skipped.
        if (row.ItemIndex >= kLostArmor && row.ItemIndex <= kOddSword) continue;  // the tests' own rows
        if (row.Type < 0 || row.Type > 13) continue;
        SCOPED_TRACE(row.Name);
        const std::string path = row.ModelPath + "/" + quor::Helper::DeleteExt(row.ModelFile);
        // True only when the Brawler flag is set and the nine other class flags are clear, for
        // types 0 to 5.
        const bool brawlerOnly = row.Type <= 5 && row.Brawler && !row.Sorcerer && !row.Warrior &&
                                 !row.Archer && !row.Spellblade && !row.Warlord && !row.Conjurer &&
                                 !row.Lancer && !row.Runecaster && !row.Reaver;
        // For a path P, a Brawler-only row needs both P_L and P_R. Any other row passes with P
        // itself, or with P_conjurer and P_archer together.
        if (brawlerOnly)
            EXPECT_TRUE(HasTemplate(path + "_L") && HasTemplate(path + "_R"));
        else
            EXPECT_TRUE(HasTemplate(path) ||
                        (HasTemplate(path + "_conjurer") && HasTemplate(path + "_archer")));
    }
}

// The default look of every class falls back on models that exist.
TEST_F(EquipmentDataSet, EveryDefaultLookEntryWithARowHasAPlainModel) {
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        quor::CharData& ch = TestCharacter(static_cast<eCLASS_TYPE>(c));
        auto check = [&](const quor::PartData& p, bool fist) {
            // Type -1 marks an entry with no default item, so there is nothing to look up.
            if (p.ItemType == -1) return;
            const auto* row = TestItemTable()->FindItem(p.ItemType, p.ItemIndex);
            if (!row) return;
            const std::string path = row->ModelPath + "/" + quor::Helper::DeleteExt(row->ModelFile);
            EXPECT_TRUE(fist ? HasTemplate(path + "_L") : HasTemplate(path)) << path;
        };
        for (const auto& p : ch.BasicBodyPart) check(p, false);
        // Entries 6 and 7 are checked as fists, for which the left model P_L is looked up instead
        // of P.
        for (int i = 0; i < 8; ++i) check(ch.BasicAttachPart[static_cast<std::size_t>(i)], i >= 6);
    }
}

// Every item and effect model builds; their extra attachments and part switches name templates
// and nodes every class model has.
TEST_F(EquipmentDataSet, ItemModelsBuildAndTheirReferencesExist) {
    // Built once and shared by the whole walk, because every item is compared with the same class
    // models.
    const auto models = ClassModels();
    const auto root = testsupport::SourceDir() / "assets" / "bundles" / "equipment";
    int built = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".tpl") continue;
        const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
        SCOPED_TRACE(rel);
        // Drops the four characters of ".tpl": "Equipment/A.tpl" becomes "Equipment/A", the form
        // LoadTemplate takes.
        const std::string path = rel.substr(0, rel.size() - 4);
        Object* o = Build(path);
        ASSERT_NE(o, nullptr);
        ++built;
        for (const auto* a : o->GetComponents<quor::AddAttachItem>()) {
            EXPECT_TRUE(HasTemplate(a->kData.kAttachTemplate)) << a->kData.kAttachTemplate;
            for (Object* m : models) EXPECT_NE(m->FindChild(a->kData.kAttachSoketBone), nullptr) << m->name();
        }
        for (const auto* s : o->GetComponents<quor::OnOffParts>())
            for (Object* m : models) EXPECT_NE(m->FindChild(s->kData.kParts), nullptr) << m->name();
        // Done inside the loop so that the built models do not pile up in the world during the
        // walk.
        world().Destroy(o);
    }
    // Guards against a walk that finds few or no templates, which would otherwise pass without
    // checking anything.
    EXPECT_GT(built, 100);
    EXPECT_EQ(LogLines("equipment template"), 0);
}

TEST_F(EquipmentDataSet, EveryEnhancementLevelHasItsMaterial) {
    // 15 is the lower bound; a table row with a higher maximum raises it, and every level from 0
    // up to the result needs its own file.
    int top = 15;
    for (const auto& e : statetest::DataSet().game->MobileItemEnchants)
        top = std::max(top, e.EnchantMaxLevel);
    const auto dir =
        testsupport::SourceDir() / "assets" / "bundles" / "equipment" / "Equipment" / "ForceEffect";
    for (int level = 0; level <= top; ++level)
        EXPECT_TRUE(std::filesystem::exists(dir / ("force_" + std::to_string(level) + ".mat"))) << level;
}

}  // namespace
}  // namespace dresstest

namespace dresstest {
namespace {

// Templates come with downloaded bundles: a malformed one builds nothing and says why.
TEST_F(EquipmentDataSet, MalformedTemplatesBuildNothing) {
    // Each entry breaks one thing: the root type, the name, an array's length, a value's type, a
    // required field, or a parent that is not among the bones.
    const char* bad[] = {
        R"([])",
        R"({})",
        R"({"name": ""})",
        R"({"name": "A", "rotation": [0, 1]})",
        R"({"name": "A", "meshes": {}})",
        R"({"name": "A", "meshes": [{"name": "M"}]})",
        R"({"name": "A", "attach": [{"type": "SOMETIMES", "template": "x"}]})",
        R"({"name": "A", "attach": [{"type": "FORCE", "value": "nine"}]})",
        R"({"name": "A", "switches": [{"parts": "Head"}]})",
        R"({"name": "A", "equipment": {"sockets": ["1", "2", "3", "4", "5", "6", "7", "8", "9"]}})",
        R"({"name": "A", "equipment": {"helms": [3]}})",
        R"({"name": "A", "lights": {"nodes": [{"node": "B", "color": [1, 1, 1]}]}})",
        R"({"name": "A", "lights": {"nodes": [{"node": "B", "blinkRate": "fast"}]}})",
        R"({"name": "A", "rigidbody": "yes"})",
        R"({"model": {"name": "M", "bones": [{"name": "A", "parent": "B"}]}})",
    };
    for (const char* params : bad) {
        SCOPED_TRACE(params);
        // Emptied for each case, so the count of one below belongs to this template and not to an
        // earlier one.
        quor::LogSink::Instance().Clear();
        EXPECT_EQ(world().Instantiate(quor::EquipmentTemplates::kItemModel, nlohmann::json::parse(params)),
                  nullptr);
        EXPECT_EQ(LogLines("equipment template"), 1);
    }
    // A name alone is enough. This shows that the cases above fail through their broken field and
    // not through the fields they leave out.
    Object* ok =
        world().Instantiate(quor::EquipmentTemplates::kItemModel, nlohmann::json::parse(R"({"name": "A"})"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->name(), "A");
}

}  // namespace
}  // namespace dresstest
