/*
 * Finds templates by walking the lists in order and comparing keys exactly. The two hit-effect
 * lookups work alike but search separate lists.
 */
#include "skills/effects/db_manager.h"

namespace quor {

std::shared_ptr<const Asset> DBManager::GetHitEffectTemplate(const std::string& k) const {
    for (const auto& e : hitEffects)
        if (e.attackKind == k) return e.hitTemplate;
    // A null result can also come from a matching record whose template is empty.
    return nullptr;
}

std::shared_ptr<const Asset> DBManager::GetPassiveObjectTemplate(PassiveObjectIndex index) const {
    for (const auto& p : passiveObjectList)
        if (p.index == index) return p.passiveTemplate;
    return nullptr;
}

std::shared_ptr<const Asset> HitEffectManager::GetEffectTemplateObject(const std::string& k) const {
    for (const auto& e : hitEffects)
        if (e.attackKind == k) return e.hitTemplate;
    return nullptr;
}

}  // namespace quor
