#pragma once

// The object templates of the monster skills, registered by builder name:
//   "Dombmine"   a mine: the Dombmine component, with an optional particle effect.
//       {"name": "DombMine", "effect": {"duration": 2}}

namespace engine {
class TemplateRegistry;
}

namespace quor {

class MonsterSkillTemplate {
public:
    static constexpr const char* kMineBuilder = "Dombmine";
    static void Register(engine::TemplateRegistry& registry);
};

}  // namespace quor
