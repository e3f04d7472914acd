#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "battle/hit_display.h"
#include "core/ui/f_manager.h"
#include "engine/ref.h"
#include "modes/ui_object_panel_types.h"

namespace engine {
class Object;
}

namespace quor {

class SkillInfo;
class UIObjectPanel;

// The screen manager of the battle scenes, and the battle core's single way into the HUD: it
// binds the player's character and skills to "GameMainPanel" and forwards HP bars, damage numbers
// and overlay effects to "ObjectPanel". Each forwarder does nothing when the scene has no screen
// of that name. Reached through its static Instance (or by name), which is none outside its scene.
class GameUIManager : public FManagerOf<GameUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kGame;
    static constexpr const char* kMainPanel = "GameMainPanel";
    static constexpr const char* kObjectPanel = "ObjectPanel";
    static constexpr const char* kTestMonster = "mon_test";
    using DamageType = HitDisplay::DamageType;
    using EffectKind = UIObjectPanelTypes::EffectKind;

    // The framework's preparation, then a redraw of an active "GameMainPanel".
    void OnPrepare() override;
    // The framework's start (which prepares a scene started without the switcher), then
    // SetCharacterInfo.
    void OnBegin() override;
    // Developer keys: on release of F1 a full bar over "mon_test", of F2 a critical 100 on it.
    void OnFrame() override;

    // Binds the HUD to the player's character of the scene's generator: the object, then the
    // skills of the character's class branch by action state (NormalSkill to button 0, Skill1 to
    // 1, Skill2 to 2). Nothing without a generator or its player object.
    void SetCharacterInfo();
    void SetMainFrameHPMP(engine::Object* object);
    // Calls bind(index, icon, skill) for each skill of the character's class branch (branch 0
    // without an action state) that takes a button: NormalSkill 0, Skill1 1, Skill2 2.
    static void ForEachButtonSkill(engine::Object& character,
                                   const std::function<void(int, const std::string&, SkillInfo*)>& bind);
    void SetSkill(int index, const std::string& iconName, SkillInfo* skill);

    void AddHP(engine::Object* object, std::int32_t now, std::int32_t max, int spawnType,
               const std::string& name);
    void DelHP(engine::Object* object);
    void AddDamage(engine::Object* object, std::int32_t damage, DamageType damageType);
    void AddEffect(engine::Object* object, EffectKind kind);

private:
    // "ObjectPanel" as GetUI finds it, without the search by name for every hit: the registry's
    // entry of that name (entries are never removed) and the overlay component last found on its
    // object (components are only added after it, so it stays the first while it lives).
    UIObjectPanel* ObjectPanel();
    // ObjectPanel when the overlay last found is not the answer.
    UIObjectPanel* FindObjectPanel();
    const engine::Ref<engine::Object>* objectPanelEntry_ = nullptr;
    engine::Ref<UIObjectPanel> objectPanel_;
};

}  // namespace quor
