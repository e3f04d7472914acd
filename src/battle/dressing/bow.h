#pragma once

// A bow model's draw animation, on the bow's own object: its clip player holds the draw clip
// (`bowClip`) and the idle loop (`loopClip`). From its first frame it plays the loop; a skill's
// draw (`playBow`) stops every clip, plays the draw at `correctValue` times the motion's speed and
// goes back to the loop after the draw clip's length. The bow skills (the table-driven projectile,
// the plasma ball, the ice arrow) find the bow among the character's attached objects (`FindOn`).

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class ClipPlayer;
}

namespace quor {

class SwitchEquipment;

class bow : public engine::Cloneable<bow> {
public:
    engine::Ref<engine::ClipPlayer> animation_;
    std::string bowClip;   // the draw clip's name; empty: no draw
    std::string loopClip;  // the idle loop clip's name; empty: no loop
    float correctValue = 0.35f;
    float loopValue = 0.35f;

    void OnBegin() override;
    // The loop from its start, wrapping, at `loopValue`; only when the clip player holds it.
    void PlayLoopAni();
    // The draw at `correctValue` x `speed`, then the loop after the draw clip's length (at speed 1).
    void playBow(float speed);

    // The bow of the last attached object that carries one; nullptr when none does.
    static bow* FindOn(const SwitchEquipment& equipment);
};

}  // namespace quor
