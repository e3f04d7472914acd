/*
 * Resets the client's global state through the static setters and accessors of each class, so that
 * what one test leaves behind does not reach the next. Most entries are set to null or to an empty
 * value; a few get a real default or are installed again. The list is written out by hand, so a
 * new global that tests change needs its own line here.
 */
#include "support/process_state.h"

#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/formula_ai.h"
#include "battle/hit_display.h"
#include "battle/stage_manager.h"
#include "battle/stage_scene.h"
#include "battle/zzz_character.h"
#include "core/aes_crypto.h"
#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/audio_source_component.h"
#include "core/game_world.h"
#include "core/localize_string.h"
#include "core/log_sink.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "core/sound_go_manager.h"
#include "core/text_log.h"
#include "core/ui/f_texture_animation.h"
#include "core/ui/loading_popup.h"
#include "core/ui/popup_services.h"
#include "core/ui/ui_button_escape.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/game_info.h"
#include "data/sqlite_test.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/web_request.h"
#include "modes/ui_damage.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_item_upgrade_requests.h"
#include "net/net_manager.h"
#include "platform/brixa_android_bridge.h"
#include "platform/brixa_bridge.h"
#include "platform/brixa_game_status.h"
#include "platform/utils.h"
#include "skills/character_effect_show.h"

namespace testsupport {

void ResetProcessState() {
    // Seams.
    quor::AppMgr::hooks() = {};
    // This call and the next install something, where the lines around them assign null or an
    // empty value.
    quor::NetItemUpgradeRequests::InstallPlanner();
    quor::CharacterEffectShow::Install();
    // Get() returns the shared object by reference, so assigning {} resets every member in place,
    // including members added to it later.
    quor::PopupServices::Get() = {};
    quor::DispatchScreenHooks::Get() = {};
    quor::GameInfo::SetPushSwitch(nullptr);

    // Application core.
    quor::AppMgr::SetConfigLoader(nullptr);
    quor::AppMgr::SetDataPath({});
    quor::GameWorld::Set(nullptr);
    quor::LogSink::Instance().Clear();
    quor::LogSink::Instance().SetSwitches({});
    quor::UIParameter::Instance().ClearParameter();
    quor::UIButtonEscape::ClearStack();
    quor::UIText::SetSource(nullptr);
    quor::LocalizeString::SetTableLoader(nullptr);
    quor::FTextureAnimation::SetTextureLoader(nullptr);
    quor::LoadingPopup::SetAssetProbe(nullptr);
    quor::ObjectPoolMgr::SetCopyMaker(nullptr);
    quor::CharacterActionState::SetSkillFactory(nullptr);
    quor::CharacterGeneratorCtrl::SetSkillMaker(nullptr);
    quor::StageManager::SetDeathReport(nullptr);
    // Adders are set per slot, so each slot is cleared by itself; a further slot that tests use
    // has to be added to this list.
    for (auto slot : {quor::ZzzCharacter::Slot::TargetCursor, quor::ZzzCharacter::Slot::BlinkEffect,
                      quor::ZzzCharacter::Slot::SelectPlayer})
        quor::ZzzCharacter::SetSlotAdder(slot, nullptr);
    quor::BattleScreens::Reset();
    quor::HitDisplay::hooks() = {};
    quor::StageScene::SetScreenBuilder(nullptr);
    // The dictionary is reached by reference and emptied in place.
    quor::UIDamage::damageDic().clear();
    // A plain static, so a start time from one test's clock would otherwise carry over into the
    // next test.
    quor::BattleAreaManager::g_spawnStartTime_ = 0.0f;
    quor::AICtrl::Link() = {};
    quor::SafeInstantiate::SetPoolPreparer(nullptr);
    quor::SafeInstantiate::SetTexturePreloader(nullptr);
    quor::SoundGOManager::loaders() = {};
    quor::AudioSourceComponent::SetOutput(nullptr);
    // Unlike the loaders above, the resource root goes back to a real default path and not to
    // null.
    quor::ResourceMgr::SetResourceRoot(engine::Resources::DefaultRoot());
    quor::AssetBundleMgr::SetCacheDir({});
    quor::AssetBundleMgr::SetLocalBundleDir({});
    quor::AssetBundleMgr::SetRequestSettings(engine::WebRequestSettings{});
    // The key is optional, and std::nullopt leaves none set.
    quor::AesCrypto::SetKey(std::nullopt);
    quor::TextLog::SetEnable(false);
    quor::TextLog::SetFileName({});

    // Game data, the formulas and the connection.
    quor::FormulaAI::ClearSkillFormulaList();
    quor::GameInfo::SetTableAssetSource(nullptr);
    quor::SqliteTest::SetDatabaseFolder({});
    quor::NetManager::SetScreens(nullptr);
    quor::NetManager::SetConnectTimeoutSeconds(0.0f);  // back to its default

    // The platform SDK: its bridge, the native side's process handle, the game status and the
    // request-in-flight flag.
    quor::BrixaBridge::SetInstance(nullptr);
    quor::BrixaAndroidBridge::ResetProcessHandle();
    // The instance itself stays; only its contents are replaced by default values.
    quor::BrixaGameStatus::GetInstance() = {};
    // A test that ended in the middle of a request would otherwise leave the next one looking as
    // if a request were still running.
    quor::Utils::RequestedAPI = false;

    // Engine.
    engine::SetCurrentSettings(nullptr);
    engine::SetCurrentPlatform(nullptr);
}

}  // namespace testsupport
