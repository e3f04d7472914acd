/*
 * Plays clips by index: the public overloads narrow their target down to a clip player,
 * ClipNameFor turns the index into a name through the presenter on the player's object, and the
 * player or a routine then plays that name. The names are a snapshot taken by TakeClips, so clips
 * added to the player afterwards keep no index here until it runs again.
 */
#include "core/ui/animation_presenter.h"

#include "core/kz_utils_extention.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace quor {
void AnimationPresenter::TakeClips() {
    thisAnimation = GetComponent<engine::ClipPlayer>();
    clipNames.clear();
    if (engine::ClipPlayer* p = thisAnimation.Get()) clipNames = p->ClipNames();
}

void AnimationPresenter::OnCreate() { TakeClips(); }

std::string AnimationPresenter::GetClipName(int index) const {
    // Tested as a signed int first, since a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= static_cast<int>(clipNames.size())) return {};
    return clipNames[static_cast<std::size_t>(index)];
}

std::string AnimationPresenter::ClipNameFor(engine::ClipPlayer& player, int index) {
    engine::Object& o = player.object();
    AnimationPresenter* presenter = o.GetComponent<AnimationPresenter>();
    // The presenter stays on the object, so later calls reuse it and its list.
    if (!presenter) presenter = o.AddComponent<AnimationPresenter>();
    // A presenter added to an inactive object has not been created yet.
    if (!presenter->thisAnimation.Get()) presenter->TakeClips();
    return presenter->GetClipName(index);
}

void AnimationPresenter::PlayAnimation(engine::ClipPlayer* target, int index) {
    if (!target) return;
    const std::string name = ClipNameFor(*target, index);
    target->Play(name);
}

void AnimationPresenter::PlayAnimation(engine::Object* target, int index) {
    // The conditional has type ClipPlayer* even for a null target, so this reaches the player
    // overload and not itself.
    PlayAnimation(target ? target->GetComponent<engine::ClipPlayer>() : nullptr, index);
}

void AnimationPresenter::PlayAnimation(engine::Component* target, int index) {
    // Goes by way of the object, so any component beside the player will do as target.
    PlayAnimation(target ? &target->object() : nullptr, index);
}

void AnimationPresenter::PlayAnimationRealtime(engine::Component* host, engine::ClipPlayer* target, int index,
                                               std::function<void()> onComplete) {
    if (!host || !target) return;
    const std::string name = ClipNameFor(*target, index);
    // The routine runs on the host, not on the target's object.
    host->StartRoutine(KzUtilsExtention::Play(target, name, true, std::move(onComplete)));
}

void AnimationPresenter::PlayAnimationRealtime(engine::Component* host, engine::Object* target, int index,
                                               std::function<void()> onComplete) {
    PlayAnimationRealtime(host, target ? target->GetComponent<engine::ClipPlayer>() : nullptr, index,
                          std::move(onComplete));
}

void AnimationPresenter::PlayAnimationRealtime(engine::Component* host, engine::Component* target, int index,
                                               std::function<void()> onComplete) {
    PlayAnimationRealtime(host, target ? &target->object() : nullptr, index, std::move(onComplete));
}

}  // namespace quor
