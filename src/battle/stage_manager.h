#pragma once

// The per-scene factory of monsters: takes a monster object from the object pool (growing the
// pool four at a time when it has none of that kind), dresses it from the monster tables and the
// dungeon correction, places it at a spawn slot or a given position and hands it to its AI.
// When a monster made for a slot dies, its slot is cleared and the death is reported to the
// battle-area manager through the death seam.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/f_scene_singleton.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class AICtrl;
class CharacterStatus;
class StoneStatueObject;

class StageManager : public FSceneSingleton<StageManager> {
public:
    static constexpr const char* kClassName = "StageManager";
    using ObjectList = std::vector<engine::Object*>;

    // One monster slot of a wave, as the battle flow hands it over.
    struct SpawnSlot {
        std::int32_t kMonsterID = 0;
        std::int32_t type = 0;  // ZzzCharacter::eSpawnObjectType
        float kDir = 0.0f;      // yaw in degrees; 0: face the player
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float kCreateDelay = 0.0f;  // seconds the fresh monster's AI waits (the battle flow gives 0.5)
        engine::Ref<engine::Object> kMonsterObj;  // the monster lent to the slot while alive
    };

    // Where a slot monster's death goes (the battle-area manager's DiedMonster). Process-wide;
    // nullptr drops the reports.
    using DeathReport = std::function<void(std::int32_t monsterId)>;
    static void SetDeathReport(DeathReport report);

    // Creation for a slot; nullptr when no monster could be made (the slot stays empty).
    engine::Object* CreateMonster(SpawnSlot& slot);
    // Creation at a position (summons); nullptr on failure. Such a monster reports no death.
    engine::Object* CreateMonster(std::int32_t monsterID, const glm::vec3& createPos);
    // Makes `loadcnt` pooled copies of the monster's template; nullopt on failure (logged).
    std::optional<ObjectList> PushObjectMonster(std::int32_t monsterId, std::int32_t loadcnt);
    // A monster starts dying: it leaves the live list; a slot monster clears its slot and
    // reports. A second report for the same controller does nothing.
    void DestroyMonster(AICtrl* ai);
    // A statue broke: a statue placed for a slot clears it and reports; any other, or a second
    // report, does nothing.
    void DestroyMonster(StoneStatueObject* statue);
    // A slot that goes away while its monster lives: its monster's death reports nothing.
    void ForgetSlot(const SpawnSlot* slot);
    void SetPlayer(engine::Object* player) { player_ = player; }

    // Table statistics times the correction, computed in 64 bits and held to the 32-bit range.
    static std::int32_t Corrected(std::int32_t value, std::int32_t factor);

    const std::vector<engine::Ref<AICtrl>>& monsterlist() const { return _monsterlist; }
    std::int32_t number() const { return _number; }

    engine::Ref<engine::Object> player_;

private:
    engine::Object* TakeFromPool(std::int32_t monsterId);
    static void ApplyStatistics(CharacterStatus& status, std::int32_t monsterIndex);
    static void PlaceAt(engine::Object& obj, const glm::vec3& position);

    std::vector<engine::Ref<AICtrl>> _monsterlist;
    std::vector<std::pair<engine::Ref<AICtrl>, SpawnSlot*>> slots_;
    std::vector<std::pair<engine::Ref<StoneStatueObject>, SpawnSlot*>> statueSlots_;
    std::int32_t _number = 0;
};

}  // namespace quor
