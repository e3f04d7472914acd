// Every class fights stage 1 on the real client with each of its two skill sets, played
// automatically and seeded: each run ends with its result line, the monsters land hits, every
// skill of the set in play is launched from a real cast (its motion's launch moment), and between
// the runs every kind of skill and every flight of the player classes is launched.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/character_generator_ctrl.h"
#include "battle/dressing/bow.h"
#include "battle/dressing/switch_equipment.h"
#include "battle/skill_info.h"
#include "battle/skill_kind.h"
#include "data/skill_table.h"
#include "engine/animator.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/world.h"
#include "support/composed_client.h"
#include "support/data_assets.h"

namespace {

struct StageOneRun {
    std::string line;
    quor::StageRun::Outcome outcome;
    std::string controller;  // the player's animator controller at the end
    std::string bowClip;     // what the player's bow plays at the end (empty: no bow)
};

StageOneRun PlayStageOne(const std::string& cls, std::uint32_t seed) {
    quor::eCLASS_TYPE type{};
    std::int32_t variant = 0;
    std::string error;
    EXPECT_TRUE(quor::StageRun::ParseClass(cls, &type, &variant, &error)) << error;
    auto options = testsupport::ComposedClient::OfflineOptions();
    options.seed = seed;
    testsupport::ComposedClient client("class-stage-" + cls, options);
    EXPECT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), 1, true, type, variant);
    EXPECT_TRUE(run.Begin(&error)) << error;
    run.Play(30 * 60 * 5);
    std::string controller, bowClip;
    const auto* generator = client.app().world().FindComponent<quor::CharacterGeneratorCtrl>();
    if (engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr) {
        if (const auto* animator = player->GetComponent<engine::Animator>())
            controller = animator->ControllerName();
        if (const auto* equipment = player->GetComponent<quor::SwitchEquipment>())
            if (const quor::bow* b = quor::bow::FindOn(*equipment))
                if (const auto* clips = b->object().GetComponent<engine::ClipPlayer>())
                    bowClip = std::string(clips->CurrentClip());
    }
    return {run.ResultLine(), run.outcome(), controller, bowClip};
}

TEST(ClassStage, EveryClassAndSkillSetFightsStageOneWithAllItsSkills) {
    auto table = datatest::LoadSystemTable<quor::SkillTable>("skill.asset");
    ASSERT_TRUE(table);
    const char* classes[] = {"Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord",
                             "Conjurer", "Brawler", "Lancer", "Runecaster", "Reaver"};
    std::set<std::string> kinds, flights;
    for (const char* cls : classes)
        for (int variant : {0, 1}) {
            const std::string name = std::string(cls) + (variant ? ":B" : ":A");
            SCOPED_TRACE(name);
            const StageOneRun run = PlayStageOne(name, 11);
            ASSERT_TRUE(run.outcome.decided) << run.line;
            EXPECT_TRUE(run.line.find(": win, ") != std::string::npos ||
                        run.line.find(": loss, ") != std::string::npos)
                << run.line;
            // The skill set and the animator's override controller agree (a bow of the set's kind).
            EXPECT_EQ(run.controller, std::string(cls) + (variant ? "_B" : "_A"));
            // The bow class wears a bow of the set's kind, and its casts leave it on its loop (no
            // skill motion reaches the skills' motion-enter hook in battle).
            if (std::string(cls) == "Archer") {
                EXPECT_EQ(run.bowClip, variant ? "Bow_005_Loop" : "Bow_047_Loop");
            }
            // Monsters land their hits, and the line says how low the life went.
            EXPECT_LT(run.outcome.hpLowPercent, 100) << run.line;
            EXPECT_NE(run.line.find(", hp low " + std::to_string(run.outcome.hpLowPercent) + " %, skills "),
                      std::string::npos)
                << run.line;
            for (const auto& r : table->QUOR_SKILLs) {
                if (r.Class != cls || r.ClassBType != variant) continue;
                const auto cast = run.outcome.launchesByIndex.find(r.SkillIndex);
                ASSERT_NE(cast, run.outcome.launchesByIndex.end())
                    << r.SkillName << " (" << r.ActionState << ") never launched: " << run.line;
                EXPECT_NE(run.line.find(r.SkillName + " x" + std::to_string(cast->second)), std::string::npos)
                    << run.line;
                kinds.emplace(quor::SkillKindName(
                    quor::ChooseSkillKind(quor::SkillInfo::StrToEnumDic().at(r.SkillType), r.SkillIndex)));
                for (const auto& p : table->PASSIVE_OBJECT_INFOs)
                    if (p.SkillIndex == r.SkillIndex) flights.insert(p.Type);
            }
        }
    for (const char* kind :
         {"CustomProjectileSkill", "PlasmaBallSkill", "ChainLightningSkill", "ProjectileSkill",
          "VoltShockSkill", "StrikeofRuinationSkill", "FlameStrikeSkill", "DuskVeilSkill",
          "FierceAttackSkill", "FlameWolfSkill", "CustomActiveSkill"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " never launched";
    for (const char* flight : {"NORMAL", "RANDOM", "SOUL", "BIRD", "ACCEL", "BEZIER", "USER8", "DISAPPEAR"})
        EXPECT_TRUE(flights.count(flight)) << flight << " never flown";
}

// The class option: a base class by its template name, any case, with an optional skill set.
TEST(ClassStage, TheClassOptionNamesABaseClassAndASkillSet) {
    struct Case {
        const char* text;
        bool ok;
        quor::eCLASS_TYPE cls;
        std::int32_t variant;
    };
    const Case cases[] = {
        {"Warrior", true, quor::eCLASS_TYPE::CLASS_Warrior, 0},
        {"sorcerer:B", true, quor::eCLASS_TYPE::CLASS_Sorcerer, 1},
        {"ARCHER:a", true, quor::eCLASS_TYPE::CLASS_Archer, 0},
        {"Reaver:b", true, quor::eCLASS_TYPE::CLASS_Reaver, 1},
        {"Archer:C", false, {}, 0},
        {"Wizard", false, {}, 0},
        {"ALL", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        quor::eCLASS_TYPE cls = quor::eCLASS_TYPE::CLASS_NONE;
        std::int32_t variant = -1;
        std::string error;
        EXPECT_EQ(quor::StageRun::ParseClass(c.text, &cls, &variant, &error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(cls, c.cls);
            EXPECT_EQ(variant, c.variant);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
