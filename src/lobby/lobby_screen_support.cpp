/*
 * Shared lookups, sound, text and parameter helpers for the lobby screens, together with the
 * expiry step for dungeon keys. The lookups fetch their singleton on each call and return null
 * when it or its data is missing, while Cfg always yields a configuration. State kept here is
 * limited to the texture probe and the fallback configuration, both function-local statics.
 */
#include "lobby/lobby_screen_support.h"

#include <algorithm>

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/real_time.h"
#include "engine/format.h"
#include "net/net_manager.h"

namespace quor::lobbyscreens {

namespace {
TextureProbe& Probe() {
    static TextureProbe probe;
    return probe;
}
}  // namespace

CharData* Char() {
    GameInfo* info = GameInfo::Instance();
    return info ? info->CharData.get() : nullptr;
}

ZyrAccountData* Account() {
    GameInfo* info = GameInfo::Instance();
    return info ? info->GetZyrAccountData() : nullptr;
}

const GameTable* Table() {
    GameInfo* info = GameInfo::Instance();
    return info ? info->GameTable() : nullptr;
}

// The fallback is one static object shared by all callers, so a change made to it lasts, but is
// not carried over to the app manager's configuration once that exists.
Config& Cfg() {
    AppMgr* app = AppMgr::Instance();
    if (app && app->ConfigData()) return *app->ConfigData();
    static Config fallback;
    return fallback;
}

bool ConnectServer() { return Cfg().ConnectServer != eServerType::None; }

eGameType GameType() { return Cfg().GameType; }

void PlayClick() {
    if (SoundGOManager* sound = SoundGOManager::Instance())
        sound->PlayAudioClip("SFX_UI_CLICK", SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

void PlayBGM(const std::string& name) {
    if (SoundGOManager* sound = SoundGOManager::Instance())
        sound->PlayAudioClip(name, SoundGOManager::AUDIOTYPE::BGM, true);
}

std::string Text(int id) { return UIText::GetOrEmpty(id); }

std::string Format1(int id, const std::string& arg) { return engine::Format(Text(id), arg); }

std::optional<int> IntParam(UIParameter::EParamType key) { return UIParameter::Instance().GetAsInt(key); }

void SetIntParam(UIParameter::EParamType key, int value) { UIParameter::Instance().SetParameter(key, value); }

// Meant to be called repeatedly with the same sendRefreshTime. With an expiry time of 100 and a
// clock at 102.5, left is -2.5 and a key in state Use becomes Expires. If the last request was at
// 90, 12.5 s have passed and a new one goes out; if it was at 99, only redraw runs.
std::optional<double> ExpireFirstKey(CharData& c, double& sendRefreshTime,
                                     const std::function<void()>& redraw) {
    if (c.DungeonTicket.empty()) return std::nullopt;
    DungeonTicketData& first = c.DungeonTicket.front();
    const double left = static_cast<double>(first.get_expire_time_startup) - RealTimeSinceStartup();
    // A key in another state is left alone even when its time is negative, so one key is not
    // expired twice.
    if (left >= 0.0 || first.ticket_state != eDungeonTicketState::Use) return left;
    first.ticket_state = eDungeonTicketState::Expires;
    // After sorting, the reference first may name a different key, which is why left was computed
    // beforehand. Keys that compare equal keep their order.
    std::stable_sort(c.DungeonTicket.begin(), c.DungeonTicket.end(),
                     [](const DungeonTicketData& a, const DungeonTicketData& b) {
                         return CharData::CompareUseDungeonTicket(a, b) < 0;
                     });
    const double now = RealTimeSinceStartup();
    if (ConnectServer() && now - sendRefreshTime > kKeyRefreshThrottle) {
        UIParameter::Instance().SetParameter(UIParameter::EParamType::Variable_Item,
                                             eVariableSendTime::RefreshTicket);
        sendRefreshTime = now;
        if (NetManager* net = NetManager::Instance()) net->Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
    } else if (redraw) {
        redraw();
    }
    return left;
}

// Setting an empty probe brings back the resource manager lookup, since TextureExists tests
// whether the probe is callable.
void SetTextureProbe(TextureProbe probe) { Probe() = std::move(probe); }

bool TextureExists(const std::string& bundle, const std::string& path) {
    if (Probe()) return Probe()(bundle, path);
    ResourceMgr* res = ResourceMgr::Instance();
    // The default check loads the asset to learn whether it exists; without a resource manager the
    // answer is false.
    return res && res->LoadFromAssetBundle(bundle, path) != nullptr;
}

}  // namespace quor::lobbyscreens
