/*
 * Folds a battle's comparable state into one engine::Digest and returns it as hex text. The values
 * go in as an unlabelled sequence, so the order of the calls is part of the result: moving, adding
 * or dropping one changes the digest of an unchanged battle.
 */
#include "battle/battle_digest.h"

#include <algorithm>

#include "battle/battle_area_manager.h"
#include "battle/character_action_state.h"
#include "battle/character_status.h"
#include "engine/digest.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

std::string BattleDigest(const engine::World& world) {
    engine::Digest d;
    for (const CharacterStatus* s : world.FindComponents<CharacterStatus>()) {
        const engine::Object& o = s->object();
        d.Add(o.name());
        const glm::vec3 p = o.Position();
        d.AddBits(p.x);
        d.AddBits(p.y);
        d.AddBits(p.z);
        d.Add(s->HP());
        const CharacterActionState* state = o.GetComponent<CharacterActionState>();
        // -1 marks a character without an action state, so each character still adds six entries.
        d.Add(state ? static_cast<std::int64_t>(state->CurState()) : -1);
    }
    for (const BattleAreaManager* m : world.FindComponents<BattleAreaManager>()) {
        const auto& events = m->EventLog();
        // Kills are read from the log text, so rewording its "died " entries changes the count.
        d.Add(static_cast<std::int64_t>(std::count_if(events.begin(), events.end(), [](const std::string& e) {
            return e.find("died ") != std::string::npos;
        })));
        d.Add(static_cast<std::int64_t>(m->battleState));
    }
    const engine::Random::State r = engine::DefaultRandom().state();
    for (std::uint32_t v : {r.x, r.y, r.z, r.w}) d.Add(static_cast<std::int64_t>(v));
    return d.Hex();
}

}  // namespace quor
