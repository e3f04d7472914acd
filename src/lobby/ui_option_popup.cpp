/*
 * Connects the popup's switches to member callbacks and shows the configured state on them at
 * activation. Switch position 0 means on throughout, any other position off. A click writes the
 * new state into the shared configuration; the sound switches then save it to the settings, while
 * the push switches set up and open the confirm popup and send the state to the SDK. The callbacks
 * ignore events other than a click, so setting the switches up from code saves and sends nothing.
 */
#include "lobby/ui_option_popup.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "core/ui/f_toggle.h"
#include "data/game_table.h"
#include "engine/clock.h"
#include "engine/format.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "lobby/lobby_screen_hooks.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"

namespace quor {

using namespace lobbyscreens;

namespace {
// Stores 1 for on and 0 for off, the reverse of the switch position, and saves at once rather than
// when the popup closes.
void Persist(const char* key, bool on) {
    engine::CurrentSettings().SetInt(key, on ? 1 : 0);
    engine::CurrentSettings().Save();
}
}  // namespace

void UIOptionPopup::Bind(const engine::Ref<FToggle>& ref, bool (UIOptionPopup::*callback)(int, SelectEvent),
                         bool on) {
    FToggle* toggle = ref.Get();
    if (!toggle) return;
    // The callback outlives this call, so it holds a Ref and checks it when it runs; once that
    // yields null, the event is answered with true and nothing else happens.
    engine::Ref<UIOptionPopup> self(this);
    toggle->EventCallBack = [self, callback](int index, SelectEvent e) {
        UIOptionPopup* p = self.Get();
        return p ? (p->*callback)(index, e) : true;
    };
    // A configured "on" becomes position 0. SelectEvent::Code marks the change as not coming from
    // the user.
    toggle->SetToggle(on ? 0 : 1, SelectEvent::Code);
}

void UIOptionPopup::OnActivated() {
    FComponent::OnActivated();
    const Config& c = Cfg();
    Bind(kSound, &UIOptionPopup::OnCallbackToggleSound, c.EffectSound);
    Bind(kBG, &UIOptionPopup::OnCallbackToggleBGSound, c.BGSound);
    Bind(kPush, &UIOptionPopup::OnCallbackTogglekPush, c.Push);
}

bool UIOptionPopup::OnCallbackToggleSound(int nSelect, SelectEvent type) {
    if (type != SelectEvent::Click) return true;
    Cfg().EffectSound = nSelect == 0;
    Persist(kEffectKey, nSelect == 0);
    return true;
}

bool UIOptionPopup::OnCallbackToggleBGSound(int nSelect, SelectEvent type) {
    if (type != SelectEvent::Click) return true;
    const bool on = nSelect == 0;
    Cfg().BGSound = on;
    SoundGOManager* sound = SoundGOManager::Instance();
    AppMgr* app = AppMgr::Instance();
    // Switching off only needs a stop, but switching on has to work out which track belongs to the
    // current scene: the lobby picks between two fixed names, other scenes look theirs up in the
    // stage table.
    if (!on) {
        if (sound) sound->StopBGM();
    } else if (app && app->SceneType() == SCENETYPE::LOBBY) {
        // The roulette keeps its own music while it is shown.
        PlayBGM(world().Find("RouletteWheel") ? "BGM_ROULETTE" : "BGM_LOBBY");
    } else if (const GameTable* table = Table()) {
        const std::string& scene = world().scenes().ActiveSceneName();
        // The first row with the active scene's name decides, even when its music name is empty.
        // With no matching row nothing starts, yet the setting is still saved below.
        for (const auto& row : table->Stages) {
            if (row.SceneName != scene) continue;
            if (sound && !row.BackMusicName.empty())
                sound->PlayAudioClip(row.BackMusicName, SoundGOManager::AUDIOTYPE::BGM, true);
            if (sound && !row.BackEnvName.empty())
                sound->PlayAudioClip(row.BackEnvName, SoundGOManager::AUDIOTYPE::SFX_ENV, true);
            break;
        }
    }
    Persist(kMusicKey, on);
    return true;
}

void UIOptionPopup::SendPush(const char* prefix) {
    const bool push = Cfg().Push;
    const std::string p = prefix;
    // The prefix and the push state are captured by value, so the reply handler needs neither the
    // caller's string nor the configuration as it stands by then.
    BrixaSDK::SetPushNotification(push, false, true, false, [p, push](const BrixaJSONResult& r) {
        if (r.isSuccess() && r.getReturnCode() == 1) {
            const auto* response = r.getServerResponse();
            const nlohmann::ordered_json* memo = nullptr;
            if (response && response->is_object())
                if (auto it = response->find("memo"); it != response->end()) memo = &*it;
            if (p.empty())
                QLOG(Level1, " brixa push notification:{}", BrixaParamUtils::AsString(memo));
            else
                QLOG(Level1, "{} brixa push notification:{} allowPush : {}", p,
                     BrixaParamUtils::AsString(memo), engine::Format("{0}", push));
        } else if (r.isSuccess()) {
            // The call itself succeeded here, but its return code was something other than 1.
            QLOG(Level1, "{} brixa push notification errorcode:{}", p, r.getReturnCode());
        } else {
            QLOG(Level1, "{} brixa push notification not success:{}", p,
                 engine::Format("{0}", r.isSuccess()));
        }
    });
}

bool UIOptionPopup::OnCallbackTogglekPush(int nSelect, SelectEvent type) {
    if (type != SelectEvent::Click) return true;
    Config& c = Cfg();
    // Has to be written before SendPush, which reads the push state from the configuration instead
    // of taking it as a parameter.
    c.Push = nSelect == 0;
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (lobby)
        if (FComponent* confirm = lobby->GetUI("ConfirmPopup"))
            if (auto& set = LobbyScreenHooks::Get().setConfirmPushState)
                set(confirm, c.Push, c.Push, c.NightPush, kPushOptionPopup);
    if (lobby) lobby->ShowUI("ConfirmPopup", 0.0f);
    SendPush("OptionPopup");
    return true;
}

bool UIOptionPopup::OnCallbackTogglekNightPush(int nSelect, SelectEvent type) {
    if (type != SelectEvent::Click) return true;
    Config& c = Cfg();
    c.NightPush = nSelect == 0;
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (lobby)
        if (FComponent* confirm = lobby->GetUI("ConfirmPopup"))
            if (auto& set = LobbyScreenHooks::Get().setConfirmPushState)
                set(confirm, false, c.Push, c.NightPush, kNightPushOptionPopup);
    if (lobby) lobby->ShowUI("ConfirmPopup", 0.0f);
    // The empty prefix selects the shorter log line in SendPush.
    SendPush("");
    return true;
}

void UIOptionPopup::OnClickClose() {
    PlayClick();
    FComponent::OnClickClose();
    // Puts the clock at normal speed whatever it was before, so a pause or slow motion set
    // elsewhere ends with this popup.
    world().clock().SetTimeScale(1.0f);
}

}  // namespace quor
