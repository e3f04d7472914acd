/*
 * Plays the sounds that animation clips ask for by message. The constructor binds two message
 * names to handlers, which reduce the argument to a clip name and hand it to the sound manager.
 */
#include "battle/animation_base_event.h"

#include <any>

#include "core/sound_go_manager.h"
#include "engine/anim_clip.h"

namespace quor {

namespace {
// The pointer form of any_cast gives null on another type instead of throwing, so an unexpected
// argument ends as an empty name, which the handlers ignore.
std::string ClipName(const engine::MessageArg& arg) {
    if (const auto* c = std::any_cast<engine::AnimEventClip>(&arg)) return c->name;
    if (const auto* s = std::any_cast<std::string>(&arg)) return *s;
    return {};
}
}  // namespace

AnimationBaseEvent::AnimationBaseEvent() {
    OnMessage("OnPlaySoundClip", [](engine::Component& self, const engine::MessageArg& arg) {
        static_cast<AnimationBaseEvent&>(self).OnPlaySoundClip(ClipName(arg));
    });
    OnMessage("OnPlaySoundClipLoop", [](engine::Component& self, const engine::MessageArg& arg) {
        static_cast<AnimationBaseEvent&>(self).OnPlaySoundClipLoop(ClipName(arg));
    });
}

void AnimationBaseEvent::OnPlaySoundClip(const std::string& clip) {
    if (clip.empty()) return;
    // Without a sound manager the request is dropped.
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip(clip, SoundGOManager::AUDIOTYPE::SFX, false);
}

void AnimationBaseEvent::OnPlaySoundClipLoop(const std::string& clip) {
    if (clip.empty()) return;
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip(clip, SoundGOManager::AUDIOTYPE::BGM, true);
}

}  // namespace quor
