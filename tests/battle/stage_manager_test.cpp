// Monster creation: monsters taken from the pool (grown four at a time), named, placed, dressed
// with the table statistics times the dungeon correction; failures give no monster; a slot
// monster's death is reported once.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai_ctrl.h"
#include "battle/character_generator_ctrl.h"
#include "battle/quor_skill_controller.h"
#include "battle/skill_info.h"
#include "battle/stage_manager.h"
#include "battle/stone_statue_object.h"
#include "battle/zzz_character.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "data/game_info.h"
#include "skills/skill_maker.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

// Runs the stage singleton against a real pool and a battle world, with two static hooks replaced.
// The copy maker instantiates character templates into the test world and counts them in `copies`;
// the death report collects ids in `deaths`. Tests then create monsters either by id and position
// or from a SpawnSlot, and read the result back from the object's components, the slot's handle,
// the stage's number and its monster list. A test that needs failing templates or statues installs
// its own copy maker first, because monsters are made while CreateMonster grows the pool.
class StageManagerTest : public BattleFixture {
protected:
    StageManagerTest() {
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string& bundle, const std::string& path) {
            // Only the monsters count (their skills' effects are pooled too, and not made here).
            if (bundle != quor::BattleCharacterTemplate::kBundle)
                return static_cast<engine::Object*>(nullptr);
            // Counted after the bundle check but before the template is looked up, so a character
            // template that fails to load still counts as an attempt.
            ++copies;
            auto asset = source_(bundle, path);
            if (!asset || !asset->templateInfo()) return static_cast<engine::Object*>(nullptr);
            return world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params);
        });
        quor::StageManager::SetDeathReport([this](std::int32_t id) { deaths.push_back(id); });
        info = quor::GameInfo::Instance();
        stage = quor::StageManager::Instance();
    }
    ~StageManagerTest() override {
        // Both hooks are static and their lambdas hold `this`, so they are cleared here; a later
        // call would otherwise reach a destroyed fixture.
        quor::ObjectPoolMgr::SetCopyMaker(nullptr);
        quor::StageManager::SetDeathReport(nullptr);
    }
    static float Yaw(const engine::Object* o) {
        const glm::vec3 f = o->Forward();
        // With x before z the angle is measured from +z towards +x: forward (0, 0, 1) gives 0 and
        // (1, 0, 0) gives 90.
        return glm::degrees(std::atan2(f.x, f.z));
    }

    int copies = 0;
    std::vector<std::int32_t> deaths;
    quor::GameInfo* info = nullptr;
    quor::StageManager* stage = nullptr;
};

TEST_F(StageManagerTest, AMonsterFromItsIdGetsTheCorrectedStatistics) {
    // The factor 80 is the one for hit points, hence 300 * 80 = 24000 below; a factor of 1 leaves
    // a statistic at its table value.
    info->DungeonMonData = {1, 80, 1, 1, 1, 1, 1};
    engine::Object* m = stage->CreateMonster(1001, glm::vec3(3, 0, 4));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(copies, 4);  // the pool grew by four
    // Still 4 although one monster has been handed out: the number covers the objects the pool
    // made, not those left waiting in it.
    EXPECT_EQ(quor::ObjectPoolMgr::Instance()->GetPushObjectNum("", quor::eUnitType::Character, 1001), 4);
    auto* s = Status(m);
    EXPECT_EQ(s->nLevel, 10);
    EXPECT_EQ(s->MAX_HP(), 300 * 80);
    EXPECT_EQ(s->HP(), 300 * 80);
    EXPECT_EQ(s->nDamageMin, 12);
    EXPECT_EQ(s->nDamageMax, 18);
    EXPECT_EQ(s->nDefense, 5);
    EXPECT_EQ(s->nAttackRating, 50);
    EXPECT_EQ(s->nSuccessfulBlocking, 20);
    EXPECT_NEAR(m->Position().x, 3.0f, 1e-4f);  // warped onto the floor there
    EXPECT_NEAR(m->Position().z, 4.0f, 1e-4f);
    auto* setup = m->GetComponent<quor::ZzzCharacter>();
    EXPECT_EQ(setup->characterIndex_, 1);
    EXPECT_EQ(setup->monsterId_, 1001);
    EXPECT_EQ(setup->characterName_, "Goblin");
    EXPECT_EQ(Act(m)->MONSTERID(), 1001);
    EXPECT_EQ(Act(m)->CHARACTERINDEX(), 1);
    EXPECT_TRUE(m->GetComponent<quor::AICtrl>()->enabled());
    // Summons append the current number without raising it.
    EXPECT_EQ(m->name(), "Goblin0");
    EXPECT_EQ(stage->number(), 0);
    // A monster created by id belongs to no slot, so it is not tracked in the live list.
    EXPECT_TRUE(stage->monsterlist().empty());
}

