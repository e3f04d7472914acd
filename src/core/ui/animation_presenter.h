#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class ClipPlayer;
class Object;
}  // namespace engine

namespace quor {

// Plays the legacy clips of its object's clip player by index: clipNames lists them in stored
// order when the presenter is created.
class AnimationPresenter : public engine::Component {
public:
    engine::Ref<engine::ClipPlayer> thisAnimation;
    std::vector<std::string> clipNames;

    // The clip name at that index; empty for an index outside the list.
    std::string GetClipName(int index) const;

    // Plays clip `index` of the clip player on the object (of the component, or the player
    // itself), adding a presenter to that object when it has none. Nothing without a player.
    static void PlayAnimation(engine::Object* target, int index);
    static void PlayAnimation(engine::Component* target, int index);
    static void PlayAnimation(engine::ClipPlayer* target, int index);
    // The same as a routine started on `host`, with the game's time scale; `onComplete` is not
    // called (callers pass none). Nothing without a host that can run routines.
    static void PlayAnimationRealtime(engine::Component* host, engine::Object* target, int index,
                                      std::function<void()> onComplete = {});
    static void PlayAnimationRealtime(engine::Component* host, engine::Component* target, int index,
                                      std::function<void()> onComplete = {});
    static void PlayAnimationRealtime(engine::Component* host, engine::ClipPlayer* target, int index,
                                      std::function<void()> onComplete = {});

    void OnCreate() override;

private:
    void TakeClips();
    // The presenter of the player's object (made when missing) and the clip's name.
    static std::string ClipNameFor(engine::ClipPlayer& player, int index);
};

}  // namespace quor
