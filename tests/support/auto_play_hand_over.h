#pragma once

#include "engine/ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace testsupport {

// Hands each battle's player character (the character generator's) to the automatic play, as the
// HUD's switch does, once per character. The character handed over last is held by a handle, not
// by its address: the next battle's character may be made at the address of the one before
// (destroyed with its scene), and it is a new character all the same.
//
//   testsupport::AutoPlayHandOver autoPlay;
//   client.RunFrames(1);
//   autoPlay.Step(world);  // after every frame
class AutoPlayHandOver {
public:
    // The current player character when there is one not handed over yet: switched to automatic
    // play (its player controller off, its AI on in mission mode). True when it was.
    bool Step(engine::World& world);

private:
    engine::Ref<engine::Object> handedOver_;
};

}  // namespace testsupport
