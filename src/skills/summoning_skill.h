#pragma once

// The monsters' summoning (skill -10): calls up to three groups of monsters (Etc3/Etc4,
// Etc5/Etc6, Etc7/Etc8: monster id and count). While a battle runs they stand on the current
// wave's spawn points, which the skill shuffles in place and reuses in one run; with no battle
// area they appear on a ring around the caster (radius Etc1..Etc2 hundredths). Each summon shows
// the skill's first passive object (the summoning effect) and brings its monster through the
// stage manager; summons have no slot and change no mission. A running battle without a current
// wave or without spawn points summons nothing (logged at level 2). Pending summons are dropped
// when the caster is gone or has started a new life from the pool.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"

namespace quor {

class BattleSpawnPoint;

class SummoningSkill : public SkillInfo {
public:
    SummoningSkill() { KeepStepping(); }
    struct summonInfo {
        glm::vec3 targetPos{0.0f};
        std::int32_t monsterID = 0;
        float delay = 0.0f;  // seconds after startTime_
    };

    void ExcuteSkill() override;
    void InitState() override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    void createSummonObj(const summonInfo& entry);
    void AddSummon(const glm::vec3& position, float delay, float angle, std::int32_t monsterId);
    void AddSummon(std::int32_t startRange, std::int32_t endRange, float delay, float angle,
                   std::int32_t monsterId);
    void StartSummon() {}

    const std::vector<summonInfo>& Pending() const { return summons_; }
    const std::vector<engine::Ref<BattleSpawnPoint>>& ShufflePoint() const { return shuffle_point; }
    std::int32_t useNum = 0;

    static constexpr float kEffectLife = 1.0f;

private:
    std::int32_t index_ = 0;
    float startTime_ = 0.0f;
    std::vector<engine::Ref<BattleSpawnPoint>> shuffle_point;
    std::vector<summonInfo> summons_;
    std::uint32_t casterLife_ = 0;
};

}  // namespace quor
