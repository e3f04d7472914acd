#pragma once

// The set-up component of every character template: the per-template settings, the character's
// table identity (written by the stage manager when it makes a monster) and references to the
// battle components the character is made of, found once the character is built.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace quor {

class AICtrl;
class CharaAnimation;
class CharacterActionState;
class CharacterEffectShow;
class CharacterInformation;
class CharacterMove;
class CharacterStatus;
class QUORSkillController;
class SelfCtrl;

class ZzzCharacter : public engine::Cloneable<ZzzCharacter> {
public:
    enum class eSpawnObjectType : int { Normal = 0, Boss = 1, Hero = 2, Max = 3 };
    struct Color {
        float r, g, b, a;
    };

    // Finds the battle components of the character's root and keeps references to them.
    void Wire();

    // Wires, and gives the character its hit blink (BlinkEffect) with the blink colour, time and
    // invert switch of this set-up, unless it has one already (a copy of a character).
    void OnCreate() override;

    std::string characterName_;
    std::int32_t characterIndex_ = -1;
    std::int32_t monsterId_ = -1;
    eSpawnObjectType spawnType_ = eSpawnObjectType::Normal;
    float cursorDuration = 3.0f;
    Color m_blinkColor{128.0f, 99.0f, 63.0f, 1.0f};
    float m_lightBlinkTime = 0.2f;
    bool Invert = false;
    Color m_bSelectColor{255.0f, 0.0f, 0.0f, 1.0f};
    float m_selectTime = 2.5f;
    float thickness = 0.1f;
    bool isNotDamageMode = false;
    bool isSuperArmorMode = false;
    bool selfControlMode_ = false;
    std::string deathSFX;
    std::string normalAttackSFX;

    engine::Ref<CharacterActionState> actionState_;
    engine::Ref<CharacterMove> move_;
    engine::Ref<CharacterStatus> status_;
    engine::Ref<CharacterInformation> info_;
    engine::Ref<SelfCtrl> selfCtrl_;
    engine::Ref<AICtrl> aiCtrl_;
    engine::Ref<CharaAnimation> animation_;
    engine::Ref<QUORSkillController> skill_;
    engine::Ref<CharacterEffectShow> effectShow_;
};

}  // namespace quor
