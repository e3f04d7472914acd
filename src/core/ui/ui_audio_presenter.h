#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace quor {

class AudioSourceComponent;

// Puts the sound manager's clip of `soundId` on the audio source of its object when created, and
// mutes the source whenever its object becomes active while the configuration's EffectSound
// switch is off.
class UIAudioPresenter : public engine::Component {
public:
    std::string soundId;  // a name of the game table's Sound sheet
    engine::Ref<AudioSourceComponent> audioSource;

    void OnCreate() override;
    void OnActivated() override;
};

}  // namespace quor
