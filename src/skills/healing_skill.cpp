/*
 * Splits a heal cast into a plan and its application. OnStartSkill runs the base start and then
 * ExcuteSkill, which fills heals_ with the targets FindHealObject picks. StepSkill later takes the
 * due entries out and hands each to createhealInfoObj, which raises the HP and shows the effect.
 * The start time and the caster's Life() value are stored with the plan, and StepSkill compares
 * both before it applies anything.
 */
#include "skills/healing_skill.h"

#include <algorithm>
#include <tuple>

#include "battle/character_status.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {
constexpr float kHealShare = 0.2f;
constexpr float kDefaultLife = 1.0f;
}  // namespace

void HealingSkill::InitState() {
    index_ = 0;
    heals_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
}

void HealingSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void HealingSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster || passiveObjectArray.empty()) return;
    startTime_ = caster->world().clock().GameTimeSeconds();
    planLife_ = caster->Life();
    // Chosen reads heals_, so entries of an earlier cast must be gone before the first search.
    heals_.clear();
    PlaySkillSound(SFX1, caster);
    // Each pick is stored before the next search because Chosen must see it: this keeps the same
    // ally in front and stops the caster from being picked twice.
    for (std::int32_t i = 0; i < LaunchNum; ++i)
        if (engine::Object* o = FindHealObject()) {
            healInfo h;
            h.obj = o;
            heals_.push_back(h);
        }
}

bool HealingSkill::Chosen(const engine::Object* o) const {
    return o &&
           std::any_of(heals_.begin(), heals_.end(), [o](const healInfo& h) { return h.obj.Get() == o; });
}

engine::Object* HealingSkill::FindHealObject() {
    TargetList& allies = OurTeamObjects();
    if (!allies.empty()) {
        // One key per entry, compared lexicographically: a strict weak ordering. Empty entries
        // first, then chosen ones, then those without a status, then by HP, lowest first.
        const auto key = [this](const engine::Ref<engine::Object>& r) {
            const engine::Object* o = r.Get();
            if (!o) return std::make_tuple(0, 0, 0, 0);
            const auto* status = o->GetComponent<CharacterStatus>();
            return std::make_tuple(1, Chosen(o) ? 0 : 1, status ? 1 : 0, status ? status->HP() : 0);
        };
        // A chosen ally at 80 HP has the key (1, 0, 1, 80) and sorts before an unchosen one at 30
        // HP with (1, 1, 1, 30). Planning changes no HP, so a hurt ally picked once leads again in
        // the next search.
        allies.StableSort([&key](const auto& a, const auto& b) { return key(a) < key(b); });
        engine::Object* first = allies.front().Get();
        if (!first) return nullptr;
        if (const auto* status = first->GetComponent<CharacterStatus>();
            status && status->HP() < status->MAX_HP())
            return first;
    }
    // Reached when there are no allies, or when the first one has no status or is not below its
    // maximum HP.
    engine::Object* caster = ParentObject();
    if (caster && caster->GetComponent<CharacterStatus>() && !Chosen(caster)) return caster;
    return nullptr;
}

SkillInfo::SkillState HealingSkill::StepSkill() {
    SkillInfo::StepSkill();
    if (heals_.empty()) return SkillState::NONE;
    const engine::Object* caster = ParentObject();
    if (!caster || caster->Life() != planLife_) {
        heals_.clear();  // planned in a life of the caster that has ended
        return SkillState::NONE;
    }
    const float now = caster->world().clock().GameTimeSeconds();
    std::vector<healInfo> due;
    std::vector<healInfo> later;
    // The due entries leave heals_ before any heal is applied, so each is handled once. With a
    // delay of 0 all are due in the first step, which returns LOCK; the step after it finds the
    // list empty and returns NONE.
    for (const auto& h : heals_) (now >= startTime_ + h.delay ? due : later).push_back(h);
    heals_ = std::move(later);
    for (const auto& h : due) createhealInfoObj(h);
    return SkillState::LOCK;
}

void HealingSkill::createhealInfoObj(const healInfo& info) {
    engine::Object* healed = info.obj.Get();
    if (!healed || passiveObjectArray.empty()) return;
    engine::Object* effect =
        PopPooled(eUnitType::PassiveObject, passiveObjectArray.front().passiveObjectIndex);
    if (!effect) return;
    effect->SetLocalPosition(glm::vec3(0.0f));
    float height = 0.0f;
    if (const auto* c = healed->GetComponent<engine::physics::Collider>()) height = c->bounds().extents.y;
    const glm::vec3 at = healed->Position();
    effect->SetPosition({at.x, height, at.z});
    const float life = PassiveObjectAttackArea::ParticleDuration(*effect, kDefaultLife);
    // The share is cut to a whole number: a maximum of 99 HP restores 19, not 19.8.
    if (auto* status = healed->GetComponent<CharacterStatus>())
        status->HP(status->HP() +
                   static_cast<std::int32_t>(static_cast<float>(status->MAX_HP()) * kHealShare));
    PassiveObjectAttackArea::Release(effect, life);
}

}  // namespace quor
