#pragma once

// The object templates of battle characters, registered by builder name:
//   "BattleCharacter"   a character: root with its body collider, navigation agent, animator (the
//                       controller and override controllers named by the parameters, from the
//                       "character" bundle) and its set-up component (ZzzCharacter), which adds
//                       the battle components and the sensing child; then a hit body child on the
//                       team's hit layer. Parameters:
//       {"name": "Warrior", "tag": "Player" | "Enemy",
//        "model": "character/class_character/Warrior.tpl" (optional: the class model, with its
//                 equipment visuals, built as the character's root),
//        "controller": "Animation/Warrior.json", "overrides": ["Animation/Warrior_A.json", ...],
//        "body": {"radius": 0.4, "height": 1.8},
//        "agent": {"speed": 5, "radius": 0.4, "angular_speed": 720, "acceleration": 40},
//        "super_armor": false, "hp": 100, "mp": 100, "power": 10,
//        "death_sfx": "", "normal_attack_sfx": ""}
//   "SenceAreaCollider" the sensing child: a sphere trigger with SenceSearchArea.
//       {"radius": 5, "check_time": 0.5}
//   "TargetCursorParticle" the target cursor's marker, or with "arrow" its arrow (which goes once
//                       the cursor moves on): a particle system playing once for `duration`.
//       {"name": "TargetCursorParticleObject", "duration": 3, "arrow": false}
// The battle layers ("Ground", "JoystickUI", "PlayerHit", "EnemyHit", "PlayerAttack",
// "EnemyAttack", "AnywayHit") are named in the world's physics when a character is built.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class World;
class TemplateRegistry;
}  // namespace engine

namespace quor {

class Asset;

class BattleCharacterTemplate {
public:
    // Where the builders read the assets they name (bundle name, path in the bundle).
    using AssetSource =
        std::function<std::shared_ptr<const Asset>(const std::string& bundle, const std::string& path)>;

    static constexpr const char* kCharacterBuilder = "BattleCharacter";
    static constexpr const char* kSensingBuilder = "SenceAreaCollider";
    static constexpr const char* kCursorBuilder = "TargetCursorParticle";
    static constexpr const char* kBundle = "character";

    // Registers the builders. Without a source the builders read through ResourceMgr.
    static void Register(engine::TemplateRegistry& registry, AssetSource source = nullptr);
    // Names the battle layers at fixed indices where they are not named yet.
    static void EnsureLayers(engine::World& world);
    // The source reading assets/bundles/<bundle>/<path> below `bundlesRoot`.
    static AssetSource FolderSource(std::string bundlesRoot);
};

}  // namespace quor
