#include "modes/ui_game_main_panel.h"

#include <algorithm>

#include "core/app_mgr.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/world.h"
#include "modes/battle_ui.h"

namespace quor {

void UIGameMainPanel::SetSelfCtrlObject(engine::Object* object) {
    selfCtrlObject = object;
    if (AppMgr* app = AppMgr::InstanceIfExists()) app->MyControlObject = object;
}

void UIGameMainPanel::SetSelfCtrlSkill(int index, const std::string& iconName, SkillInfo* skill) {
    auto it = std::find_if(skillBindings.begin(), skillBindings.end(),
                           [index](const SkillBinding& b) { return b.index == index; });
    if (it == skillBindings.end())
        it = skillBindings.insert(skillBindings.end(), SkillBinding{index, {}, nullptr});
    it->iconName = iconName;
    it->skill = skill;
}

engine::Object* UIGameMainPanel::Build(const BattleUISite& site, engine::Object* parent) {
    engine::Object* o = site.world.CreateObject(kName, parent);
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(10);
    // Clip 0: the panel's entrance at the start of a tower stage; clip 1: its exit when the tower
    // battle ends.
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    clips->AddClip({"GameMainPanelIntro", kIntroClipLength, engine::AnimationClip::Wrap::Once, {}});
    clips->AddClip({"GameMainPanelEnd", kIntroClipLength, engine::AnimationClip::Wrap::Once, {}});
    o->AddComponent<UIGameMainPanel>();
    o->SetActive(true);
    return o;
}

}  // namespace quor
