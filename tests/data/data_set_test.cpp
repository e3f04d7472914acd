// Integrity of our data set: every id the tables refer to exists.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "battle/battle_area.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_spawn_group.h"
#include "battle/battle_spawn_point.h"
#include "battle/character_generator_ctrl.h"
#include "battle/follow_camera.h"
#include "battle/input_manager.h"
#include "battle/stage_scene.h"
#include "data/char_data.h"
#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "data/skill_table.h"
#include "data/zyr_data_convert.h"
#include "data/zyr_online_data_table.h"
#include "engine/anim_log.h"
#include "engine/animator_controller.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "support/data_assets.h"

namespace quor {

// The text table rows, read with the same checked reader as the tables.
struct TextRow {
// Both the row's fields and its column description expand this one list, so a column added here
// reaches the struct and the reader together.
#define QUOR_TEST_STRING_COLUMNS(X) X(Int, string_id) X(Text, string_text)
    QUOR_ROW_FIELDS(QUOR_TEST_STRING_COLUMNS)
};
QUOR_ROW_COLUMNS(TextRow, QUOR_TEST_STRING_COLUMNS)

namespace {

// Reads one language's text table; "KOR" opens String_KOR.asset under the table name
// String_KORTable. A load error is reported with EXPECT rather than thrown, so the caller still
// gets whatever rows were read and its own checks go on to fail as well.
std::vector<TextRow> LoadTexts(const std::string& lang) {
    const std::string file = "String_" + lang + ".asset";
    const std::string text = datatest::ReadSystemAsset(file);
    static constexpr const char* kSheets[] = {"Strings"};
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    TableLoadError error;
    std::vector<TextRow> rows;
    // The order matters: OpenAsset is handed the context that ReadSheet then reads from, and the
    // short circuit skips ReadSheet when opening failed, so the error printed below is the first
    // one met.
    const bool ok = table_detail::OpenAsset(text, "System/" + file, "String_" + lang + "Table", kSheets, doc,
                                            ctx, error) &&
                    ReadSheet(ctx, "Strings", rows, error);
    EXPECT_TRUE(ok) << error.Describe();
    return rows;
}

// Shared fixture of the data tests. GoogleTest builds a new instance for each test, so the four
// tables are loaded again every time and no test sees what another one did to them.
class DataSet : public ::testing::Test {
protected:
    void SetUp() override {
        game = datatest::LoadSystemTable<GameTable>("Game.asset");
        zyr = datatest::LoadSystemTable<ZyrOnlineDataTable>("ZyrOnlineData.asset");
        skill = datatest::LoadSystemTable<SkillTable>("skill.asset");
        effect = datatest::LoadSystemTable<EffectTable>("Effect.asset");
        // A fatal failure in SetUp keeps the test body from running. That is why the tests and
        // helpers dereference these four pointers without checking them again.
        ASSERT_TRUE(game && zyr && skill && effect);
    }

    // Uses EXPECT, so one run lists all the missing items instead of stopping at the first. The
    // text in where is the only hint at which sheet or list held the bad reference, so pass
    // something specific.
    void ExpectItem(int type, int index, const std::string& where) const {
        EXPECT_NE(zyr->FindItem(type, index), nullptr) << where << " names item " << type << "/" << index;
    }

    // An item counts as dropped when some stage reward view lists it with ClearInfo 2. An item
    // that appears only in rows with another ClearInfo value gives false, and the material checks
    // below then fail.
    bool Dropped(int type, int index) const {
        return game->FindStageRewardView([&](const GameTable::StageRewardView::Param& v) {
            return v.ItemType == type && v.ItemIndex == index && v.ClearInfo == 2;
        }) != nullptr;
    }