TEST_F(StageManagerTest, AHugeCorrectionSaturatesInsteadOfWrapping) {
    EXPECT_EQ(quor::StageManager::Corrected(50, 80), 4000);
    // The exact product does not fit 32 bits and is held at the limit. Wrapped, 300 * 2147483647
    // would come out as -300, and the negative case below as +300.
    EXPECT_EQ(quor::StageManager::Corrected(300, std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(quor::StageManager::Corrected(-300, std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::min());
    // Any table value of 22 or more overflows with this factor: 22 * 100000000 is 2200000000,
    // above 2147483647.
    info->DungeonMonData.nMonHP = 100000000;
    engine::Object* m = stage->CreateMonster(1006, glm::vec3(0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Status(m)->MAX_HP(), std::numeric_limits<std::int32_t>::max());
    // Current hit points must be capped like the maximum; a wrapped negative value would give a
    // monster that is dead from the start.
    EXPECT_GT(Status(m)->HP(), 0);
}

TEST_F(StageManagerTest, SlotMonstersAreNumberedAndFaceTheirDirection) {
    info->DungeonMonData = {1, 1, 1, 1, 1, 1, 1};
    engine::Object* player = Warrior(glm::vec3(0, 0, 10));
    // The player must be known before the slots are used, since the second monster takes its
    // direction from the player's position.
    stage->SetPlayer(player);
    quor::StageManager::SpawnSlot fixed;
    fixed.kMonsterID = 1002;
    fixed.kDir = 90.0f;
    fixed.position = glm::vec3(5, 0, 0);
    quor::StageManager::SpawnSlot facing;
    facing.kMonsterID = 1002;
    facing.position = glm::vec3(0, 0, 0);
    // Type 1 comes out as the Boss spawn type checked below.
    facing.type = 1;
    engine::Object* a = stage->CreateMonster(fixed);
    engine::Object* b = stage->CreateMonster(facing);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Unlike a summon, a slot monster raises the number before it is named, so the first gets 1
    // and not 0.
    EXPECT_EQ(a->name(), "GoblinArcher1");
    EXPECT_EQ(b->name(), "GoblinArcher2");
    EXPECT_NEAR(Yaw(a), 90.0f, 0.01f);  // whatever the player's position
    EXPECT_NEAR(Yaw(b), 0.0f, 0.01f);   // looks towards the player at +z
    // CreateMonster writes the new monster back into the slot, so the slot has to outlive the link
    // or be forgotten by the stage.
    EXPECT_EQ(fixed.kMonsterObj.Get(), a);
    EXPECT_EQ(b->GetComponent<quor::ZzzCharacter>()->spawnType_, quor::ZzzCharacter::eSpawnObjectType::Boss);
    EXPECT_EQ(b->GetComponent<quor::ZzzCharacter>()->deathSFX, "SFX_MON_EXP1");
    EXPECT_EQ(stage->monsterlist().size(), 2u);
    EXPECT_EQ(copies, 4);  // both came from one growth
}

TEST_F(StageManagerTest, ADeadSlotMonsterReportsOnce) {
    quor::StageManager::SpawnSlot slot;
    slot.kMonsterID = 1003;
    engine::Object* m = stage->CreateMonster(slot);
    ASSERT_NE(m, nullptr);
    auto* ai = m->GetComponent<quor::AICtrl>();
    stage->DestroyMonster(ai);
    // The repeated call is deliberate: the death was already reported and the slot emptied, so
    // `deaths` must still hold a single 1003.
    stage->DestroyMonster(ai);
    EXPECT_EQ(deaths, std::vector<std::int32_t>{1003});
    EXPECT_EQ(slot.kMonsterObj.Get(), nullptr);
    EXPECT_TRUE(stage->monsterlist().empty());
    // A summon has no slot and reports nothing.
    engine::Object* summon = stage->CreateMonster(1003, glm::vec3(1, 0, 1));
    ASSERT_NE(summon, nullptr);
    stage->DestroyMonster(summon->GetComponent<quor::AICtrl>());
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(StageManagerTest, AnUnknownIdOrMissingTemplateGivesNoMonster) {
    EXPECT_EQ(stage->CreateMonster(999999, glm::vec3(0)), nullptr);
    quor::StageManager::SpawnSlot slot;
    slot.kMonsterID = 999999;
    EXPECT_EQ(stage->CreateMonster(slot), nullptr);
    // The id is refused before the pool is asked for any character copy.
    EXPECT_EQ(copies, 0);
    // A template that does not load: the pool is grown once per request and never spins.
    quor::ObjectPoolMgr::SetCopyMaker([this](const std::string&, const std::string&) {
        ++copies;
        return static_cast<engine::Object*>(nullptr);
    });
    slot.kMonsterID = 1004;
    EXPECT_EQ(stage->CreateMonster(slot), nullptr);
    // One growth makes four attempts, all fail, and the request gives up instead of growing again.
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(slot.kMonsterObj.Get(), nullptr);
    // A failed creation uses up no number, so the next slot monster's name does not skip one.
    EXPECT_EQ(stage->number(), 0);
    EXPECT_EQ(stage->CreateMonster(1004, glm::vec3(0)), nullptr);
    // The failure is not remembered: the second request tries a growth of its own, 4 + 4 = 8.
    EXPECT_EQ(copies, 8);
}

TEST_F(StageManagerTest, AStatueStandsOnItsSlotAndReportsWhenItBreaks) {
    // Whatever id is asked for, the pool now receives statues, so CreateMonster has to cope with
    // an object that carries a StoneStatueObject. This maker does not touch `copies`.
    quor::ObjectPoolMgr::SetCopyMaker([this](const std::string&, const std::string&) {
        engine::Object* o = world().CreateObject("StoneStatue_01");
        o->AddComponent<quor::StoneStatueObject>();
        return o;
    });
    quor::StageManager::SpawnSlot slot;
    slot.kMonsterID = 1003;
    slot.position = glm::vec3(4, 0, 2);
    engine::Object* m = stage->CreateMonster(slot);
    ASSERT_NE(m, nullptr);
    Step();
    auto* statue = m->GetComponent<quor::StoneStatueObject>();
    EXPECT_EQ(slot.kMonsterObj.Get(), m);
    EXPECT_EQ(m->Position(), slot.position);
    EXPECT_EQ(statue->state(), quor::StoneStatueObject::State::Stand);
    EXPECT_TRUE(stage->monsterlist().empty());  // statues are no live monsters
    quor::AttackArea::AttackInfo hit;
    hit.attackPower = 100;
    // A single hit of 100 is enough to break it, and the death is reported inside this call; no
    // step runs before the checks.
    statue->Damage(hit);
    EXPECT_EQ(statue->state(), quor::StoneStatueObject::State::Destroy);
    EXPECT_EQ(deaths, std::vector<std::int32_t>{1003});
    EXPECT_EQ(slot.kMonsterObj.Get(), nullptr);
    // A second report for the same statue, or one for a statue of no slot, does nothing.
    stage->DestroyMonster(statue);
    // This statue is made directly in the world, so the stage has never linked it to a slot.
    engine::Object* loose = world().CreateObject("Loose");
    stage->DestroyMonster(loose->AddComponent<quor::StoneStatueObject>());
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(StageManagerTest, AStatueWhoseSpawnPointWentBreaksWithoutReadingTheSlot) {
    quor::ObjectPoolMgr::SetCopyMaker([this](const std::string&, const std::string&) {
        engine::Object* o = world().CreateObject("StoneStatue_01");
        o->AddComponent<quor::StoneStatueObject>();
        return o;
    });
    // Held on the heap so that its life can end before the statue's.
    auto slot = std::make_unique<quor::StageManager::SpawnSlot>();
    slot->kMonsterID = 1003;
    engine::Object* m = stage->CreateMonster(*slot);
    ASSERT_NE(m, nullptr);
    Step();
    // The spawn point goes first (its slot with it); the statue breaks afterwards.
    stage->ForgetSlot(slot.get());
    slot.reset();
    quor::AttackArea::AttackInfo hit;
    hit.attackPower = 100;
    m->GetComponent<quor::StoneStatueObject>()->Damage(hit);
    // With the slot forgotten there is no spawn point left to report for.
    EXPECT_TRUE(deaths.empty());
}

TEST_F(StageManagerTest, PooledMonstersGetTheSkillsOfTheirName) {
    // Set before the monster is created, because the pooled copies get their skills as the pool
    // grows.
    quor::CharacterGeneratorCtrl::SetSkillMaker(&quor::MakeSkill);
    ASSERT_NE(info->SkillTableData(), nullptr);
    engine::Object* m = stage->CreateMonster(1006, glm::vec3(2, 0, 2));
    ASSERT_NE(m, nullptr);
    std::vector<int> indices;
    for (const auto& s : m->GetComponent<quor::QUORSkillController>()->GetSkillInfo())
        indices.push_back(s->SkillIndex);
    EXPECT_NE(std::find(indices.begin(), indices.end(), -9), indices.end());
    EXPECT_NE(std::find(indices.begin(), indices.end(), -10), indices.end());
    // The rest of the growth got theirs too, once each.
    auto more = quor::ObjectPoolMgr::Instance()->PopObject(quor::eUnitType::Character, 1006, 1);
    // The result may be absent as well as empty, and both are ruled out before front() is used.
    ASSERT_TRUE(more && !more->empty());
    // An equal count shows that this second copy neither missed its skills nor received them
    // twice.
    EXPECT_EQ(more->front()->GetComponent<quor::QUORSkillController>()->GetSkillInfo().size(),
              indices.size());
}

}  // namespace
}  // namespace battletest
