#include "app/composition_root.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_character_template.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/dressing/equipment_templates.h"
#include "battle/formula_ai.h"
#include "battle/hit_effect_template.h"
#include "battle/player_control_slots.h"
#include "battle/quor_skill_controller.h"
#include "battle/stage_scene.h"
#include "battle/zzz_character.h"
#include "core/app_mgr.h"
#include "core/qlog.h"
#include "core/resource_mgr.h"
#include "core/ui/popup_services.h"
#include "data/char_data.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/zyr_online_data_table.h"
#include "devtools/bot_tester.h"
#include "devtools/devtools_content.h"
#include "engine/native_plugin.h"
#include "engine/object.h"
#include "engine/real_clock.h"
#include "engine/scene_manager.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/mode_screen_templates.h"
#include "modes/mode_screens.h"
#include "modes/result_screens.h"
#include "modes/roulette_screen_templates.h"
#include "modes/roulette_screens.h"
#include "modes/stage_run_screens.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_manager.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_sdk.h"
#include "platform/samples/brixa_sample_scene.h"
#include "platform/utils.h"
#include "skills/effects/blink_effect.h"
#include "skills/effects/effect_template.h"
#include "skills/monster_skill_template.h"
#include "skills/projectiles/older_projectile_template.h"
#include "skills/projectiles/projectile_template.h"
#include "skills/skill_maker.h"