    std::unique_ptr<GameTable> game;
    std::unique_ptr<ZyrOnlineDataTable> zyr;
    std::unique_ptr<SkillTable> skill;
    std::unique_ptr<EffectTable> effect;
};

// Declared early because the battle scene test calls it before its definition further down.
std::string ReadCharacterAsset(const std::string& path);

// Checks one key of a sheet for repeats. The key may be a single column or a pair of columns,
// whatever the callable returns.
template <class Rows, class Key>
void ExpectUniqueKeys(const Rows& rows, Key key, const char* sheet) {
    // The call sits inside decltype and is never evaluated, so an empty sheet is fine here. The
    // key must be returned by value, since a std::set cannot hold references.
    std::set<decltype(key(rows.front()))> seen;
    // insert reports false in second when the key was already there, so a key used three times
    // gives two failures. The message names the sheet but not the key.
    for (const auto& r : rows) EXPECT_TRUE(seen.insert(key(r)).second) << sheet << " repeats a key";
}

// Lookups by a key return a single row, so a repeated key would leave one of the rows out of
// reach. Where rows are looked up by more than one column, each of those columns gets its own
// check.
TEST_F(DataSet, KeysAreUnique) {
    ExpectUniqueKeys(
        zyr->Items, [](const auto& r) { return r.ID; }, "Items");
    // Items are mostly referred to by type and index together, as in FindItem, so the pair must be
    // unique in addition to the ID. The same index may appear under different types.
    ExpectUniqueKeys(
        zyr->Items, [](const auto& r) { return std::pair(r.Type, r.ItemIndex); }, "Items by item");
    ExpectUniqueKeys(
        zyr->Monsters, [](const auto& r) { return r.index; }, "ZyrOnline Monsters by index");
    ExpectUniqueKeys(
        game->MobileEquipmentInfos, [](const auto& r) { return r.ID; }, "MobileEquipmentInfos");
    ExpectUniqueKeys(
        game->Stages, [](const auto& r) { return r.ID; }, "Stages");
    // Other tests find a stage by BattleAreaManager and then use its ID for the monster strength,
    // so both columns have to identify one row.
    ExpectUniqueKeys(
        game->Stages, [](const auto& r) { return r.BattleAreaManager; }, "Stages by number");
    ExpectUniqueKeys(
        game->Sounds, [](const auto& r) { return r.Name; }, "Sounds by name");
    ExpectUniqueKeys(
        game->ItemTooltipTexts, [](const auto& r) { return r.TextIndex; }, "ItemTooltipTexts");
    ExpectUniqueKeys(
        skill->QUOR_SKILLs, [](const auto& r) { return r.ID; }, "QUOR_SKILLs");
    ExpectUniqueKeys(
        effect->Effects, [](const auto& r) { return r.ID; }, "Effects");
}

TEST_F(DataSet, ItemsOfTheWarriorAndTheSorcerer) {
    // Default looks (type/index).
    const std::vector<std::pair<int, int>> looks = {{5, 0},  {12, 133}, {6, 14},  {7, 64},  {8, 64},
                                                    {9, 64}, {10, 64},  {11, 64}, {0, 13},  {12, 134},
                                                    {7, 62}, {8, 62},   {9, 62},  {10, 62}, {11, 62}};
    // A default look needs two rows: the item itself in the online data, and an equipment row for
    // the same type and index in the game table.
    for (const auto& [t, i] : looks) {
        ExpectItem(t, i, "a default look");
        EXPECT_NE(FindEquipmentInfo(*game, t, i), nullptr) << t << "/" << i;
    }
    // The test characters' items.
    std::vector<std::pair<int, int>> test;
    // Sixteen set numbers times the five types 7 to 11 give 80 pairs, so each listed set has to be
    // complete in all five types.
    for (int set : {7, 3, 22, 52, 55, 99, 139, 151, 6, 1, 21, 45, 54, 98, 138, 150})
        for (int t = 7; t <= 11; ++t) test.emplace_back(t, set);
    for (int i : {0, 5, 12, 31, 35, 41, 51, 10}) test.emplace_back(5, i);
    for (int i : {13, 14, 22, 26, 36, 42, 54, 19}) test.emplace_back(0, i);
    for (int i : {14, 20, 24}) test.emplace_back(6, i);
    for (int i : {133, 1, 37, 266, 267, 4, 134, 2, 36, 5}) test.emplace_back(12, i);
    for (const auto& [t, i] : test) {
        ExpectItem(t, i, "the test character");
        EXPECT_NE(FindEquipmentInfo(*game, t, i), nullptr) << t << "/" << i;
    }
    // Both ends are included, which makes 33 items. Only the item row is required for these, not
    // an equipment row.
    for (int i = 0; i <= 32; ++i) ExpectItem(17, i, "the type-17 items");
}

// Follows the item references of six game table sheets into the online item table. Materials, mix
// books and recipe items must also appear among the dropped rewards, because a rule that asks for
// something no stage gives could not be fulfilled.
TEST_F(DataSet, RulesAndRewardsNameExistingItemsAndDroppedMaterials) {
    for (const auto& e : game->MobileEquipmentInfos) ExpectItem(e.Type, e.ItemIndex, "MobileEquipmentInfos");
    for (const auto& e : game->MobileItemEnchants) {
        ExpectItem(e.Type, e.ItemIndex, "MobileItemEnchants");
        ExpectItem(e.MaterialItemType, e.MaterialItemIndex, "MobileItemEnchants material");
        EXPECT_TRUE(Dropped(e.MaterialItemType, e.MaterialItemIndex)) << "enchant material of row " << e.ID;
        const auto* info = FindEquipmentInfo(*game, e.Type, e.ItemIndex);
        // Fatal because the grade is read through the pointer on the next line. It ends the whole
        // test, so the sheets after this one are not checked in that run.
        ASSERT_NE(info, nullptr) << "enchant row " << e.ID;
        EXPECT_EQ(info->Grade, e.Grade) << "an item's record carries the grade of its first equipment row";
        EXPECT_GT(e.Count, 0);
        // Equal bounds are allowed; such a row covers a single level.
        EXPECT_LE(e.EnchantMinLevel, e.EnchantMaxLevel);
    }
    for (const auto& m : game->MobileMixs) {
        ExpectItem(m.TargetItemType, m.TargetItemIndex, "MobileMixs target");
        ExpectItem(m.ResultItemType, m.ResultItemIndex, "MobileMixs result");
        ExpectItem(m.MixBookInType, m.MixBookIndex, "MobileMixs book");
        // Goes through the combined item number, so it covers both the packing of type and index
        // into one number and the type that is read back from it.
        EXPECT_EQ(GetQuorItemType(GetItemNum(m.MixBookInType, m.MixBookIndex)), QUOR_ITEM_TYPE::MIX_BOOK);
        EXPECT_TRUE(Dropped(m.MixBookInType, m.MixBookIndex)) << "mix book of row " << m.ID;
        // Gathers recipe slots 2 to 4 as type, index and count, so one loop can treat them alike.
        const std::tuple<int, int, int> recipes[] = {
            {m.RecipeItemType2, m.RecipeItemIndex2, m.RecipeItemCount2},
            {m.RecipeItemType3, m.RecipeItemIndex3, m.RecipeItemCount3},
            {m.RecipeItemType4, m.RecipeItemIndex4, m.RecipeItemCount4}};
        for (const auto& [t, i, n] : recipes) {
            // A count of zero or less marks an unused slot, whose type and index need not name
            // anything.
            if (n <= 0) continue;
            ExpectItem(t, i, "MobileMixs recipe");
            EXPECT_TRUE(Dropped(t, i)) << "recipe item of row " << m.ID;
        }
    }
    for (const auto& v : game->StageRewardViews) {
        ExpectItem(v.ItemType, v.ItemIndex, "StageRewardViews");
        // The view stores the combined item number next to the type and index it is made from.
        // Changing one of them in the data without the other breaks this check.
        EXPECT_EQ(v.MobileItemInfo, GetItemNum(v.ItemType, v.ItemIndex));
        // Reward views refer to a stage by its number in BattleAreaManager, not by the stage row's
        // ID.
        EXPECT_NE(game->FindStage([&](const auto& s) { return s.BattleAreaManager == v.BattleAreaManager; }),
                  nullptr);
    }
    for (const auto& r : game->InfiniteStageRewards) {
        ExpectItem(r.ItemType, r.ItemIndex, "InfiniteStageRewards");
        EXPECT_LE(r.MinStage, r.MaxStage);
    }
    for (const auto& t : game->ItemTooltips) {
        ExpectItem(t.ItemType, t.ItemIndex, "ItemTooltips");
        for (int idx : {t.Desc1Idx, t.Desc2Idx, t.Desc3Idx, t.Desc4Idx, t.Desc5Idx, t.Desc6Idx, t.Desc7Idx,
                        t.Desc8Idx, t.Desc9Idx, t.Desc10Idx, t.Desc11Idx, t.Desc12Idx}) {
            // Only negative values mean no line. Index 0 is looked up like any other and needs its
            // text row.
            if (idx < 0) continue;
            EXPECT_NE(game->FindItemTooltipText([&](const auto& x) { return x.TextIndex == idx; }), nullptr)
                << "tooltip line " << idx;
        }
    }
}

// Checks the stage rows first, then the chain from tower floors to monster groups to monsters, and
// last the monsters named by AI rows.
TEST_F(DataSet, StagesAndTowerFloorsNameExistingMonsters) {
    for (int n = 1; n <= CharData::kStageCount; ++n) {  // every level the stage list shows
        // The stage number is matched against BattleAreaManager, while the monster strength below
        // is looked up with the ID of the row found here. The two columns must not be swapped.
        const auto* s = game->FindStage([&](const auto& r) { return r.BattleAreaManager == n; });
        // Fatal, as the checks that follow read the row through this pointer.
        ASSERT_NE(s, nullptr) << "stage " << n;
        EXPECT_FALSE(s->SceneName.empty());
        EXPECT_GT(s->BattleAreaNumber, 0);
        EXPECT_NE(zyr->FindMonsterStat(s->ID), nullptr) << "monster strength of stage " << n;
        EXPECT_NE(game->FindStageReward([&](const auto& r) { return r.StageLevel == n; }), nullptr);
    }
    // Covers all stage rows, including those the numbered loop above does not visit, so no row may
    // carry a number above 45.
    for (const auto& s : game->Stages) EXPECT_LE(s.BattleAreaManager, 45);
    ASSERT_GE(game->InfiniteStages.size(), 3u);
    for (const auto& f : game->InfiniteStages) {
        int groups = 0;
        for (int g :
             {f.SpawnGroup1, f.SpawnGroup2, f.SpawnGroup3, f.SpawnGroup4, f.SpawnGroup5, f.SpawnGroup6}) {
            // Zero marks an unused group slot. The used ones are counted, because a floor whose
            // six slots are all zero would otherwise pass without any monsters.
            if (g == 0) continue;
            ++groups;
            EXPECT_NE(game->FindInfiniteMonsterGroup(g), nullptr) << "floor " << f.ID << " group " << g;
        }
        EXPECT_GT(groups, 0) << "floor " << f.ID;
    }
    // A group's MonsterID must be a row of the game table's Monsters, and the next loop takes each
    // of those rows on to the online data through MonsterIndex. Together they follow a tower
    // monster through both tables.
    for (const auto& g : game->InfiniteMonsterGroups)
        EXPECT_NE(game->FindMonster(g.MonsterID), nullptr) << "group " << g.ID;
    for (const auto& m : game->Monsters) {
        EXPECT_NE(zyr->FindMonster([&](const auto& z) { return z.index == m.MonsterIndex; }), nullptr)
            << "monster " << m.ID;
        EXPECT_FALSE(m.File.empty());
    }
    // A MonsterID of 0 means the AI row is tied to no monster and is left out.
    for (const auto& a : skill->AIs)
        if (a.MonsterID != 0) {
            EXPECT_NE(game->FindMonster(a.MonsterID), nullptr) << "AI row " << a.ID;
        }
}

// The battle scenes: each stage row's scene is one of ours and holds one manager of the row's
// stage level with the row's number of areas; every slot names a monster row; missions name
// texts of every language and monsters of their stage; stage 5 holds 30 monsters; the tower floor
// has one area, a mission and its templates; the player's templates and the entry effects exist;
// every scene holds what the player's control needs.
TEST_F(DataSet, BattleScenesNameWhatExists) {
    std::set<std::string> scenes;
    for (const auto& e : StageScene::Scenes()) scenes.insert(e.scene);
    // Reading one language is enough here, because EveryTextIdShownExistsInEachLanguage requires
    // all the languages to have the same ids.
    std::set<int> texts;
    for (const auto& r : LoadTexts("KOR")) texts.insert(r.string_id);
    // Reports a missing file, then parses what was read with exceptions turned off. A missing or
    // malformed file therefore comes back as a discarded JSON value instead of throwing out of the
    // test.
    auto read = [](const std::string& data) {
        std::ifstream in(testsupport::SourceDir() / "assets" / "resources" / (data + ".json"));
        EXPECT_TRUE(in.good()) << data;
        std::ostringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str(), nullptr, false);
    };
    // Turns a scene name into the name of its data file. An unknown name gives an empty string, so
    // the callers first assert that the name is in the scenes set.
    auto dataOf = [](const std::string& scene) {
        for (const auto& e : StageScene::Scenes())
            if (scene == e.scene) return std::string(e.data);
        return std::string();
    };
    // Builds the scene into a world of its own; what it holds is read from its components.
    struct Built {
        // The world is held by pointer so that its address stays the same when the struct is
        // returned by value. The managers listed next belong to this world, so a Built must stay
        // alive for as long as they are used.
        std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
        std::vector<BattleAreaManager*> managers;
    };
    // Builds one scene and runs the checks common to all battle scenes, so every scene built in
    // this test gets them. The caller receives the world for its own checks.
    auto build = [&](const std::string& scene) {
        Built b;
        const auto data = read(dataOf(scene));
        const auto status = StageScene::Build(*b.world, data);
        EXPECT_TRUE(status.ok()) << scene << ": " << status.error();
        b.managers = b.world->FindComponents<BattleAreaManager>();
        EXPECT_NE(b.world->Find(CharacterGeneratorCtrl::kPlayerStartPointName), nullptr) << scene;
        EXPECT_NE(b.world->FindComponent<CharacterGeneratorCtrl>(), nullptr) << scene;
        // What the player's control needs: the input front and the world's input, the main camera
        // following the character, and the ground on "Ground" under every corner of the walkable
        // area with its top at the corner's height (where a tap's ray strikes it).
        EXPECT_NE(b.world->FindComponent<InputManager>(), nullptr) << scene;
        EXPECT_NE(b.world->GetSystem<engine::Input>(), nullptr) << scene;
        const engine::Camera* camera = engine::Camera::Main(*b.world);
        EXPECT_TRUE(camera && camera->object().GetComponent<FollowCamera>()) << scene;
        const engine::Object* ground = b.world->Find("Ground");
        // A missing ground object gives a null surface here and is handled together with the other
        // missing pieces below.
        const auto* surface = ground ? ground->GetComponent<engine::nav::NavMeshSurface>() : nullptr;
        auto* physics = b.world->GetSystem<engine::physics::PhysicsWorld>();
        // Uses ADD_FAILURE and a return because GoogleTest's fatal assertions only compile in
        // functions that return void, and this lambda returns a Built.
        if (!surface || !physics) {
            ADD_FAILURE() << scene << ": no ground";
            return b;
        }
        const int groundLayer = physics->layers().FromName("Ground");
        EXPECT_EQ(ground->layer(), groundLayer) << scene;
        const auto& corners = surface->source().vertices;
        glm::vec3 middle(0.0f);
        // Averages the corners to get a point inside the area; corners at x -10 and 10 in equal
        // number give a middle x of 0. With no vertices the loop does not run, so nothing is
        // divided by zero.
        for (const glm::vec3& v : corners) middle += v / static_cast<float>(corners.size());
        for (const glm::vec3& v : corners) {
            // Moves the probe 0.1 from the corner towards the middle, since a ray exactly on the
            // edge could miss. Height is left out of the direction, so the probe keeps the
            // corner's own height. For a corner at (10, 2, 10) and a middle at (0, 2, 0) it lands
            // near (9.93, 2, 9.93). The corner must not lie straight above or below the middle, as
            // a zero vector cannot be normalized.
            glm::vec3 in = middle - v;
            in.y = 0.0f;
            const glm::vec3 at = v + glm::normalize(in) * 0.1f;
            engine::physics::RaycastHit hit;
            // The ray starts 50 above the corner and is 100 long, so it also finds ground that
            // lies too low and lets the height check below report it. The mask keeps objects on
            // other layers from being hit first.
            EXPECT_TRUE(physics->Raycast(at + glm::vec3(0.0f, 50.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                                         &hit, 100.0f, engine::physics::Layers::MaskOf(groundLayer)))
                << scene << " corner " << v.x << "," << v.z;
            EXPECT_NEAR(hit.point.y, v.y, 0.01f) << scene << " corner " << v.x << "," << v.z;
        }
        return b;
    };
    // Checks the texts and kill targets of a manager's missions. The monsters argument holds the
    // ids placed in the scene; with an empty set, as the tower floors pass, a kill mission fails.
    auto expectMissions = [&](const BattleAreaManager& m, const std::set<int>& monsters,
                              const std::string& at) {
        EXPECT_FALSE(m.Missions.empty()) << at;
        for (const BattleMission& mission : m.Missions) {
            EXPECT_TRUE(texts.count(mission.kMissionStringID)) << at << " text " << mission.kMissionStringID;
            // The value -1 stands for no success text.
            if (mission.kSuccessMissionStringID != -1) {
                EXPECT_TRUE(texts.count(mission.kSuccessMissionStringID)) << at;
            }
            using T = BattleAreaTypes::eMISSIONTYPE;
            // Only the two kill missions are checked for a monster id in kValue1. Other mission
            // types are not tested on that value.
            if (mission.kMissionType == T::KILLMONSTER || mission.kMissionType == T::KILLBOSSMONSTER) {
                EXPECT_TRUE(monsters.count(mission.kValue1)) << at << " mission monster " << mission.kValue1;
            }
        }
        EXPECT_TRUE(texts.count(1900)) << "the mission count text";
    };

    // Builds the scene again for each stage row, even when rows share a ground, so each row is
    // checked in a fresh world against its own manager.
    for (const auto& row : game->Stages) {
        SCOPED_TRACE(row.SceneName);
        ASSERT_TRUE(scenes.count(row.SceneName)) << "stage " << row.ID << " names a scene we do not have";
        Built b = build(row.SceneName);
        // A ground serves several levels, one manager each: exactly one serves this row's level.
        const auto serving =
            std::count_if(b.managers.begin(), b.managers.end(),
                          [&](const BattleAreaManager* m) { return m->STAGELEVEL == row.BattleAreaManager; });
        // Must stay fatal and before the search below, which dereferences its result without
        // comparing it to the end.
        ASSERT_EQ(serving, 1) << "stage level " << row.BattleAreaManager;
        const BattleAreaManager& m = **std::find_if(
            b.managers.begin(), b.managers.end(),
            [&](const BattleAreaManager* x) { return x->STAGELEVEL == row.BattleAreaManager; });
        EXPECT_EQ(static_cast<int>(m.kBattleAreaList.size()), row.BattleAreaNumber);
        // The set keeps each monster id once for the mission check, while slots counts every spawn
        // point. Three slots with the same monster add one id and three slots.
        std::set<int> monsters;
        int slots = 0;
        for (const auto& area : m.kBattleAreaList) {
            // The lists hold references that may be empty, so each one is tested with Get before
            // it is used through the arrow. The same is done for waves and slots.
            ASSERT_TRUE(area.Get());
            EXPECT_TRUE(area->kEnterBarricade.Get() && area->kExitBarricade.Get()) << "the area's gates";
            EXPECT_FALSE(area->kSpawnGroupList.empty());
            for (const auto& wave : area->kSpawnGroupList) {
                ASSERT_TRUE(wave.Get());
                EXPECT_FALSE(wave->kSpawnPointList.empty());
                for (const auto& slot : wave->kSpawnPointList) {
                    ASSERT_TRUE(slot.Get());
                    EXPECT_NE(game->FindMonster(slot->kMonsterID), nullptr)
                        << "slot monster " << slot->kMonsterID;
                    monsters.insert(slot->kMonsterID);
                    ++slots;
                }
            }
        }
        expectMissions(m, monsters, row.SceneName);
        if (row.BattleAreaManager == 5) {
            EXPECT_EQ(slots, 30) << "stage 5 holds 30 monsters";
        }
    }

    for (const char* scene : {"tower01", "tower02", "tower03"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(scenes.count(scene));
        Built b = build(scene);
        // Fatal, because the first manager is used right after. Unlike the stage grounds, a tower
        // scene may hold only one.
        ASSERT_EQ(b.managers.size(), 1u);
        EXPECT_EQ(b.managers.front()->kBattleAreaList.size(), 1u);
        expectMissions(*b.managers.front(), {}, scene);
        // Searches the whole world rather than the area's lists, so an extra wave or slot anywhere
        // in the scene is noticed too.
        const auto waves = b.world->FindComponents<BattleSpawnGroup>();
        const auto points = b.world->FindComponents<BattleSpawnPoint>();
        ASSERT_EQ(waves.size(), 1u) << "the template wave";
        ASSERT_EQ(points.size(), 1u) << "the template slot";
        EXPECT_NE(game->FindMonster(points.front()->kMonsterID), nullptr);
    }

    // The raid: one area whose wave holds the dark knight and its escorts, the boss mission on the
    // knight, and a stage level of its own (no stage row's).
    {
        SCOPED_TRACE("Raid_Stage");
        ASSERT_TRUE(scenes.count("Raid_Stage"));
        Built b = build("Raid_Stage");
        ASSERT_EQ(b.managers.size(), 1u);
        const BattleAreaManager& m = *b.managers.front();
        // If a stage row used the same level, the level alone would no longer tell the raid apart
        // from that stage.
        for (const auto& row : game->Stages) EXPECT_NE(m.STAGELEVEL, row.BattleAreaManager);
        const auto* generator = b.world->FindComponent<CharacterGeneratorCtrl>();
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->STAGE_LEVEL, m.STAGELEVEL) << "the raid selects its manager by its own level";
        ASSERT_EQ(m.kBattleAreaList.size(), 1u);
        // A multiset, so that repeated ids are counted. One 1006 with three escorts gives a count
        // of 1 and a size of 4, and a second 1006 would fail the first check instead of being
        // merged away.
        std::multiset<int> monsters;
        for (const auto& wave : m.kBattleAreaList.front()->kSpawnGroupList)
            for (const auto& slot : wave->kSpawnPointList) monsters.insert(slot->kMonsterID);
        EXPECT_EQ(monsters.count(1006), 1u);
        EXPECT_GT(monsters.size(), 1u) << "escorts";
        using T = BattleAreaTypes::eMISSIONTYPE;
        EXPECT_TRUE(std::any_of(m.Missions.begin(), m.Missions.end(), [](const BattleMission& mission) {
            return mission.kMissionType == T::KILLBOSSMONSTER && mission.kValue1 == 1006;
        }));
        // The mission check wants distinct ids, so the multiset is reduced to a set for it.
        expectMissions(m, std::set<int>(monsters.begin(), monsters.end()), "Raid_Stage");
    }

    // The player's character templates are built on the class models of their class.
    for (auto cls : {eCLASS_TYPE::CLASS_Warrior, eCLASS_TYPE::CLASS_Sorcerer}) {
        // The template path is relative to the character bundle's folder, which ReadCharacterAsset
        // puts in front of it.
        const std::string path = CharacterGeneratorCtrl::PlayerTemplatePath(cls);
        const auto j = nlohmann::json::parse(ReadCharacterAsset(path), nullptr, false);
        ASSERT_TRUE(j.is_object()) << path;
        // Without a model entry this is an empty string, which cannot equal the expected path and
        // so fails below.
        const std::string model = j["params"].value("model", "");
        EXPECT_EQ(model, "character/class_character/" +
                             CharacterGeneratorCtrl::ClassTypeToTemplateNameDic().at(cls) + ".tpl");
        EXPECT_FALSE(ReadCharacterAsset(model).empty()) << model;
    }
    // The entry effects and their sound.
    for (const char* effect : {"PS_Respawn01", "PS_Respawn02"}) {
        std::ifstream in(testsupport::SourceDir() / "assets" / "bundles" / "effect" / "effect" /
                         (std::string(effect) + ".tpl"));
        EXPECT_TRUE(in.good()) << effect;
    }
    EXPECT_TRUE(std::any_of(game->Sounds.begin(), game->Sounds.end(),
                            [](const auto& r) { return r.Name == BattleAreaManager::kSpawnSound; }));
    // The hit effects shown where hits land: "path/objectName" in the bundle the path starts with.
    for (const auto& h : skill->HIT_EFFECTs) {
        // Takes the part of the path before the first slash as the bundle. For the path
        // "effect/hit" the bundle is "effect" and the file is looked for in
        // bundles/effect/effect/hit, since the path is appended whole, with its first part
        // included.
        const std::string bundle = h.path.substr(0, h.path.find('/'));
        std::ifstream in(testsupport::SourceDir() / "assets" / "bundles" / bundle / h.path /
                         (h.objectName + ".tpl"));
        EXPECT_TRUE(in.good()) << "hit effect " << h.path << "/" << h.objectName;
    }
}

// Checks the links between the skill table, the effect table, the online skill rows and the
// formulas. Classes are matched by their names as text, so the spelling has to agree in both
// tables.
TEST_F(DataSet, SkillsNameTheirRows) {
    for (const char* cls : {"Warrior", "Sorcerer"}) {
        auto list = skill->FindAllQUOR_SKILL([&](const auto& s) { return s.Class == cls; });
        EXPECT_GE(list.size(), 2u) << cls;
        EXPECT_FALSE(effect->FindAllEffect([&](const auto& e) { return e.character == cls; }).empty()) << cls;
    }
    for (const auto& s : skill->QUOR_SKILLs) {
        // The link is the AttackKind column, not an ID, so several skills may share one hit
        // effect.
        EXPECT_NE(skill->FindHIT_EFFECT([&](const auto& h) { return h.attackKind == s.AttackKind; }), nullptr)
            << "hit effect of skill " << s.ID;
        // Skills with an index of zero or below have no counterpart in the online table and are
        // skipped.
        if (s.SkillIndex > 0) {
            EXPECT_NE(zyr->FindSkill_kor([&](const auto& k) { return k.SkillIndex == s.SkillIndex; }),
                      nullptr)
                << "classic skill of " << s.SkillIndex;
        }
    }
    // Every hit effect names a template of the bundle its path starts with.
    for (const auto& h : skill->HIT_EFFECTs) {
        const std::string bundle = h.path.substr(0, h.path.find('/'));
        // Asks for a regular file, so a folder with the template's name does not pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::SourceDir() / "assets" / "bundles" /
                                                     bundle / (h.path + "/" + h.objectName + ".tpl")))
            << "hit effect " << h.ID << " template " << h.path << "/" << h.objectName;
    }
    for (const auto& p : skill->PASSIVE_OBJECT_INFOs)
        EXPECT_NE(skill->FindQUOR_SKILL([&](const auto& s) { return s.SkillIndex == p.SkillIndex; }),
                  nullptr);
    // The rows that apply generally are marked by SkillIndex -1 and Class "ALL", and there must be
    // one for each of the two bounds.
    for (const char* bound : {"MAX", "MIN"}) {
        EXPECT_NE(game->FindFormulaData([&](const auto& f) {
            return f.SkillIndex == -1 && f.Class == "ALL" && f.MaxMin == bound;
        }),
                  nullptr)
            << "general formula " << bound;
    }
}

