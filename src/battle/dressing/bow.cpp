/*
 * Switches a bow model between its idle loop and its draw through one clip player, looked up on
 * the same object when the component begins. A draw stops the loop and schedules PlayLoopAni to
 * bring it back.
 */
#include "battle/dressing/bow.h"

#include "battle/dressing/switch_equipment.h"
#include "engine/clip_player.h"
#include "engine/object.h"

namespace quor {

void bow::OnBegin() {
    animation_ = object().GetComponent<engine::ClipPlayer>();
    PlayLoopAni();
}

void bow::PlayLoopAni() {
    engine::ClipPlayer* player = animation_.Get();
    if (loopClip.empty() || !player || !player->GetClip(loopClip)) return;
    player->SetClipWrap(loopClip, engine::AnimationClip::Wrap::Loop);
    player->SetClipSpeed(loopClip, loopValue);
    player->Play(loopClip);
}

void bow::playBow(float speed) {
    engine::ClipPlayer* player = animation_.Get();
    if (bowClip.empty() || !player || !player->GetClip(bowClip)) return;
    player->Stop();
    // With correctValue at 0.35, a motion speed of 2 plays the draw at 0.7.
    player->SetClipSpeed(bowClip, correctValue * speed);
    player->Play(bowClip);
    Invoke(
        "PlayLoopAni", [this] { PlayLoopAni(); }, player->ClipLength(bowClip));
}

bow* bow::FindOn(const SwitchEquipment& equipment) {
    bow* found = nullptr;
    for (const auto& attached : equipment.AttachObject)
        if (const engine::Object* o = attached.Get())
            if (bow* b = o->GetComponent<bow>()) found = b;
    return found;
}

}  // namespace quor
