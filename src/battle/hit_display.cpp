/*
 * Forwards display requests to a single shared set of callbacks, which can be replaced at any time
 * through hooks().
 */
#include "battle/hit_display.h"

namespace quor {

HitDisplay::Hooks& HitDisplay::hooks() {
    static Hooks h;
    return h;
}

void HitDisplay::AddDamage(engine::Object* target, std::int32_t damage, DamageType kind) {
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (hooks().addDamage) hooks().addDamage(target, damage, kind);
}

void HitDisplay::AddHP(engine::Object* target, std::int32_t hp, std::int32_t maxHp, int spawnType,
                       const std::string& name) {
    if (hooks().addHP) hooks().addHP(target, hp, maxHp, spawnType, name);
}

void HitDisplay::DelHP(engine::Object* target) {
    if (hooks().delHP) hooks().delHP(target);
}

}  // namespace quor
