#pragma once

// The strike object of strike of ruination: on each activation (also on reuse from the pool) it
// takes its life from its first particle system (duration - 0.1 s) and goes back to the pool
// when that has passed. Carries the line effect's template that the skill copies between the
// caster and the strike.
//
// Main thread only.

#include <memory>

#include "engine/component.h"

namespace quor {

class Asset;

class RuinationStrike : public engine::Cloneable<RuinationStrike> {
public:
    void OnActivated() override;
    void OnFrame() override;

    std::shared_ptr<const Asset> lineStrike;
    float spellDuration = 0.0f;
    float distValue = 2.0f;
    float startTime_ = 0.0f;
};

}  // namespace quor
