#include "lobby/lobby_screen_support.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/game_info.h"
#include "engine/format.h"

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

void SetTextureProbe(TextureProbe probe) { Probe() = std::move(probe); }

bool TextureExists(const std::string& bundle, const std::string& path) {
    if (Probe()) return Probe()(bundle, path);
    ResourceMgr* res = ResourceMgr::Instance();
    return res && res->LoadFromAssetBundle(bundle, path) != nullptr;
}

}  // namespace quor::lobbyscreens
