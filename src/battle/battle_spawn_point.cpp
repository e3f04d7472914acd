/*
 * Fills a SpawnSlot from the scene data and hands it to the stage manager to make the monster. The
 * stage is remembered so that it can be told, by the slot's address, to forget the slot before
 * that memory goes away.
 */
#include "battle/battle_spawn_point.h"

#include "engine/object.h"

namespace quor {

// slot_ and stage_ keep their defaults, so the copy's destructor has no stage to notify.
BattleSpawnPoint::BattleSpawnPoint(const BattleSpawnPoint& other)
    : engine::Cloneable<BattleSpawnPoint>(other),
      kMonsterID(other.kMonsterID),
      kDir(other.kDir),
      type(other.type),
      kCreateDelay(other.kCreateDelay) {}

BattleSpawnPoint::~BattleSpawnPoint() {
    if (StageManager* stage = stage_.Get()) stage->ForgetSlot(&slot_);
}

engine::Object* BattleSpawnPoint::CreateMonster(StageManager& stage) {
    slot_.kMonsterID = kMonsterID;
    slot_.type = static_cast<std::int32_t>(type);
    slot_.kDir = static_cast<float>(kDir);
    slot_.position = object().Position();
    slot_.rotation = object().Rotation();
    slot_.kCreateDelay = kCreateDelay;
    stage_ = &stage;
    return stage.CreateMonster(slot_);
}

void BattleSpawnPoint::OnDestroyed() {
    if (StageManager* stage = stage_.Get()) stage->ForgetSlot(&slot_);
    // Cleared so that the destructor does not forget the slot a second time.
    stage_.Reset();
}

}  // namespace quor
