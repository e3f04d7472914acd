#pragma once

// The object template of hit effects (the effect shown where a hit lands), registered by builder
// name:
//   "HitEffect"   an object with one particle system that plays once for its duration; the hit
//                 resolution releases the effect after that duration.
//       {"name": "Hit_Slash", "duration": 0.5}

namespace engine {
class TemplateRegistry;
}

namespace quor {

class HitEffectTemplate {
public:
    static constexpr const char* kBuilder = "HitEffect";
    static void Register(engine::TemplateRegistry& registry);
};

}  // namespace quor