// Collects sound names from a fixed list and from the stage, monster and skill rows, then looks
// each one up. A name played from code but not stored in these tables has to be added to the list
// by hand.
TEST_F(DataSet, EverySoundPlayedHasARow) {
    // Names are compared exactly, so an entry must be spelled as in the Sounds sheet,
    // "SFX_ROU_WHEELHIDDELSTART" included.
    std::vector<std::string> played = {"SFX_UI_CLICK",
                                       "BGM_LOBBY",
                                       "SFX_ENCHANT",
                                       "BGM_FIELD_CINDRAL",
                                       "BGM_FIELD_MARSHOFSHADOWS",
                                       "BGM_FIELD_KARN",
                                       "SFX_MISSION_SUCCESS",
                                       "SFX_MISSION_FAILURE",
                                       "BGM_ROULETTE",
                                       "BGM_ROULETTEHIDDEN",
                                       "SFX_ROU_WHEELSPIN",
                                       "SFX_ROU_WHEELPRIZE",
                                       "SFX_ROU_WHEELHIDDENPRIZE",
                                       "SFX_ROU_WHEELHIDDELSTART",
                                       "SFX_ROU_WHEELCHANGE"};
    for (const auto& s : game->Stages) played.insert(played.end(), {s.BackMusicName, s.BackEnvName});
    for (const auto& m : game->Monsters) played.insert(played.end(), {m.DeathSFX, m.NormalAttackSFX});
    for (const auto& s : skill->QUOR_SKILLs)
        played.insert(played.end(), {s.SFX_START, s.SFX_START2, s.SFX_END});
    for (const auto& name : played) {
        if (name.empty()) continue;  // empty = none
        EXPECT_NE(game->FindSound([&](const auto& r) { return r.Name == name; }), nullptr) << name;
    }
    // Goes the other way: each sound row must name a file, even one that nothing in the list above
    // refers to.
    for (const auto& r : game->Sounds) EXPECT_FALSE(r.File.empty()) << r.Name;
}

