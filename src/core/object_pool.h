#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace engine {
class Object;
}

namespace quor {

// The pool categories; each has a pool name (ObjectPoolMgr::GetPoolNameByUnitType).
enum class eUnitType : int {
    Character = 0,        // monsters of a stage
    CharacterEffect = 1,  // effects played at animation points
    PassiveObject = 2,    // objects spawned by skills (projectiles, hit areas)
    HitEffect = 3,        // effects shown where a hit lands
};

// On every pooled object: where it belongs and whether it is handed out. Gives its own object
// back to the pool on request.
class ObjectPool : public engine::Cloneable<ObjectPool> {
public:
    // Not used by the pool.
    std::string templateName;

    int32_t tableID() const { return tableID_; }
    void SetTableID(int32_t id) { tableID_ = id; }
    eUnitType unitType() const { return unitType_; }
    void SetUnitType(eUnitType t) { unitType_ = t; }

    // Handed out; setting it false also clears isUseSwitch.
    bool IS_USE() const { return isUse_; }
    void SetIS_USE(bool use);
    // Set at the first physics step in which the object is in use, cleared when it is free again.
    bool isUseSwitch = false;

    // Gives this object back to the pool (ReturnObject by its category); the argument is not used.
    void Destroy(engine::Object* ignored);
    // The same after `t` seconds of game time.
    void Destroy(engine::Object* ignored, float t);
    void Destroy();

    void OnPhysicsStep() override;

private:
    int32_t tableID_ = 0;
    eUnitType unitType_ = eUnitType::Character;
    bool isUse_ = false;
};

}  // namespace quor
