#pragma once

// Two registries of effect templates a scene may carry (hit effects by attack kind, passive
// objects by index), and the editor's range annotation. Nothing consults them at run time.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace quor {

class Asset;

enum class PassiveObjectIndex : int { RuinationStrike = 0 };

class DBManager : public engine::Cloneable<DBManager> {
public:
    struct hitEffect {
        std::shared_ptr<const Asset> hitTemplate;
        std::string attackKind;
    };
    struct PassiveObject {
        std::shared_ptr<const Asset> passiveTemplate;
        PassiveObjectIndex index = PassiveObjectIndex::RuinationStrike;
    };

    // The first record's template for the key; none when no record holds it.
    std::shared_ptr<const Asset> GetHitEffectTemplate(const std::string& k) const;
    std::shared_ptr<const Asset> GetPassiveObjectTemplate(PassiveObjectIndex index) const;

    std::vector<hitEffect> hitEffects;
    std::vector<PassiveObject> passiveObjectList;
};

class HitEffectManager : public engine::Cloneable<HitEffectManager> {
public:
    struct hitEffectObj {
        std::shared_ptr<const Asset> hitTemplate;
        std::string attackKind;
    };

    std::shared_ptr<const Asset> GetEffectTemplateObject(const std::string& k) const;

    std::vector<hitEffectObj> hitEffects;
};

// Marks a float field as limited to [minLimit, maxLimit] for the editor; changes nothing.
struct MinMaxRangeAttribute {
    MinMaxRangeAttribute(float minLimit, float maxLimit) : minLimit(minLimit), maxLimit(maxLimit) {}
    float minLimit;
    float maxLimit;
};

}  // namespace quor
