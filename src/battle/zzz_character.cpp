#include "battle/zzz_character.h"

#include "battle/ai_ctrl.h"
#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/self_ctrl.h"
#include "engine/object.h"
#include "skills/character_effect_show.h"
#include "skills/effects/blink_effect.h"
#include "skills/quor_skill_controller.h"

namespace quor {

void ZzzCharacter::Wire() {
    actionState_ = GetComponent<CharacterActionState>();
    move_ = GetComponent<CharacterMove>();
    status_ = GetComponent<CharacterStatus>();
    info_ = GetComponent<CharacterInformation>();
    selfCtrl_ = GetComponent<SelfCtrl>();
    aiCtrl_ = GetComponent<AICtrl>();
    animation_ = GetComponent<CharaAnimation>();
    skill_ = GetComponent<QUORSkillController>();
    effectShow_ = GetComponent<CharacterEffectShow>();
}

void ZzzCharacter::OnCreate() {
    Wire();
    if (GetComponent<BlinkEffect>()) return;
    auto* blink = object().AddComponent<BlinkEffect>();
    blink->m_blinkColor = {m_blinkColor.r, m_blinkColor.g, m_blinkColor.b, m_blinkColor.a};
    blink->m_lightBlinkTime = m_lightBlinkTime;
    blink->Invert = Invert;
}

}  // namespace quor
