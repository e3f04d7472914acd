#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/hit_display.h"
#include "core/ui/f_component.h"
#include "engine/camera.h"
#include "engine/ref.h"
#include "engine/ui/ui_camera.h"
#include "modes/ui_object_panel_types.h"

namespace engine {
class Object;
class TemplateRegistry;
}  // namespace engine

namespace quor {

struct BattleUISite;
class UIDamage;
class UIHPBar;

// The battle scene's overlay "ObjectPanel": widgets that belong to objects of the world. An HP
// bar over every object that was hit (one per object name; a fixed bar with name and numbers for
// a boss), a rising number for every hit and miss, and the drop mission's effect over the player.
// World points reach the overlay through the main camera (world to screen) and the overlay's own
// UI camera (screen to overlay).
class UIObjectPanel : public FComponent {
public:
    static constexpr const char* kName = "ObjectPanel";
    static constexpr const char* kMissionEffectBundle = "effect";
    static constexpr const char* kMissionEffectPath = "effect/ps_Mission2";
    static constexpr float kMissionEffectHeight = 2.5f;
    // The life of an effect without particles.
    static constexpr float kEffectFallbackLife = 1.0f;
    using DamageType = HitDisplay::DamageType;
    using EffectKind = UIObjectPanelTypes::EffectKind;

    UIObjectPanel() : FComponent(TYPE::Fixed) {}

    engine::Ref<engine::ui::UiCamera> kUICamera;
    // The object templates (by name) of 0 the normal HP bar, 1 the damage number, 2 the boss HP
    // bar.
    std::array<std::string, 3> kResList{"HPBar", "Damage", "BossHPBar"};
    // The HP bars made so far, each named after its target.
    std::vector<engine::Ref<engine::Object>> _namelist;

    // The bar named after the object (made from the boss or the normal template when there is
    // none and the object exists), then filled from the numbers.
    void AddHP(engine::Object* object, std::int32_t now, std::int32_t max, int spawnType,
               const std::string& name);
    // Removes and destroys the object's bar; nothing without one.
    void DelHP(engine::Object* object);
    // A damage number over the object.
    void AddDamage(engine::Object* object, std::int32_t damage, DamageType damageType);
    // MISSION2: the effect "effect/ps_Mission2" over the object for its particles' duration.
    void AddEffect(engine::Object* object, EffectKind kind);

    // The overlay position of a world point: the main camera's screen point of it, moved by
    // `offset` screen pixels, as the overlay camera's world point (on the overlay camera's
    // plane), given in the overlay's own space (the local position of a bar or number on it).
    // nullopt without either camera. The cameras and the overlay's pose are taken once a frame.
    std::optional<glm::vec3> OverlayPoint(const glm::vec3& world, const glm::vec2& offset);
    // Places `widget` (a bar or number on the overlay) at the overlay position of the point
    // `height` units above `target`, moved by `offset` screen pixels; false, and it stays, without
    // either camera.
    bool PlaceOver(engine::Object& widget, const engine::Object& target, float height,
                   const glm::vec2& offset);
    // A number at its end: switched off and kept for the next one.
    void Recycle(UIDamage& number);
    // The overlay a bar or number belongs to (its parent's), or nullptr.
    static UIObjectPanel* Of(const engine::Object& widget);

    // What the overlay made: numbers, bars made and removed; the bars alive.
    struct Tally {
        int numbers = 0;
        int barsMade = 0;
        int barsRemoved = 0;
    };
    const Tally& tally() const { return tally_; }
    int BarsAlive() const;

    // The bar named after the object, or nullptr.
    engine::Object* FindBar(const engine::Object& object) const;

    // The overlay below `parent`, drawn by the root's UI camera.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);
    // The templates "HPBar", "Damage" (one clip of kDamageClipLength) and "BossHPBar".
    static void RegisterTemplates(engine::TemplateRegistry& templates);
    static constexpr float kDamageClipLength = 1.0f;

private:
    engine::Object* MakeFrom(int templateIndex);
    // The bar component of the bar named after the object, or nullptr.
    UIHPBar* FindBarOf(const engine::Object& object) const;

    Tally tally_;
    // The two cameras' conversions as this frame took them.
    struct Projection {
        bool taken = false;
        std::uint64_t frame = 0;
        std::uint64_t serial = 0;  // one per taking
        bool ok = false;
        engine::Camera::ScreenProjector main;
        engine::ui::UiCamera::ScreenMapping overlay;
        float z = 0.0f;
        glm::mat4 toPanel{1.0f};
    };
    Projection projection_;
    // The conversions of this frame (taken now when not yet), or nullptr without either camera.
    const Projection* Projected();
    // The main camera's screen points of this taking, by world point: the numbers of one target
    // (and the targets at one place) share one projection. A slot holds the last point hashed to it.
    struct ScreenPoint {
        std::uint64_t serial = 0;
        std::uint32_t x = 0, y = 0, z = 0;  // the world point's bits
        glm::vec3 screen{0.0f};
    };
    std::array<ScreenPoint, 256> screenPoints_{};
    glm::vec3 ScreenPointOf(const glm::vec3& world);
    std::vector<engine::Ref<UIDamage>> spareNumbers_;
    // The bars of _namelist by name, for finding them.
    std::unordered_map<std::string, engine::Ref<UIHPBar>> barsByName_;
};

}  // namespace quor
