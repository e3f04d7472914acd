#pragma once

// The set-up component of every character template. When the character object is created it adds
// the character's battle components in a fixed order, hands them the per-template settings it
// holds, sets the rigid body, chooses the working controller and adds the sensing child; when the
// character starts it fills the skill list. It also carries the character's table identity
// (written by the stage manager when it makes a monster) and the sounds the hit resolution plays.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class AnimatorOverrideController;
class Object;
namespace physics {
class RigidBody;
}
}  // namespace engine

namespace quor {

class AICtrl;
class Asset;
class CharaAnimation;
class CharacterActionState;
class CharacterEffectShowBase;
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

    // The components of the assembly whose classes live with the player control and the visual
    // effects: each slot's adder adds its component to the character and hands it the settings
    // (it returns the component); a slot without an adder is skipped.
    enum class Slot : int { TargetCursor = 0, BlinkEffect = 1, SelectPlayer = 2 };
    using SlotAdder = std::function<engine::Component*(ZzzCharacter& setup)>;
    static void SetSlotAdder(Slot slot, SlotAdder adder);

    // Where the assembly reads the sensing child's template (bundle, path); without one, the
    // resource manager.
    using AssetSource =
        std::function<std::shared_ptr<const Asset>(const std::string& bundle, const std::string& path)>;

    static constexpr const char* kSensingBundle = "character";
    static constexpr const char* kSensingTemplate = "character/etc/SenceAreaCollider";
    static constexpr const char* kSensingName = "SenceAreaCollider";

    // The assembly (runs once, when the character object is created). On a copy of an assembled
    // character, the components it already carries are kept and only wired.
    void Assemble();
    // Finds the battle components of the character and keeps references to them.
    void Wire();
    // Fills an empty skill list of the character's skill controller by the character's name (no
    // class), from the source the configuration chooses. A filled list is left alone.
    void PushSkill();

    void OnCreate() override { Assemble(); }
    void OnBegin() override;

    const std::string& CHARACTERNAME() const { return characterName_; }
    void CHARACTERNAME(std::string v) { characterName_ = std::move(v); }
    std::int32_t CHARACTERINDEX() const { return characterIndex_; }
    void CHARACTERINDEX(std::int32_t v) { characterIndex_ = v; }
    std::int32_t MONSTERID() const { return monsterId_; }
    void MONSTERID(std::int32_t v) { monsterId_ = v; }
    eSpawnObjectType eSpawnType() const { return spawnType_; }
    void eSpawnType(eSpawnObjectType v) { spawnType_ = v; }

    std::string characterName_;
    std::int32_t characterIndex_ = -1;
    std::int32_t monsterId_ = -1;
    eSpawnObjectType spawnType_ = eSpawnObjectType::Normal;
    std::shared_ptr<const Asset> cursorTemplateObject;
    std::shared_ptr<const Asset> arrowTemplateObject;
    float cursorDuration = 3.0f;
    Color m_blinkColor{128.0f, 99.0f, 63.0f, 1.0f};
    float m_lightBlinkTime = 0.2f;
    bool Invert = false;
    std::string shaderNormal;
    std::string shaderOutline;
    Color m_bSelectColor{255.0f, 0.0f, 0.0f, 1.0f};
    float m_selectTime = 2.5f;
    float thickness = 0.1f;
    bool isNotDamageMode = false;
    bool isSuperArmorMode = false;
    bool selfControlMode_ = false;
    std::vector<std::shared_ptr<const engine::AnimatorOverrideController>> overrideControllers;
    std::string deathSFX;
    std::string normalAttackSFX;
    AssetSource assetSource;

    engine::Ref<CharacterActionState> actionState_;
    engine::Ref<CharacterMove> move_;
    engine::Ref<CharacterStatus> status_;
    engine::Ref<CharacterInformation> info_;
    engine::Ref<SelfCtrl> selfCtrl_;
    engine::Ref<AICtrl> aiCtrl_;
    engine::Ref<engine::Component> cursor_;
    engine::Ref<engine::Component> blink_;
    engine::Ref<engine::Component> select_;
    engine::Ref<CharaAnimation> animation_;
    engine::Ref<QUORSkillController> skill_;
    engine::Ref<CharacterEffectShowBase> effectShow_;
    engine::Ref<engine::physics::RigidBody> rigidBody_;

private:
    engine::Component* AddSlot(Slot slot);
    void AddSensing();
};

}  // namespace quor