namespace quor {

namespace {

// A subsystem that registers its own implementation of a slot keeps it: the composition root
// fills only the empty slots.
template <class Slot, class F>
void Fill(Slot& slot, F&& fn) {
    if (!slot) slot = std::forward<F>(fn);
}

void WireAppHooks() {
    auto& h = AppMgr::hooks();
    // The music of a stage scene: the first stage row that names the scene.
    Fill(h.stageMusic, [](const std::string& scene) -> std::optional<std::pair<std::string, std::string>> {
        const GameInfo* info = GameInfo::InstanceIfExists();
        const GameTable* table = info ? info->GameTable() : nullptr;
        if (!table) return std::nullopt;
        for (const auto& row : table->Stages)
            if (row.SceneName == scene) return std::make_pair(row.BackMusicName, row.BackEnvName);
        return std::nullopt;
    });
    // Before a game or lobby load: the damage formulas, loaded once for the run.
    Fill(h.collectFormulas, [] { FormulaAI::CheckFormulaList(); });
    // Pausing one character or every character of the running world.
    Fill(h.pauseCharacter,
         [](engine::Object* character) { CharacterActionState::PauseCharacter(character); });
    Fill(h.pauseAllCharacters, [] {
        if (engine::World* world = GameWorld::Get()) CharacterActionState::PauseAllCharacters(*world);
    });
    Fill(h.releaseMemory, [] {
        if (ResourceMgr* resources = ResourceMgr::InstanceIfExists()) resources->UnloadUnusedAssets();
    });
}

void WirePopupServices() {
    auto& p = PopupServices::Get();
    Fill(p.sendExit, [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_REQ_EXIT();
    });
    Fill(p.sendTowerExit, [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_REQ_INFINITE_TOWER_STAGE_EXIT();
    });
    Fill(p.sendDungeonExit, [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_REQ_DUNGEON_EXIT();
    });
    Fill(p.freeModeAccountCharData, [] {
        if (GameInfo* info = GameInfo::Instance()) info->FreeModeAccountCharData(eCLASS_TYPE::CLASS_Warrior);
    });
    Fill(p.clearRaidStage, [] {
        if (GameInfo* info = GameInfo::Instance()) info->RaidStage = false;
    });
    Fill(p.copyMonsterCorrection, [](int32_t key) {
        if (GameInfo* info = GameInfo::Instance()) info->CopyMonsterStat(key);
    });
    Fill(p.forceStopGameServer, [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->ForceStopGameServer();
    });
    Fill(p.forceStopMainServer, [] {
        if (NetManager* net = NetManager::InstanceIfExists()) net->ForceStopMainServer();
    });
}

// The "memo" of an answer's "Response" (empty when missing).
std::string Memo(const BrixaJSONResult& r) {
    const auto* response = r.Response();
    if (!response || !response->is_object()) return {};
    auto it = response->find("memo");
    return it != response->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The platform SDK's push calls. A call that does not go out (no receiver, a bridge error) is
// answered at once as a failure, so a caller waiting for the answer (the request-in-flight flag)
// is not left waiting.
void WirePlatform() {
    auto& d = DispatchScreenHooks::Get();
    Fill(d.setRequestedAPI, [](bool on) { Utils::RequestedAPI = on; });
    Fill(d.updatePushNotification,
         [](const std::string& identity, std::function<void(bool, const std::string&)> done) {
             auto status = BrixaSDK::UpdatePushNotification(identity, [done](const BrixaJSONResult& r) {
                 if (done) done(r.isSuccess(), Memo(r));
             });
             if (!status) {
                 QLOG(Level2, "UpdatePushNotification not sent: {}", status.error());
                 if (done) done(false, {});
             }
         });
    Fill(d.deletePushTag, [](const std::string& tag, std::function<void(bool, const std::string&)> done) {
        auto status = BrixaSDK::DeleteTag(tag, [done](const BrixaJSONResult& r) {
            if (done) done(r.isSuccess(), Memo(r));
        });
        if (!status) {
            QLOG(Level2, "DeleteTag not sent: {}", status.error());
            if (done) done(false, {});
        }
    });
    if (!GameInfo::GetPushSwitch())
        GameInfo::SetPushSwitch([](bool push, bool gamePush, bool nightPush, bool customPush,
                                   std::function<void(const GameInfo::PushSwitchAnswer&)> done) {
            auto status = BrixaSDK::SetPushNotification(push, gamePush, nightPush, customPush,
                                                        [done](const BrixaJSONResult& r) {
                                                            GameInfo::PushSwitchAnswer a;
                                                            a.success = r.isSuccess();
                                                            a.resultCode = r.getResultCode();
                                                            a.returnCode = r.getReturnCode();
                                                            a.memo = Memo(r);
                                                            a.errorDescription = r.getErrorDescription();
                                                            if (done) done(a);
                                                        });
            if (!status && done) {
                GameInfo::PushSwitchAnswer a;
                a.errorDescription = status.error();
                done(a);
            }
        });
}

// The play bot's log lines read the result popups of the running battle: the stage result's
// rewards, the tower result's point and experience texts and its offered rewards.
void WireBotResultSources(engine::World& world) {
    auto& sources = world.AddSystem<BotTester::ResultSources>();
    sources.stageRewards = [] {
        BotTester::Rewards out;
        GameUIManager* game = GameUIManager::Instance();
        const auto* popup =
            game ? game->GetUI<UIGameRewardsResultPopup>(UIGameRewardsResultPopup::kName) : nullptr;
        if (popup)
            for (const auto& r : popup->RewardList) out.emplace_back(r.nRewardItemID, r.nRewardItemsCount);
        return out;
    };
    sources.towerTexts = [] {
        BotTester::TowerTexts out;
        auto* fx = DivazudeDevudGameEffectUIManager::Instance();
        const auto* popup =
            fx ? fx->GetUI<UIGameZyrQira3RewardsResultPopup>(UIGameZyrQira3RewardsResultPopup::kName)
               : nullptr;
        if (!popup) return out;
        auto text = [](const engine::Ref<engine::ui::Label>& label) {
            const engine::ui::Label* l = label.Get();
            return l ? l->Text() : std::string();
        };
        out.point = text(popup->kWinPointText);
        out.exp = text(popup->kWinExpText);
        out.loseExp = text(popup->kLoseExpText);
        for (const auto& r : popup->DivazudeDevudRewardList)
            out.rewards.emplace_back(r.nRewardItemID, r.nRewardItemsCount);
        return out;
    };
}

}  // namespace

void CompositionRoot::WireSeams() {
    WireAppHooks();
    // The battle-area selection, the popups' tower sync and end of battle, the monsters' deaths,
    // the monster AI's view of the battle flow.
    BattleAreaManager::InstallHooks();
    // The battle screens: the HUD's binding at the battle-area selection, the hit numbers and
    // bars, the drop mission's effect, the tower banner's start of the battle.
    BattleUI::InstallHooks();
    WirePopupServices();
    WirePlatform();
    // The tower ranking popup's part of the answers; the battle's result screens.
    ModeScreens::InstallDispatchHooks();
    ResultScreens::Install();
    // The roulette screen's calls from the generic popups and the answer dispatch.
    RouletteScreens::Install();
    // The stage list, the result popups of a run and their calls.
    StageRunScreens::Install();
    // The dispatch's other screen hooks belong to screens of the lobby and battle HUD subsystems;
    // they join here as those subsystems arrive.
}

std::unique_ptr<AppBootstrap> CompositionRoot::MakeClient(AppOptions options,
                                                          std::unique_ptr<engine::RealClockSource> clock) {
    auto client = std::make_unique<AppBootstrap>(std::move(options), std::move(clock));
    // The platform SDK's native side of this headless device, behind the Android bridge.
    client->world().AddSystem<engine::NativePlugin>();
    // Scenes no game screen opens, reached only through the executable's --scene.
    BrixaSampleScene::Register(client->world().scenes());
    // The battle's character builders, reading their assets through the resource manager.
    BattleCharacterTemplate::Register(client->world().templates());
    // The stage and tower scenes.
    StageScene::Register(client->world().scenes());
    // Their screens: "UI Root" with the battle's screen managers and screens.
    StageScene::SetScreenBuilder([](engine::World& world, bool tower) { BattleUI::Build(world, tower); });
    BattleUI::RegisterTemplates(client->world().templates());
    // The game-mode screens of the lobby: the raid screens and the tower ranking.
    ModeScreenTemplates::Register(client->world().templates());
    // The class models the player's characters are built on (and the item models they wear).
    EquipmentTemplates::Register(client->world().templates());
    // The roulette screen and its popups, opened by the lobby.
    RouletteScreenTemplates::Register(client->world().templates());
    // The effects shown where hits land, and the monsters' entry effects.
    HitEffectTemplate::Register(client->world().templates());
    // The skills' projectiles, hit areas and bat flocks.
    ProjectileTemplate::Register(client->world().templates());
    // The effects: character effects, the strike and dusk-veil objects; every character's hit
    // blink.
    EffectTemplate::Register(client->world().templates());
    ZzzCharacter::SetSlotAdder(ZzzCharacter::Slot::BlinkEffect, &BlinkEffect::AddTo);
    // The monster skills' mines.
    MonsterSkillTemplate::Register(client->world().templates());
    // The older projectile kinds and the fierce attack figure.
    OlderProjectileTemplate::Register(client->world().templates());
    // Every character's target cursor and outline, filled into the assembly's slots.
    PlayerControlSlots::Install();
    // The skill factory makes the skill classes that exist; the others stay its plain stand-in.
    CharacterGeneratorCtrl::SetSkillMaker(&MakeSkill);
    // A character's class fills its empty skill list through the skill factory (the class's rows,
    // else those of the character's name).
    CharacterActionState::SetSkillFactory(
        [](QUORSkillController& controller, eCLASS_TYPE classType, engine::Object* character) {
            std::string name;
            if (character) {
                const auto* setup = character->GetComponent<ZzzCharacter>();
                name = setup && !setup->characterName_.empty() ? setup->characterName_ : character->name();
            }
            CharacterGeneratorCtrl::PushSkillList(controller.GetSkillInfo(), classType, character, name);
        });
    // The developer console in the lobby and battle scenes, the lobby's item preview.
    DevtoolsContent::Install(client->world());
    WireBotResultSources(client->world());
    client->SetWiring([](AppBootstrap&) { WireSeams(); });
    return client;
}

}  // namespace quor
