#pragma once

// Where the hit resolution shows its numbers: the damage number over a target, its HP bar and the
// bar's removal. The battle HUD plugs its own operations in; without them nothing is shown.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace quor {

class HitDisplay {
public:
    enum class DamageType : int {
        Normal = 0,
        Critical = 1,
        Superior = 2,
        DoubleDamage = 3,
        IgnoreDefense = 4,
        Miss = 5
    };

    struct Hooks {
        std::function<void(engine::Object* target, std::int32_t damage, DamageType kind)> addDamage;
        std::function<void(engine::Object* target, std::int32_t hp, std::int32_t maxHp, int spawnType,
                           const std::string& name)>
            addHP;
        std::function<void(engine::Object* target)> delHP;
    };
    static Hooks& hooks();

    static void AddDamage(engine::Object* target, std::int32_t damage, DamageType kind);
    static void AddHP(engine::Object* target, std::int32_t hp, std::int32_t maxHp, int spawnType,
                      const std::string& name);
    static void DelHP(engine::Object* target);
};

}  // namespace quor
