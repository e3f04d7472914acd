#pragma once

// Plays the sound clips that animation events name: "OnPlaySoundClip" once as an effect sound,
// "OnPlaySoundClipLoop" looping as music. The event's argument is the clip (or its name as text).

#include <string>

#include "engine/component.h"

namespace quor {

class AnimationBaseEvent : public engine::Cloneable<AnimationBaseEvent> {
public:
    AnimationBaseEvent();
    AnimationBaseEvent(const AnimationBaseEvent& other) : AnimationBaseEvent() { (void)other; }

    void OnPlaySoundClip(const std::string& clip);
    void OnPlaySoundClipLoop(const std::string& clip);
};

}  // namespace quor
