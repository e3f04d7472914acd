/*
 * Looks up the current player through the character generator on each call and switches it to
 * automatic play unless it is the one handed over last.
 */
#include "support/auto_play_hand_over.h"

#include "app/stage_run.h"
#include "battle/character_generator_ctrl.h"
#include "engine/object.h"
#include "engine/world.h"

namespace testsupport {

bool AutoPlayHandOver::Step(engine::World& world) {
    const auto* generator = world.FindComponent<quor::CharacterGeneratorCtrl>();
    engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
    if (!player || handedOver_.Refers(player)) return false;
    quor::StageRun::TurnOnAutoPlay(*player);
    handedOver_ = player;
    return true;
}

}  // namespace testsupport
