#pragma once

#include <string>
#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

struct BattleUISite;
class SkillInfo;

// The battle HUD's main panel "GameMainPanel" as far as the screen managers bind it: the player's
// character and its skill buttons. It records what it was given (the HUD's buttons take it over).
class UIGameMainPanel : public FComponent {
public:
    static constexpr const char* kName = "GameMainPanel";
    static constexpr float kIntroClipLength = 1.0f;

    struct SkillBinding {
        int index = 0;
        std::string iconName;
        SkillInfo* skill = nullptr;
    };

    UIGameMainPanel() : FComponent(TYPE::Fixed) {}

    // AppMgr.MyControlObject := object.
    void SetSelfCtrlObject(engine::Object* object);
    // Skill button `index` gets the skill (a later binding of the same button replaces it).
    void SetSelfCtrlSkill(int index, const std::string& iconName, SkillInfo* skill);

    engine::Ref<engine::Object> selfCtrlObject;
    std::vector<SkillBinding> skillBindings;

    // The panel's object below `parent`, with its intro clip (clip 0).
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);
};

}  // namespace quor
