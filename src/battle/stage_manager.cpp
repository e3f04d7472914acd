/*
 * Creates monsters from pooled objects and keeps the books that tie each one to the slot it was
 * made for. A creation looks up the table row, takes an object from the pool, sets its identity,
 * position and statistics, and for a slot records a pair of controller (or statue) and slot
 * pointer. DestroyMonster later finds that pair, clears the slot and passes the monster's id to
 * the shared report function. The slot pointers are raw, so a slot must keep its address until its
 * monster is destroyed or ForgetSlot is called for it.
 */
#include "battle/stage_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/ai_ctrl.h"
#include "battle/character_action_state.h"
#include "battle/character_effect_show_base.h"
#include "battle/character_status.h"
#include "battle/stone_statue_object.h"
#include "battle/zzz_character.h"
#include "core/log_sink.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/zyr_online_data_table.h"
#include "engine/animator.h"
#include "engine/asset_data.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"

namespace quor {

namespace {

// One function object for the whole process, built on first use and empty until SetDeathReport
// fills it. Callers test it before calling, since calling an empty std::function throws.
StageManager::DeathReport& Report() {
    static StageManager::DeathReport report;
    return report;
}

// Gives null when there is no GameInfo, no table or no row with this id, so callers need a single
// test for the three cases.
const GameTable::Monster::Param* FindRow(std::int32_t id) {
    GameInfo* info = GameInfo::Instance();
    const GameTable* table = info ? info->GameTable() : nullptr;
    return table ? table->FindMonster(id) : nullptr;
}

// Cuts at the last dot, so "golem.v2.tpl" becomes "golem.v2"; a name without a dot comes back
// unchanged.
std::string WithoutExtension(const std::string& file) {
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Yaw in degrees, keeping the pitch and roll of `rotation`.
glm::quat WithYaw(const glm::quat& rotation, float degrees) {
    // glm works in radians on both calls, so the new yaw is converted before it goes in: 90
    // degrees is stored as about 1.571.
    glm::vec3 euler = glm::eulerAngles(rotation);
    euler.y = glm::radians(degrees);
    return glm::quat(euler);
}

}  // namespace

void StageManager::SetDeathReport(DeathReport report) { Report() = std::move(report); }

// The product of two 32-bit numbers fits in 64 bits, so it is exact before the clamp. For example
// 100000 times 30000 is 3000000000, which is held to 2147483647 instead of wrapping to a negative
// value.
std::int32_t StageManager::Corrected(std::int32_t value, std::int32_t factor) {
    const std::int64_t product = static_cast<std::int64_t>(value) * static_cast<std::int64_t>(factor);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Fills the status from the row whose index equals the monster index, which is a different key
// from the monster id that FindRow takes. Without a table or a matching row the status keeps the
// values it had.
void StageManager::ApplyStatistics(CharacterStatus& status, std::int32_t monsterIndex) {
    GameInfo* info = GameInfo::Instance();
    const ZyrOnlineDataTable* table = info ? info->ZyrOnlineData() : nullptr;
    if (!table) return;
    const ZyrOnlineDataTable::Monster::Param* row = nullptr;
    // A plain search in table order; where two rows share an index, the first one counts.
    for (const auto& r : table->Monsters)
        if (r.index == monsterIndex) {
            row = &r;
            break;
        }
    if (!row) return;
    // A table was found, so info cannot be null here.
    const DungeonMonsterCorrectData& c = info->DungeonMonData;
    status.nLevel = Corrected(row->Level, c.nMonLevel);
    status.MAX_HP(Corrected(row->HP, c.nMonHP));
    status.nDamageMax = Corrected(row->damagemax, c.nDamageMax);
    status.nDamageMin = Corrected(row->damagemin, c.nDamageMin);
    status.nDefense = Corrected(row->defence, c.nDefense);
    status.nAttackRating = Corrected(row->attackrating, c.nAttackRating);
    status.nSuccessfulBlocking = Corrected(row->successfulbloking, c.nSuccessfulBlocking);
}

// Puts the object and its direct children back together at one point. The local offsets are
// cleared first and the world position is set last, because clearing the object's local position
// afterwards would undo the placement. The agent is warped to the same point so that it and the
// object agree.
void StageManager::PlaceAt(engine::Object& obj, const glm::vec3& position) {
    obj.SetLocalPosition(glm::vec3(0.0f));
    for (engine::Object* child : obj.Children()) child->SetLocalPosition(glm::vec3(0.0f));
    obj.SetPosition(position);
    if (auto* agent = obj.GetComponent<engine::nav::NavMeshAgent>()) agent->Warp(position);
}

// Tries the pool, grows it by four copies when nothing comes back, and tries once more. The new
// copies belong to the pool, so one is popped in the usual way instead of being taken from the
// list that PushObjectMonster returns; the other three stay for later requests.
engine::Object* StageManager::TakeFromPool(std::int32_t monsterId) {
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    if (!pool) return nullptr;
    if (auto taken = pool->PopObject(eUnitType::Character, monsterId, 1); taken && !taken->empty())
        return taken->front();
    // Grown once per request: when that makes nothing, there is no monster.
    auto made = PushObjectMonster(monsterId, 4);
    if (!made || made->empty()) return nullptr;
    if (auto taken = pool->PopObject(eUnitType::Character, monsterId, 1); taken && !taken->empty())
        return taken->front();
    return nullptr;
}

// Loads the copies and leaves them parked: named after the row, far from the play area and with
// their AI off. CreateMonster undoes the parking when it places one of them.
std::optional<StageManager::ObjectList> StageManager::PushObjectMonster(std::int32_t monsterId,
                                                                        std::int32_t loadcnt) {
    const GameTable::Monster::Param* row = FindRow(monsterId);
    if (!row) {
        PushLog("StageManager: no monster row for id " + std::to_string(monsterId), eLogLevel::Level1);
        return std::nullopt;
    }
    // With Path "Monster/Wolf" and File "Wolf" the template is "Monster/Wolf/Wolf" plus the
    // extension, and the bundle below is "Monster". A path without a slash is its own bundle,
    // since substr then takes the whole text.
    const std::string path = row->Path + "/" + row->File + std::string(engine::kTemplateExtension);
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    if (!pool) return std::nullopt;
    // The bundle is the first folder of the row's path, the template the path in it.
    const std::string bundle = row->Path.substr(0, row->Path.find('/'));
    auto made = pool->PushObjectTest(bundle, eUnitType::Character, monsterId, path, loadcnt);
    if (!made || made->empty()) {
        PushLog("StageManager: monster template " + path + " does not load", eLogLevel::Level1);
        return std::nullopt;
    }
    for (engine::Object* copy : *made) {
        if (auto* setup = copy->GetComponent<ZzzCharacter>()) {
            // The name and the id are set before PushSkill() runs, so that they are in place when
            // it is called.
            setup->characterName_ = row->File;
            setup->monsterId_ = monsterId;
            setup->PushSkill();
        }
        if (auto* effects = copy->GetComponent<CharacterEffectShowBase>()) {
            effects->classType_ = static_cast<eCLASS_TYPE>(-1);
            effects->characterName_ = row->File;
        }
        PlaceAt(*copy, glm::vec3(-300.0f));
        // Stays off until CreateMonster has placed the object and switches it on.
        if (auto* ai = copy->GetComponent<AICtrl>()) ai->SetEnabled(false);
    }
    return made;
}

// Takes an object for the slot, gives it the row's identity, places it, then treats it by what it
// carries: an AI controller makes it a live monster, a StoneStatueObject makes it a statue. On
// each null return slot.kMonsterObj is left as it was.
engine::Object* StageManager::CreateMonster(SpawnSlot& slot) {
    const GameTable::Monster::Param* row = FindRow(slot.kMonsterID);
    if (!row) {
        PushLog("StageManager: no monster row for id " + std::to_string(slot.kMonsterID), eLogLevel::Level1);
        return nullptr;
    }
    engine::Object* obj = TakeFromPool(row->ID);
    if (!obj) return nullptr;
    // Counted after the pool has delivered, so a failed request uses up no number. The number goes
    // into the object's name and tells apart monsters of the same kind.
    ++_number;
    auto* setup = obj->GetComponent<ZzzCharacter>();
    if (setup) {
        obj->SetName(obj->name() + std::to_string(_number));
        setup->spawnType_ = static_cast<ZzzCharacter::eSpawnObjectType>(slot.type);
        setup->characterIndex_ = row->MonsterIndex;
        setup->monsterId_ = row->ID;
        setup->deathSFX = row->DeathSFX;
        setup->normalAttackSFX = row->NormalAttackSFX;
    } else {
        obj->SetName(WithoutExtension(row->File) + std::to_string(_number));
    }
    // With kDir 0 this rotation is provisional for a monster with AI: it is replaced further down
    // when there is a player to face. A statue keeps it.
    obj->SetRotation(slot.kDir != 0.0f ? WithYaw(slot.rotation, slot.kDir) : slot.rotation);
    PlaceAt(*obj, slot.position);
    if (auto* state = obj->GetComponent<CharacterActionState>()) {
        state->eSpawnType(static_cast<CharacterActionState::eSpawnObjectType>(slot.type));
        state->CHARACTERINDEX(row->MonsterIndex);
        state->MONSTERID(row->ID);
        state->pushAction(CharacterActionState::State::Walking);
    }
    if (auto* animator = obj->GetComponent<engine::Animator>()) animator->SetBool("DownOver", false);
    auto* ai = obj->GetComponent<AICtrl>();
    if (!ai) {
        // A statue stands on the slot until it breaks; anything else is no monster.
        auto* statue = obj->GetComponent<StoneStatueObject>();
        if (!statue) {
            PushLog("StageManager: monster " + obj->name() + " has no AI", eLogLevel::Level1);
            return nullptr;
        }
        statue->InitStoneStatueObject(slot.position);
        // Statues have a list of their own and do not enter _monsterlist, so monsterlist() shows
        // the monsters with AI and no statues.
        statueSlots_.emplace_back(statue, &slot);
        slot.kMonsterObj = obj;
        if (auto* status = obj->GetComponent<CharacterStatus>()) ApplyStatistics(*status, row->MonsterIndex);
        return obj;
    }
    ai->SetEnabled(true);
    ai->BasePosition(slot.position);
    ai->InitAICtrl(&slot);
    // Two records for one monster: the live list, and the pair through which DestroyMonster finds
    // the slot.
    _monsterlist.emplace_back(ai);
    slots_.emplace_back(ai, &slot);
    slot.kMonsterObj = obj;
    if (engine::Object* player = player_.Get(); player && slot.kDir == 0.0f) {
        // The height difference is dropped so that the monster turns without tilting. A player at
        // (3, 5, 4) seen from a slot at the origin gives (3, 0, 4), which normalizes to (0.6, 0,
        // 0.8). A player straight above or below leaves a zero vector, which cannot be normalized,
        // so the slot's rotation stays. quatLookAt aims the negative Z axis, hence the minus sign
        // that turns +Z to the player.
        glm::vec3 dir = player->Position() - slot.position;
        dir.y = 0.0f;
        if (glm::dot(dir, dir) > 0.0f)
            obj->SetRotation(glm::quatLookAt(-glm::normalize(dir), glm::vec3(0, 1, 0)));
    }
    if (auto* status = obj->GetComponent<CharacterStatus>()) ApplyStatistics(*status, row->MonsterIndex);
    return obj;
}

// Works like the slot version but makes no entry in _monsterlist or slots_, so a later
// DestroyMonster for this monster finds nothing and returns. The rotation is left as it came from
// the pool.
engine::Object* StageManager::CreateMonster(std::int32_t monsterID, const glm::vec3& createPos) {
    const GameTable::Monster::Param* row = FindRow(monsterID);
    if (!row) {
        PushLog("StageManager: no monster row for id " + std::to_string(monsterID), eLogLevel::Level1);
        return nullptr;
    }
    engine::Object* obj = TakeFromPool(row->ID);
    if (!obj) return nullptr;
    auto* setup = obj->GetComponent<ZzzCharacter>();
    if (!setup) {
        obj->SetName(WithoutExtension(row->File) + std::to_string(_number));
        return nullptr;
    }
    obj->SetName(obj->name() + std::to_string(_number));
    setup->characterIndex_ = row->MonsterIndex;
    setup->monsterId_ = row->ID;
    PlaceAt(*obj, createPos);
    if (auto* state = obj->GetComponent<CharacterActionState>()) {
        state->CHARACTERINDEX(row->MonsterIndex);
        state->MONSTERID(row->ID);
        state->pushAction(CharacterActionState::State::Walking);
    }
    if (auto* animator = obj->GetComponent<engine::Animator>()) animator->SetBool("DownOver", false);
    if (auto* ai = obj->GetComponent<AICtrl>()) {
        // InitAICtrl is not called here, as there is no slot to give it.
        ai->SetEnabled(true);
        ai->BasePosition(createPos);
    }
    if (auto* status = obj->GetComponent<CharacterStatus>()) ApplyStatistics(*status, row->MonsterIndex);
    return obj;
}

// Removes the controller from the live list first; that is what makes a second call return early.
// The slot pair is looked up separately.
void StageManager::DestroyMonster(AICtrl* ai) {
    if (!ai) return;
    const auto it = std::find_if(_monsterlist.begin(), _monsterlist.end(),
                                 [ai](const engine::Ref<AICtrl>& r) { return r.Get() == ai; });
    if (it == _monsterlist.end()) return;
    _monsterlist.erase(it);
    const auto slot =
        std::find_if(slots_.begin(), slots_.end(), [ai](const auto& s) { return s.first.Get() == ai; });
    if (slot == slots_.end()) return;
    // Copied out before the erase, which invalidates the iterator.
    SpawnSlot* sp = slot->second;
    slots_.erase(slot);
    // Null when ForgetSlot was called for this slot: the monster is off the lists, and there is
    // nothing to clear or report.
    if (!sp) return;
    // Emptied before the report goes out, so a receiver that looks at the slot finds it free.
    sp->kMonsterObj.Reset();
    if (Report()) Report()(sp->kMonsterID);
}

// Clears the pointer but keeps the pair, so the monster stays a live one and its death ends at the
// null test in DestroyMonster. Call it before the slot's memory goes away, since the pairs would
// otherwise point at freed memory.
void StageManager::ForgetSlot(const SpawnSlot* slot) {
    for (auto& s : slots_)
        if (s.second == slot) s.second = nullptr;
    for (auto& s : statueSlots_)
        if (s.second == slot) s.second = nullptr;
}

}  // namespace quor

namespace quor {

// The statue's counterpart of the controller version, with one list to search instead of two.
// Erasing the pair is what makes a second report find nothing.
void StageManager::DestroyMonster(StoneStatueObject* statue) {
    if (!statue) return;
    const auto slot = std::find_if(statueSlots_.begin(), statueSlots_.end(),
                                   [statue](const auto& s) { return s.first.Get() == statue; });
    if (slot == statueSlots_.end()) return;
    SpawnSlot* sp = slot->second;
    statueSlots_.erase(slot);
    if (!sp) return;
    // The same order as for a monster with AI: the slot is free by the time the report is made.
    sp->kMonsterObj.Reset();
    if (Report()) Report()(sp->kMonsterID);
}

}  // namespace quor
