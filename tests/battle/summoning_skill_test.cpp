// The summoning skill on the real battle flow: summons stand on the current wave's shuffled spawn
// points (reused in one run), appear on a ring without a battle area, summon nothing (with a
// level-2 line) when the running battle has no wave or no spawn points, and change no mission.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/zzz_character.h"
#include "core/log_sink.h"
#include "core/object_pool_mgr.h"
#include "engine/physics/physics_world.h"
#include "skills/summoning_skill.h"
#include "stage_flow_fixture.h"

namespace battletest {
namespace {

class SummoningTest : public StageFlowFixture {
protected:
    SummoningTest() {
        quor::LogSink::Instance().SetSwitches({true, true, quor::eLogLevel::Level3, quor::eSpecialLog::None});
        listener = quor::LogSink::Instance().AddListener(
            [this](std::string_view t, quor::eLogLevel level, quor::eSpecialLog) {
                if (level == quor::eLogLevel::Level2) lines.emplace_back(t);
            });
        // The summoning effect: a plain object of the pool.
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string& bundle, const std::string& path) {
            if (bundle == "skill") return world().CreateObject("SummonEffect");
            auto asset = source_(bundle, path);
            if (!asset || !asset->templateInfo()) return static_cast<engine::Object*>(nullptr);
            return world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params);
        });
    }
    ~SummoningTest() override { quor::LogSink::Instance().RemoveListener(listener); }

    // A boss that summons the groups (monster id, count) x 3 onto the ring radius [2, 4).
    quor::SummoningSkill& Summoner(const glm::vec3& at, std::vector<std::int32_t> groups) {
        caster = Goblin(at, "Summoner");
        skill = std::make_unique<quor::SummoningSkill>();
        skill->SkillIndex = -10;
        skill->ParentObject(caster);
        std::vector<std::int32_t> values = {200, 401};
        values.insert(values.end(), groups.begin(), groups.end());
        skill->ValueList(values);
        quor::SkillInfo::SkillPassiveObject effect;
        effect.passiveObjectIndex = 44;
        skill->passiveObjectArray.push_back(effect);
        quor::ObjectPoolMgr::Instance()->PushObject("skill", quor::eUnitType::PassiveObject, 44,
                                                    "skill/monster/SummonEffect.tpl", 8, false);
        return *skill;
    }
    // Launches and steps once: the summons are made in the next physics step.
    std::vector<glm::vec3> Cast() {
        skill->OnStartSkill(0);
        planned.clear();
        for (const auto& s : skill->Pending()) planned.push_back(s.targetPos);
        EXPECT_EQ(skill->StepSkill(),
                  planned.empty() ? quor::SkillInfo::SkillState::NONE : quor::SkillInfo::SkillState::LOCK);
        EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::NONE);
        return planned;
    }
    int Live(std::int32_t id) {
        int n = 0;
        for (auto* s : world().FindComponents<quor::ZzzCharacter>())
            if (s->monsterId_ == id && s->object().ActiveInHierarchy() && s->object().Position().y > -100.0f)
                ++n;
        return n;
    }

    engine::Object* caster = nullptr;
    std::unique_ptr<quor::SummoningSkill> skill;
    std::vector<glm::vec3> planned;
    std::vector<std::string> lines;
    int listener = 0;
};

