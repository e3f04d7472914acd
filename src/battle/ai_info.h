#pragma once

// A character's AI rules: each rule (AIData over its stored row AIDataBase) says use this skill,
// in this action state, while the HP condition holds, with this chance, at most this many times,
// at this importance. AIInfo loads them from the skill table's AI sheet or from the AI database
// and picks the rule for a chase. The rules and their use counts belong to the controller's object
// and stay with it while it is pooled and reused.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/character_action_state_types.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class CharacterStatus;
class DataTable;
class SkillTable;
class ZzzCharacter;

// One stored rule.
struct AIDataBase {
    using State = CharacterActionStateTypes::State;
    // The summoning skill's index.
    static constexpr std::int32_t kSummonSkillIndex = -10;

    std::int32_t skillIndex_ = 0;
    std::string skillName_;
    State actionState_ = State::Walking;
    // 0: always; else the rule applies while the HP percentage is below it.
    std::int32_t HpCondition_ = 0;
    // 0 to 100: the chance.
    std::int32_t Rate_ = 0;
    // At most this many uses; 0: unlimited.
    std::int32_t UseNum_ = 0;
    // 0 is tried first, then 1, 2 and 3; other values are never chosen.
    std::int32_t Importance_ = 0;
};

// One rule with its use count.
class AIData {
public:
    using State = CharacterActionStateTypes::State;

    AIData() = default;
    explicit AIData(AIDataBase row) : dbData_(std::move(row)) {}

    // Fills the rule and zeroes its count.
    void PushDataBase(std::int32_t skillIndex, std::string skillName, State state, std::int32_t hpCondition,
                      std::int32_t rate, std::int32_t useNum, std::int32_t importance);
    // A use limit that is reached: UseNum_ > 0 and the count at or above it.
    bool UseOver() const { return dbData_.UseNum_ > 0 && useIndex_ >= dbData_.UseNum_; }
    std::int32_t USE() const { return useIndex_; }
    void USE(std::int32_t v) { useIndex_ = v; }
    const AIDataBase& Data() const { return dbData_; }

private:
    AIDataBase dbData_;
    std::int32_t useIndex_ = 0;
};

class AIInfo {
public:
    using State = CharacterActionStateTypes::State;

    // The owner: takes its CharacterStatus, its ZzzCharacter and from it the character name.
    void ParentObject(engine::Object* owner);
    // The rows of the skill table's AI sheet (the one GameInfo holds when `table` is null): those
    // of the owner's monster id when it has one (not -1), else those of its character name. Nothing
    // when the character name is empty.
    void PushData_GameTable(const SkillTable* table = nullptr);
    // The AI database's rows of the character name; nothing when it is empty. A row whose integer
    // column holds no integer stops the loading there.
    void PushData2();
    // Appends the rows of one AI database answer, columns found by name; false when a row stopped
    // the loading.
    bool PushRows(const DataTable& table);
    // Appends a new rule with use count 0.
    void Push(std::int32_t skillIndex, std::string skillName, State state, std::int32_t hpCondition,
              std::int32_t rate, std::int32_t useNum, std::int32_t importance);

    // The rule for a chase at the owner's HP rate and a roll of 0..99 from the default random;
    // the index into Rules(), -1 for none.
    int FindSkillState();
    // The same for a given HP percentage and roll: among the rules not used up whose HP condition
    // is 0 or above hp, the first of importance 0 whose rate is at least the roll, else of 1, 2, 3.
    int FindSkillState(std::int32_t hp, std::int32_t roll) const;
    // A random entry of its own list (empty: Walking). Nothing calls it.
    State FindAttackState() const;

    std::vector<AIData>& Rules() { return aiDataList_; }
    const std::vector<AIData>& Rules() const { return aiDataList_; }
    const std::string& CharacterName() const { return characterName_; }
    void CharacterName(std::string name) { characterName_ = std::move(name); }

private:
    engine::Ref<CharacterStatus> chrStatus_;
    std::vector<AIData> aiDataList_;
    engine::Ref<engine::Object> parentObject_;
    std::string characterName_;
    engine::Ref<ZzzCharacter> zzzChr_;
    std::vector<State> attackStateList_;
};

}  // namespace quor
