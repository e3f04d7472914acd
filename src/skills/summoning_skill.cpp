/*
 * Queues monster summons when the skill starts and brings them in from later steps. ExcuteSkill
 * notes the start time and the caster's life number, then fills the pending list from the skill's
 * values; StepSkill drains the list as entries fall due and hands each to createSummonObj. The
 * list and those two stamps are the state shared between the calls, so the stamps must be set
 * together with the list.
 */
#include "skills/summoning_skill.h"

#include <array>
#include <cmath>
#include <utility>

#include <glm/trigonometric.hpp>

#include "battle/battle_area_manager.h"
#include "battle/battle_spawn_group.h"
#include "battle/battle_spawn_point.h"
#include "battle/stage_manager.h"
#include "core/app_mgr.h"
#include "core/kz_utils_extention.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/monster_skill_objects.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pending_list.h"
#include "skills/pooled_object.h"

namespace quor {

void SummoningSkill::InitState() {
    index_ = 0;
    summons_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
}

void SummoningSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
    // Counts starts, not successes: it goes up even when ExcuteSkill returned early with nothing
    // queued, and InitState does not reset it.
    useNum += 1;
}

// The unnamed float is the angle, which this overload ignores.
void SummoningSkill::AddSummon(const glm::vec3& position, float delay, float, std::int32_t monsterId) {
    summons_.push_back({position, monsterId, delay});
}

void SummoningSkill::AddSummon(std::int32_t startRange, std::int32_t endRange, float delay, float,
                               std::int32_t monsterId) {
    const engine::Object* caster = ParentObject();
    if (!caster) return;
    engine::Random& random = engine::DefaultRandom();
    const float angle = random.Range(0.0f, 360.0f);
    // The range is in hundredths of a unit: a draw of 250 gives a radius of 2.5. The position is
    // raised by 1 above the caster's height.
    const float r = static_cast<float>(random.Range(startRange, endRange)) / 100.0f;
    const glm::vec3 at = caster->Position() + glm::vec3(r * std::cos(glm::radians(angle)), 1.0f,
                                                        r * std::sin(glm::radians(angle)));
    summons_.push_back({at, monsterId, delay});
}

void SummoningSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster || passiveObjectArray.empty()) return;
    startTime_ = pending_list::Now();
    casterLife_ = caster->Life();
    // A new start drops whatever the previous one still had pending, even if this one then finds
    // no wave or no spawn points.
    summons_.clear();
    // Value counts from 0, so Value(2) is Etc3. A group whose count is 0 or less adds nothing in
    // the loops below.
    const std::array<std::pair<std::int32_t, std::int32_t>, 3> groups = {
        {{Value(2), Value(3)}, {Value(4), Value(5)}, {Value(6), Value(7)}}};

    AppMgr* app = AppMgr::InstanceIfExists();
    if (app && app->CURRENT_BATTLE_MANAGER()) {
        BattleAreaManager* battle = BattleAreaManager::Current();
        BattleSpawnGroup* wave = battle ? battle->GetCurrentBattleSpawnGroup() : nullptr;
        if (!wave) {
            QLOG(Level2, "SummoningSkill {}: no current wave, nothing summoned", SkillIndex);
            return;
        }
        // The wave's own list, shuffled in place: the wave keeps the new order.
        KzUtilsExtention::Shuffle(wave->kSpawnPointList);
        shuffle_point = wave->kSpawnPointList;
        const int c = static_cast<int>(shuffle_point.size());
        if (c == 0) {
            QLOG(Level2, "SummoningSkill {}: the wave has no spawn points, nothing summoned", SkillIndex);
            return;
        }
        int k = 0;
        for (const auto& [monsterId, count] : groups)
            for (int i = 0; i < count; ++i, ++k) {
                // k runs on across the groups and wraps at the end of the list. With 4 points and
                // groups of 3 and 2, the first group takes points 0, 1, 2 and the second takes 3,
                // then 0 again. A skipped point still uses up its k, so that summon is lost rather
                // than moved to the next point.
                const BattleSpawnPoint* point = shuffle_point[static_cast<std::size_t>(k % c)].Get();
                if (!point) continue;  // a point gone meanwhile places no summon
                AddSummon(point->object().Position(), 0.0f, 0.0f, monsterId);
            }
        return;
    }
    // Each call draws its own angle and radius, so two summons may land close together.
    for (const auto& [monsterId, count] : groups)
        for (int i = 0; i < count; ++i) AddSummon(Value(0), Value(1), 0.0f, 0.0f, monsterId);
}

SkillInfo::SkillState SummoningSkill::StepSkill() {
    SkillInfo::StepSkill();
    if (summons_.empty()) return SkillState::NONE;
    const engine::Object* caster = ParentObject();
    // Pooled casters are reused, so a non-null pointer is not enough; the life number tells
    // whether it is still the caster that started the skill.
    if (!caster || caster->Life() != casterLife_) {
        summons_.clear();
        return SkillState::NONE;
    }
    for (const summonInfo& e : pending_list::TakeDue(summons_, startTime_, pending_list::Now()))
        createSummonObj(e);
    // LOCK is reported even on the step that takes the last entry; NONE follows on a later step
    // that finds the list empty.
    return SkillState::LOCK;
}

void SummoningSkill::createSummonObj(const summonInfo& entry) {
    if (passiveObjectArray.empty()) return;
    engine::Object* effect =
        PopPooled(eUnitType::PassiveObject, passiveObjectArray.front().passiveObjectIndex);
    if (!effect) return;  // no effect, no monster
    effect->SetLocalPosition(glm::vec3(0.0f));
    effect->SetPosition(entry.targetPos);
    PassiveObjectAttackArea::Release(effect, PassiveObjectAttackArea::ParticleDuration(*effect, kEffectLife));
    if (StageManager* stage = StageManager::Instance())
        stage->CreateMonster(entry.monsterID, effect->Position());
}

}  // namespace quor
