#pragma once

// The sensing sphere of a character, on a child object: a sphere trigger whose contacts feed the
// root character's attack-target list (colliders tagged with the enemy team) and ally list (tagged
// with the own team). A collider staying inside is handled again every checkTime_ seconds (one
// countdown shared by every collider inside); one leaving is removed.

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::physics {
class SphereCollider;
}

namespace quor {

class CharacterActionState;
class CharacterCtrl;
class CharacterInformation;

class SenceSearchArea : public engine::Cloneable<SenceSearchArea> {
public:
    static constexpr float kDefaultRadius = 5.0f;
    static constexpr float kTowerRadius = 15.0f;

    SenceSearchArea() = default;
    SenceSearchArea(const SenceSearchArea& other);

    float ScopeRadius() const { return radius_; }
    // Stores the radius and gives it to the sphere trigger.
    void ScopeRadius(float radius);
    float CheckTime() const { return checkTime_; }
    void CheckTime(float seconds) { checkTime_ = seconds; }

    void OnBegin() override;
    void OnActivated() override;
    void OnContactEnter(const engine::Contact& contact) override;
    // Each stay counts the shared countdown down; OnContactStay hears the stay at which it ran out.
    bool ContactStayDue() override;
    engine::StayCountdown ContactStayCountdown() override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactExit(const engine::Contact& contact) override;

private:
    void Handle(const engine::Contact& contact, bool entering);
    void Find();

    engine::Ref<CharacterCtrl> ctrl_;
    engine::Ref<CharacterActionState> characterState;
    engine::Ref<CharacterInformation> chracterInfo;
    engine::Ref<engine::physics::SphereCollider> collider_;
    // What a contact reads of the character (its state, information and root), read again only
    // once a switch moved (handles::SwitchStamp: nothing made, switched, destroyed, given a new
    // life or moved in a hierarchy since): a trigger in a crowd hears dozens of stays a stage.
    struct Seen {
        std::uint64_t stamp = 0;  // 0: never read
        CharacterActionState* state = nullptr;
        const CharacterInformation* info = nullptr;
        engine::Object* root = nullptr;
    };
    Seen seen_;
    float checkTime_ = 0.5f;
    float radius_ = kDefaultRadius;
    float timer_ = 0.0f;
};

}  // namespace quor
