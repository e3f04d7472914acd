#pragma once

// The object templates of the older projectile kinds and the fierce attack figure, registered by
// builder name:
//   "GMFireBall", "GMFireBurst", "GMGhostSeeker"  root with the kind's component, an optional mesh
//       renderer ("renderer", switched off at the fireball's crash), trail renderer ("trail", the
//       ghost seeker's width) and child "Effect" (a particle system):
//       {"name": "GhostSeeker", "speed": 0.3, "turning_factor": 0.1, "renderer": true,
//        "trail": true, "effect": {"duration": 0.5}}
//   "FierceAttackEffect"  the figure: root with FierceAttackEffect and its hit area (no collider of
//       its own: the hits come from the strike sequence); child "Model" (the animator with the
//       bools "attack1".."attack3" and the attack clips of the given lengths, a skinned mesh
//       renderer and "tails" tail objects with trail renderers); child "SenceSearchArea" (the
//       sensing sphere); child "Collider" (the small trigger kept at the target):
//       {"name": "FierceAttack", "animator": true, "tails": 2,
//        "clips": {"Skill_FierceAttack01": 0.4, "Skill_FierceAttack02": 0.4,
//                  "Skill_FierceAttack03": 0.5},
//        "sensing": {"radius": 4, "check_time": 0.1}, "collider_radius": 0.3}

namespace engine {
class TemplateRegistry;
}

namespace quor {

class OlderProjectileTemplate {
public:
    static constexpr const char* kFireBallBuilder = "GMFireBall";
    static constexpr const char* kFireBurstBuilder = "GMFireBurst";
    static constexpr const char* kGhostSeekerBuilder = "GMGhostSeeker";
    static constexpr const char* kFierceAttackBuilder = "FierceAttackEffect";

    static void Register(engine::TemplateRegistry& registry);
};

}  // namespace quor
