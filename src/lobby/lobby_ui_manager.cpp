/*
 * Brings the lobby up: it registers the screens once, starts the platform SDK unless an earlier
 * start has succeeded, and picks the first screen from the scene the player came from. OnBegin
 * runs the preparation itself only while the app has no scene type yet, then sets that type to
 * LOBBY so that a later begin does not repeat it. The SDK start reports through a callback and
 * shares two global flags with other code, one for success and one for a request in flight.
 */
#include "lobby/lobby_ui_manager.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/qlog.h"
#include "data/game_info.h"
#include "data/zyr_account_data.h"
#include "lobby/lobby_screen_support.h"
#include "net/dispatch_screen_hooks.h"
#include "platform/brixa_game_status.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_sdk.h"
#include "platform/brixa_secrets.h"
#include "platform/utils.h"

namespace quor {

using namespace lobbyscreens;

// The ordered JSON keeps its keys in the order they are set here. A nation other than the two
// handled gets no credentials, service code or region keys.
nlohmann::ordered_json LobbyUIManager::clientConfig() {
    const Config& c = Cfg();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["SERVER_MODE"] = c.ConnectServer == eServerType::LiveMOPIServer ? "SERVER_LIVE" : "SERVER_ALPHA";
    // The edition's credentials come from the configuration, never from the code.
    if (c.Nation == eNationType::KOREA) {
        j["CLIENT_ID"] = c.BrixaClientIdKR;
        j["CLIENT_SECRET"] = c.BrixaClientSecretKR;
        j["SERVICE_CODE"] = "SVC000";
        j["BRIXA_REGION"] = "KR";
    } else if (c.Nation == eNationType::GLOBAL) {
        j["CLIENT_ID"] = c.BrixaClientIdGlobal;
        j["CLIENT_SECRET"] = c.BrixaClientSecretGlobal;
        j["SERVICE_CODE"] = "SVC044";
        j["BRIXA_REGION"] = "GLOBAL";
    }
    j["MAINTENANCE_WEBVIEW_OPEN"] = 0;
    j["WEBVIEW_ORIENTATION"] = "WEBVIEW_ORIENTATION_LANDSCAPE";
    return j;
}

void LobbyUIManager::EnsureRegistered() {
    if (registered_) return;
    // Set before the call, so that a nested call during the registration returns at once.
    registered_ = true;
    RegisterScreens();
}

void LobbyUIManager::StartPlatformSdk() {
    if (BrixaGameStatus::GetInstance().SDKInitialized) return;
    const std::string text = clientConfig().dump();
    // Raised before the call because the callback lowers it; raised afterwards, it would stay set
    // if the answer came during the call.
    Utils::RequestedAPI = true;
    QLOG(Level1, "json{}", BrixaSecrets::MaskJsonText(text));
    auto status = BrixaSDK::Initialize(text, [](const BrixaJSONResult& r) {
        if (r.isSuccess()) {
            BrixaGameStatus::GetInstance().SDKInitialized = true;
            QLOG(Level1, "BrixaSDK.Initialize isSuccess");
        } else {
            QLOG(Level1, "BrixaSDK.Initialize NOT:{}", r.getErrorDescription());
            QLOG(Level1, "result code:{}", r.getResultCode());
        }
        Utils::RequestedAPI = false;
    });
    // A call that did not go out gets no answer: the in-flight flag must not stay set.
    if (!status) {
        Utils::RequestedAPI = false;
        QLOG(Level1, "BrixaSDK.Initialize NOT:{}", status.error());
    }
}

void LobbyUIManager::OnBegin() {
    EnsureRegistered();
    StartPlatformSdk();
    AppMgr* app = AppMgr::Instance();
    if (app && app->SceneType() == SCENETYPE::NONE) {
        OnPrepare();
        app->SetSceneType(SCENETYPE::LOBBY);
    }
}

void LobbyUIManager::OnPrepare() {
    FManager::OnPrepare();
    // The screens register here too: a scene switch prepares the lobby before its first frame.
    EnsureRegistered();
    AppMgr* app = AppMgr::Instance();
    const SCENETYPE before = app ? app->BeForeSceneType() : SCENETYPE::NONE;
    GameInfo* info = GameInfo::Instance();
    const Config& c = Cfg();
    // An offline single-play test run that has no character yet gets test data here, before the
    // first screen opens and reads it.
    if (before == SCENETYPE::NONE && c.ConnectServer == eServerType::None && c.testSinglePlay && info &&
        !info->CharData) {
        info->TestData();
        info->TestAccountCharData(eCLASS_TYPE::CLASS_Sorcerer);
    }

    std::string first = "AccountListPopup";
    // A scene other than NONE and TITLE leads straight to the main panel, after the character
    // stage hook if one is set. FreeMode is looked at only in the other case, so it cannot replace
    // the main panel on a return.
    if (before != SCENETYPE::NONE && before != SCENETYPE::TITLE) {
        if (auto& init = DispatchScreenHooks::Get().initLobbyCharRT) init();
        first = "LobbyMainPanel";
    } else if (c.GameType == eGameType::ZyrQira2 && app && app->FreeMode) {
        first = "StageLevelSelectPopup";
    }
    if (first == "AccountListPopup" && info) {
        int filled = 0;
        for (const auto& slot : info->ZyrAccountList) filled += slot.Occupied() ? 1 : 0;
        QLOG(Level2, "Lobby: account list reached, {} of {} slots filled", filled,
             GameInfo::kAccountSlotCount);
    }
    ShowUI(first, 0.0f);
    PlayBGM("BGM_LOBBY");
}

FComponent* LobbyUIManager::ShowUI(const std::string& name, float waitTime) {
    if (name == "LobbyMainPanel") {
        // The delayed call holds a Ref, so it does nothing if the manager is gone when the wait
        // ends.
        engine::Ref<LobbyUIManager> self(this);
        Invoke(
            "InvokeShowChar",
            [self] {
                if (LobbyUIManager* m = self.Get()) m->InvokeShowChar();
            },
            waitTime);
    }
    return FManager::ShowUI(name, waitTime, true);
}

FComponent* LobbyUIManager::HideUI(const std::string& name) { return FManager::HideUI(name); }

}  // namespace quor
