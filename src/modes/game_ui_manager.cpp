/*
 * Connects the battle scene to two HUD screens. At start the screens are registered, then the
 * player object and the skills of its class branch go to the main panel through GetUI. During
 * battle, HP bars, damage numbers and effects pass through ObjectPanel(), which keeps the overlay
 * it last found and searches again only when that one no longer holds. Each path ends quietly when
 * its screen, player or component is absent, so callers need no checks of their own.
 */
#include "modes/game_ui_manager.h"

#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/quor_skill_controller.h"
#include "battle/skill_info.h"
#include "core/app_mgr.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/world.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_object_panel.h"

namespace quor {

void GameUIManager::OnPrepare() {
    FManager::OnPrepare();
    Renewal(kMainPanel);
}

void GameUIManager::OnBegin() {
    // Registration comes first because SetCharacterInfo looks the main panel up by its name.
    RegisterScreens();
    SetCharacterInfo();
    const AppMgr* app = AppMgr::InstanceIfExists();
    if (!app || app->SceneType() == SCENETYPE::NONE) OnPrepare();
}

void GameUIManager::OnFrame() {
    const engine::Input* in = world().GetSystem<engine::Input>();
    if (!in) return;
    // Both keys are read before the monster is searched for, so a frame without a release costs no
    // lookup by name.
    const bool f1 = in->GetKeyUp("f1");
    const bool f2 = in->GetKeyUp("f2");
    if (!f1 && !f2) return;
    engine::Object* test = world().Find(kTestMonster);
    if (!test) return;
    if (f1) AddHP(test, 100, 100, 0, std::string());
    if (f2) AddDamage(test, 100, DamageType::Critical);
}

void GameUIManager::SetCharacterInfo() {
    const auto* generator = world().FindComponent<CharacterGeneratorCtrl>();
    // A missing generator and a generator without a player both end as null here, and the HUD is
    // then left as it was.
    engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
    if (!player) return;
    SetMainFrameHPMP(player);
    ForEachButtonSkill(*player, [this](int index, const std::string& icon, SkillInfo* skill) {
        SetSkill(index, icon, skill);
    });
}

void GameUIManager::ForEachButtonSkill(engine::Object& character,
                                       const std::function<void(int, const std::string&, SkillInfo*)>& bind) {
    const auto* controller = character.GetComponent<QUORSkillController>();
    if (!controller) return;
    const auto* state = character.GetComponent<CharacterActionState>();
    // A character without an action state counts as branch 0, so it still gets the skills whose
    // ClassBType is 0.
    const int branch = state ? static_cast<int>(state->CharacterClassBType()) : 0;
    using State = SkillInfo::ActionStateType;
    for (const auto& skill : controller->GetSkillInfo()) {
        // Empty entries and skills of other branches are passed over. If two skills of the branch
        // share an action state, bind runs for both in list order, so a callback that overwrites
        // its button keeps the later one.
        if (!skill || skill->ClassBType != branch) continue;
        switch (skill->ActionState) {
            case State::NormalSkill:
                bind(0, skill->SkillIcon, skill.get());
                break;
            case State::Skill1:
                bind(1, skill->SkillIcon, skill.get());
                break;
            case State::Skill2:
                bind(2, skill->SkillIcon, skill.get());
                break;
            // Other action states have no button, so bind is not called for them.
            default:
                break;
        }
    }
}

void GameUIManager::SetMainFrameHPMP(engine::Object* object) {
    if (auto* panel = GetUI<UIGameMainPanel>(kMainPanel)) panel->SetSelfCtrlObject(object);
}

void GameUIManager::SetSkill(int index, const std::string& iconName, SkillInfo* skill) {
    if (auto* panel = GetUI<UIGameMainPanel>(kMainPanel)) panel->SetSelfCtrlSkill(index, iconName, skill);
}

// The overlay last found while it still is the answer (kept inline in the forwarders), else the
// search. A live component's object lives, so the entry is checked against it without a lookup.
inline UIObjectPanel* GameUIManager::ObjectPanel() {
    // The kept overlay is used only while it lives, is not being destroyed, and its object is
    // still the one the registry entry refers to. If a single check fails, control falls through
    // to the search.
    if (objectPanelEntry_)
        if (UIObjectPanel* panel = objectPanel_.Get(); panel && !panel->IsBeingDestroyed())
            if (const engine::Object& o = panel->object();
                objectPanelEntry_->Refers(&o) && !o.IsBeingDestroyed())
                return panel;
    return FindObjectPanel();
}

[[gnu::noinline]] UIObjectPanel* GameUIManager::FindObjectPanel() {
    // Only a hit is stored. While the screen is unregistered each call looks again, so one
    // registered later is still found; after that the name is not searched for again.
    if (!objectPanelEntry_) {
        const auto& screens = UIComponentDic();
        const auto it = screens.find(std::string_view(kObjectPanel));
        if (it == screens.end()) return nullptr;
        objectPanelEntry_ = &it->second;
    }
    // As the registry reads its entry: the object while it lives and is not being destroyed.
    engine::Object* o = objectPanelEntry_->Get();
    // The entry can outlast its object, so this is checked at each search and the stored pointer
    // is kept for a later object under the same name.
    if (!o || o->IsBeingDestroyed()) return nullptr;
    UIObjectPanel* panel = objectPanel_.Get();
    // Comparing the owner matters when the entry has moved to a new object: the old overlay may
    // still be alive but belongs to another screen.
    if (!panel || panel->IsBeingDestroyed() || &panel->object() != o) {
        panel = o->GetComponent<UIObjectPanel>();
        objectPanel_ = engine::Ref<UIObjectPanel>::Lasting(panel);
    }
    // This is null when the object has no such component, and the forwarders then skip their call.
    return panel;
}

void GameUIManager::AddHP(engine::Object* object, std::int32_t now, std::int32_t max, int spawnType,
                          const std::string& name) {
    if (auto* panel = ObjectPanel()) panel->AddHP(object, now, max, spawnType, name);
}

void GameUIManager::DelHP(engine::Object* object) {
    if (auto* panel = ObjectPanel()) panel->DelHP(object);
}

void GameUIManager::AddDamage(engine::Object* object, std::int32_t damage, DamageType damageType) {
    if (auto* panel = ObjectPanel()) panel->AddDamage(object, damage, damageType);
}

void GameUIManager::AddEffect(engine::Object* object, EffectKind kind) {
    if (auto* panel = ObjectPanel()) panel->AddEffect(object, kind);
}

}  // namespace quor