TEST_F(DataSet, EveryTextIdShownExistsInEachLanguage) {
    // A set, so the lists added below may repeat ids. 5075 and 5108, for example, are in both the
    // item list and the lobby list.
    std::set<int> ids = {129,  1036, 1911, 1970, 5001, 11011, 1981, 11007, 5131, 5132, 5133, 5134,
                         5135, 5136, 5041, 5043, 5044, 5021,  5022, 5023,  5024, 5025, 5026, 5027,
                         1983, 1947, 1948, 1949, 1943, 1946,  1951, 1931,  1934, 1935, 1957};
    // The item screens: inventory, item details, enhancement and mixing.
    for (int id :
         {1913, 1914, 1915, 1917, 1918, 1927, 1929, 1930, 1933, 1936, 1937, 1938, 1939, 1940, 1941, 1945,
          1950, 1952, 1954, 1955, 1962, 5075, 5079, 5080, 5081, 5082, 5083, 5084, 5086, 5087, 5099, 5108})
        ids.insert(id);
    // The lobby screens: top menu, keys, statistics rows and the repeat series' messages.
    for (int id : {1049, 1050, 1051, 1966, 1967, 1968, 1969, 1971, 1973, 1974, 1975, 5061,
                   5062, 5063, 5064, 5065, 5066, 5068, 5069, 5070, 5072, 5073, 5075, 5076,
                   5079, 5080, 5081, 5098, 5099, 5101, 5102, 5104, 5105, 5108, 5109, 5110})
        ids.insert(id);
    // Text ids that come from code or tables are taken from there, so a new class or server entry
    // is covered without touching the lists.
    for (const auto& [cls, id] : ZyrDataConvert::ClassTypeToStringIndex()) ids.insert(id);
    for (const auto& s : game->ServerLists) ids.insert(s.TextIndex);
    // The account screens: list, sign-in, terms and their confirmation, registration.
    ids.insert({1080, 1089, 1963, 1982, 5053, 5067, 5127, 5158, 5160, 30000, 30001});

    // Holds the ids of the first language read, which the later ones are compared with. KOR must
    // stay first in the list for the name to be true.
    std::set<int> kor;
    for (const char* lang : {"KOR", "ENG", "JPN"}) {
        SCOPED_TRACE(lang);
        const auto rows = LoadTexts(lang);
        std::set<int> have;
        for (const auto& r : rows) {
            // A repeated id is reported here, since the set comparison below cannot show it.
            EXPECT_TRUE(have.insert(r.string_id).second) << "text " << r.string_id << " twice";
            EXPECT_FALSE(r.string_text.empty()) << "text " << r.string_id;
        }
        for (int id : ids) EXPECT_TRUE(have.count(id)) << "text " << id;
        // The first pass stores its ids and each later pass must match them exactly, so an id that
        // one language has in excess fails just like a missing one.
        if (kor.empty())
            kor = have;
        else
            EXPECT_EQ(have, kor) << "every language has the same ids";
    }
    // The classes' Korean names.
    const auto rows = LoadTexts("KOR");
    // Pins the id of each class to its name, which the checks above cannot do: they would still
    // pass if two class texts were swapped.
    const std::pair<int, const char*> names[] = {
        {101, "마도사"}, {102, "전사"},   {103, "궁수"},   {104, "마법검사"}, {105, "군주"},
        {106, "주술사"}, {107, "격투가"}, {108, "창술사"}, {130, "룬술사"},   {144, "처단자"}};
    for (const auto& [id, name] : names) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const TextRow& r) { return r.string_id == id; });
        // Fatal, because the iterator is dereferenced on the next line.
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->string_text, name);
    }
}