TEST_F(SummoningTest, SummonsStandOnTheWavesShuffledPointsInOneRun) {
    Build({{{1003, 1003, 1003, 1003}}}, {});
    Select();
    auto* wave = manager->GetCurrentBattleSpawnGroup();
    ASSERT_NE(wave, nullptr);
    std::vector<glm::vec3> before;
    for (const auto& p : wave->kSpawnPointList) before.push_back(p->object().Position());
    Summoner(glm::vec3(0, 0, 0), {1001, 3, 1005, 2, 1006, 0});
    const auto at = Cast();
    // The wave's own list was shuffled in place and is what the skill keeps.
    ASSERT_EQ(skill->ShufflePoint().size(), 4u);
    std::vector<glm::vec3> shuffled;
    for (const auto& p : wave->kSpawnPointList) shuffled.push_back(p->object().Position());
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(skill->ShufflePoint()[i].Get(), wave->kSpawnPointList[i].Get());
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), shuffled.begin(),
                                    [](auto a, auto b) { return a == b; }));
    // Group 1 on points 0, 1, 2; group 2 on points 3 and 0.
    ASSERT_EQ(at.size(), 5u);
    const std::vector<std::size_t> points = {0, 1, 2, 3, 0};
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], shuffled[points[i]]) << i;
    EXPECT_EQ(Live(1001), 3);
    EXPECT_EQ(Live(1005), 2);
}

TEST_F(SummoningTest, WithoutABattleAreaTheyAppearOnTheRing) {
    Summoner(glm::vec3(1, 0, 2), {1001, 2, 0, 0, 0, 0});
    const auto at = Cast();
    ASSERT_EQ(at.size(), 2u);
    for (const glm::vec3& p : at) {
        const glm::vec2 d(p.x - 1.0f, p.z - 2.0f);
        EXPECT_GE(glm::length(d), 2.0f - 1e-4f);
        EXPECT_LT(glm::length(d), 4.01f);
        EXPECT_FLOAT_EQ(p.y, caster->Position().y + 1.0f);  // one unit above the caster
    }
    EXPECT_EQ(Live(1001), 2);
}

TEST_F(SummoningTest, ARunningBattleWithoutWaveOrPointsSummonsNothingAndSaysSo) {
    struct Case {
        const char* what;
        std::vector<Waves> areas;
        const char* line;
    };
    for (const Case& c :
         {Case{"no wave", {Waves{}}, "no current wave"}, Case{"no points", {Waves{{}}}, "no spawn points"}}) {
        SCOPED_TRACE(c.what);
        lines.clear();
        Build(c.areas, {});
        Select();
        Summoner(glm::vec3(0, 0, 0), {1001, 2, 0, 0, 0, 0});
        EXPECT_TRUE(Cast().empty());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.line) != std::string::npos; }),
                  1);
        EXPECT_EQ(Live(1001), 0);
        world().Destroy(&manager->object());
        Step();
    }
}

TEST_F(SummoningTest, ASummonedMonsterChangesNoMission) {
    BattleMission kill;
    kill.kMissionType = Mission::KILLMONSTER;
    kill.kValue1 = 1001;
    kill.kValue2 = 4;
    Build({{{1003, 1003}}}, {kill});
    Select();
    Step();
    ASSERT_EQ(manager->battleState, BattleAreaManager::BATTLE_STATE::BATTLE_STATE_START);
    Summoner(glm::vec3(0, 0, 0), {1001, 1, 0, 0, 0, 0});
    Cast();
    engine::Object* summoned = nullptr;
    for (auto* s : world().FindComponents<quor::ZzzCharacter>())
        if (s->monsterId_ == 1001 && s->object().Position().y > -100.0f) summoned = &s->object();
    ASSERT_NE(summoned, nullptr);
    const int before = manager->Missions[0].nowmisstion();
    Step();  // the summoned monster starts
    Strike(summoned);
    Steps(5);
    EXPECT_EQ(Status(summoned)->HP(), 0);
    EXPECT_EQ(manager->Missions[0].nowmisstion(), before);
}

TEST_F(SummoningTest, PendingSummonsEndWithTheCastersLife) {
    Summoner(glm::vec3(0, 0, 0), {1001, 2, 0, 0, 0, 0});
    skill->OnStartSkill(0);
    ASSERT_EQ(skill->Pending().size(), 2u);
    caster->BeginNewLife();  // the caster went back to its pool and came out again
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::NONE);
    EXPECT_TRUE(skill->Pending().empty());
    EXPECT_EQ(Live(1001), 0);
}

}  // namespace
}  // namespace battletest