// The "character" bundle: character templates, the sensing template and the animator controllers
// they name. Every named file exists, every controller loads without a miss, its states carry only
// the battle's state hooks, its clips only events the battle handles, and it has the parameters
// the animation bridge starts motions with.
std::string ReadCharacterAsset(const std::string& path) {
    // Opened in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an
    // empty string, the same as an empty file; callers notice it because parsing that yields no
    // JSON object.
    std::ifstream in(testsupport::SourceDir() / "assets" / "bundles" / "character" / path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(DataSet, CharacterBundleTemplatesAndControllers) {
    // The allowed names for states and clips. A new hook or event in the controllers has to be
    // added here too, or the template that uses it fails.
    const std::set<std::string> hooks = {"SkillStateHook", "AttackStateHook", "HitStateHook",
                                         "IdleStateHook",  "MoveStateHook",   "DownStateHook"};
    const std::set<std::string> events = {"StartAttackHit",    "EndAttackHit",       "StartAnimSwitch",
                                          "StartSkill",        "StartAnim",          "EndAttack",
                                          "UpdateRrePosition", "DownUpdate",         "OnEndAnimation",
                                          "OnPlaySoundClip",   "OnPlaySoundClipLoop"};
    std::set<std::string> templates;
    const auto root = testsupport::SourceDir() / "assets" / "bundles" / "character";
    // Collects template paths relative to the bundle folder. generic_string gives forward slashes
    // on every platform, which the comparisons with table paths below depend on.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.path().extension() == ".tpl")
            templates.insert(std::filesystem::relative(e.path(), root).generic_string());
    // Without this an empty folder would let the loops over templates pass without checking
    // anything.
    ASSERT_FALSE(templates.empty());

    // Monster templates stand for monster rows of the game table, by path and file; the names of
    // the bundle's templates are unique by file name (the bundle is read by the last component).
    std::set<std::string> files;
    for (const std::string& t : templates) {
        EXPECT_TRUE(files.insert(std::filesystem::path(t).filename().string()).second)
            << t << ": file name used twice";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Templates outside the monster folder need no table row.
        if (t.rfind("character/monster/", 0) != 0) continue;
        // The row's path and file are joined into the template's relative path. This direction
        // finds templates without a row, and the loop over the monsters below finds rows without a
        // template.
        const bool row = std::any_of(game->Monsters.begin(), game->Monsters.end(),
                                     [&](const auto& m) { return m.Path + "/" + m.File + ".tpl" == t; });
        EXPECT_TRUE(row) << t << " has no game table row";
    }
    EXPECT_TRUE(templates.count("character/battle/BattleWarrior.tpl"));
    EXPECT_TRUE(templates.count("character/monster/Goblin.tpl"));
    // Every monster row has its template, so monster creation finds one for each id.
    for (const auto& m : game->Monsters)
        EXPECT_TRUE(templates.count(m.Path + "/" + m.File + ".tpl"))
            << "monster " << m.ID << " has no template";

    for (const std::string& t : templates) {
        SCOPED_TRACE(t);
        const auto j = nlohmann::json::parse(ReadCharacterAsset(t), nullptr, false);
        ASSERT_TRUE(j.is_object());
        const std::string builder = j.value("builder", "");
        ASSERT_FALSE(builder.empty());
        // Templates of another builder need only be a valid object with a builder name; the rest
        // of the loop reads parameters of battle characters.
        if (builder != "BattleCharacter") continue;
        const auto& p = j.at("params");
        const std::string tag = p.value("tag", "");
        EXPECT_TRUE(tag == "Player" || tag == "Enemy");
        // Every character gets its sensing child from the one fixed template.
        EXPECT_TRUE(templates.count("character/etc/SenceAreaCollider.tpl")) << "sensing template";

        // A new log for each template, so misses are not carried over to the next one. The
        // controller and its overrides write to the same log.
        engine::AnimLog log;
        const auto cj = nlohmann::json::parse(ReadCharacterAsset(p.value("controller", "")), nullptr, false);
        ASSERT_TRUE(cj.is_object()) << "controller " << p.value("controller", "");
        auto controller = engine::AnimatorController::FromJson(cj, nullptr, &log);
        // Must come before the checks below, which dereference the result.
        ASSERT_TRUE(controller.ok()) << controller.error();
        EXPECT_EQ(log.MissCount(), 0u) << "misses while loading";
        // A negative index means the controller lacks the parameter.
        for (const char* param :
             {"Speed", "Attacking", "NormalSkill", "Damage", "Down", "DownOver", "ContinueAttack"})
            EXPECT_GE((*controller)->ParameterIndex(param), 0) << param;
        for (const auto& layer : (*controller)->layers())
            for (const auto& state : layer.states) {
                for (const auto& b : state.behaviours) EXPECT_TRUE(hooks.count(b)) << state.name << " " << b;
                // Only states of the first layer must have a clip; states of the other layers may
                // go without one.
                if (layer.name == (*controller)->layers().front().name) {
                    EXPECT_NE(state.motion, nullptr) << state.name << " has no clip";
                }
            }
        for (const auto& clip : (*controller)->clips())
            for (const auto& ev : clip->events)
                EXPECT_TRUE(events.count(ev.function)) << clip->name << " " << ev.function;
        // The controller was loaded without a library, so one is filled from the same JSON here
        // for the overrides to use.
        engine::AnimClipLibrary library;
        ASSERT_TRUE(library.Load(cj).ok());
        if (p.contains("overrides"))
            for (const auto& o : p.at("overrides")) {
                const auto oj =
                    nlohmann::json::parse(ReadCharacterAsset(o.get<std::string>()), nullptr, false);
                ASSERT_TRUE(oj.is_object()) << o;
                // An override is built on top of the controller loaded above, so it is checked
                // against the controller of its own template.
                auto over = engine::AnimatorOverrideController::FromJson(oj, *controller, &library, &log);
                ASSERT_TRUE(over.ok());
                EXPECT_EQ(log.MissCount(), 0u) << "override " << o;
            }
    }
}

TEST_F(DataSet, ServerListEntries) {
    // Server indices 1 to 5 must all be present, each with one of three color names. Rows with
    // other indices are not looked at.
    for (int n = 1; n <= 5; ++n) {
        const auto* s = game->FindServerList([&](const auto& r) { return r.ServerIndex == n; });
        ASSERT_NE(s, nullptr) << n;
        EXPECT_TRUE(s->ServerColor == "Red" || s->ServerColor == "Blue" || s->ServerColor == "None");
    }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// The item screens show "UI/Icon/Item/<model file>.png" and the level marks
// "UI/Icon/Item/iven_slot_markNN.png" from the "ui" bundle.
TEST_F(DataSet, EveryItemHasAnIconAndEveryLevelAMark) {
    // The bundle folder is "ui" and the folder inside it is "UI"; the difference matters on file
    // systems that tell case apart.
    const auto dir = testsupport::SourceDir() / "assets" / "bundles" / "ui" / "UI" / "Icon" / "Item";
    for (const auto& item : zyr->Items) {
        std::string file = item.ModelFile;
        // Cuts at the last dot only, so "a.b.c" becomes "a.b", and a name without a dot is kept
        // whole.
        if (auto dot = file.rfind('.'); dot != std::string::npos) file.resize(dot);
        EXPECT_TRUE(std::filesystem::exists(dir / (file + ".png"))) << item.Name;
    }
    // The levels run to one above the row's EnchantMaxLevel. A row with 9 therefore needs the
    // marks 01 to 10.
    for (const auto& e : game->MobileItemEnchants)
        for (int level = 1; level <= e.EnchantMaxLevel + 1; ++level) {
            // Pads to two digits: level 9 gives "iven_slot_mark09" and level 10 gives
            // "iven_slot_mark10".
            const std::string mark =
                std::string("iven_slot_mark") + (level < 10 ? "0" : "") + std::to_string(level);
            EXPECT_TRUE(std::filesystem::exists(dir / (mark + ".png"))) << mark;
        }
}

// The lobby, the account screens and the battle HUD show a class by "UI/Icon/Char/Class0<base>.png",
// the account screens its character by "c0<base>.png" and "0<base>.png": every base class has all three.
TEST_F(DataSet, EveryBaseClassHasItsIcons) {
    const auto dir = testsupport::SourceDir() / "assets" / "bundles" / "ui" / "UI" / "Icon" / "Char";
    // Ten bases with three prefixes make 30 files. Base 3 needs Class03.png, c03.png and 03.png;
    // the zero is part of the prefix, so this naming only fits single-digit bases.
    for (int base = 0; base <= 9; ++base)
        for (const std::string prefix : {"Class0", "c0", "0"})
            EXPECT_TRUE(std::filesystem::exists(dir / (prefix + std::to_string(base) + ".png")))
                << prefix << base;
}

}  // namespace
}  // namespace quor
