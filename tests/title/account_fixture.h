#pragma once

// A lobby for the account screens: the app manager with its configuration, the screen framework
// with the generic popups, the lobby's screen manager with every account screen and stand-ins
// for the lobby's own screens, the player state on the data set's tables, texts by id
// ("text <id>"), the platform SDK on the native stand-in, and, online, the connection manager
// against loopback fake main and game servers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/composition_root.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/f_component.h"
#include "core/ui/popup_services.h"
#include "core/ui/screen_framework.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/game_info.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_manager.h"
#include "platform/sdk_fixture.h"
#include "proto/msg_catalogue.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/state_test_util.h"
#include "support/ui_driver.h"
#include "title/accounts/account_screen_templates.h"
#include "title/accounts/account_screens.h"

namespace accounttest {

using Bytes = std::vector<std::uint8_t>;
using P = quor::UIParameter::EParamType;
using quor::PacketType;
using testsupport::FakeGamePeer;
using testsupport::FrameOf;
using testsupport::Msg;
using testsupport::Read;

constexpr int32_t C(PacketType t) { return static_cast<int32_t>(t); }
inline std::string TextOf(int32_t id) { return "text " + std::to_string(id); }

// A lobby screen that belongs to another subsystem ("LobbyMainPanel", "StageLevelSelectPopup").
class StandInScreen : public quor::FComponent {
public:
    explicit StandInScreen(TYPE type) : FComponent(type) {}
};

class AccountFixture : public sdktest::SdkFixture, protected testsupport::OnlineClient {
protected:
    AccountFixture() : OnlineClient([this] { Frame(); }) {
        config.GameType = quor::eGameType::ZyrQira2;
        config.Nation = quor::eNationType::KOREA;
        config.ConnectServer = quor::eServerType::None;
        engine::CurrentSettings().Delete("KeyType");
        engine::CurrentSettings().Delete("KeyID");
    }
    ~AccountFixture() override {
        StopServers(net);
        quor::UIText::SetSource(nullptr);
        quor::DispatchScreenHooks::Get() = {};
        quor::PopupServices::Get() = {};
        quor::GameInfo::SetPushSwitch(nullptr);
        quor::UIParameter::Instance().ClearParameter();
        quor::GameInfo::SetTableAssetSource(nullptr);
        engine::CurrentSettings().Delete("KeyType");
        engine::CurrentSettings().Delete("KeyID");
    }

    // Builds the lobby; online, the connection manager too (not connected yet).
    void Start(quor::eServerType server = quor::eServerType::None) {
        config.ConnectServer = server;
        UseBridge(quor::eSdkBridge::Android);
        quor::ScreenFramework::Install();
        quor::ScreenFramework::RegisterTemplates(world().templates());
        quor::AccountScreenTemplates::Register(world().templates());
        quor::UIParameter::Instance().ClearParameter();
        quor::DispatchScreenHooks::Get() = {};
        quor::AccountScreens::InstallDispatchHooks();
        quor::CompositionRoot::WireSeams();  // the platform's push calls, as the client has them
        quor::UIText::SetSource([](int32_t id) -> std::optional<std::string> { return TextOf(id); });
        for (const char* scene : {"Lobby", "tower01", "tower02", "tower03"})
            world().scenes().Register(scene, [](engine::World&) {});
        quor::GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
        info = quor::GameInfo::Instance();
        const auto& t = statetest::DataSet();
        info->SetTables(t.game, t.zyr, t.skill, t.effect);
        app().SetSceneType(quor::SCENETYPE::LOBBY);

        engine::Object* root = world().CreateObject("UI Root");
        root->AddComponent<engine::ui::EventSystem>();
        lobby = root->AddComponent<quor::LobbyUIManager>();
        lobby->TemplateLoadList = {"InformationPopup", "YesNoPopup", "LoadingPopup"};
        world()
            .CreateObject("LobbyMainPanel", root)
            ->AddComponent<StandInScreen>(quor::FComponent::TYPE::Panel);
        world()
            .CreateObject("StageLevelSelectPopup", root)
            ->AddComponent<StandInScreen>(quor::FComponent::TYPE::Popup);
        quor::AccountScreens::AddToLobby(*root);
        Frame();  // the manager registers its screens
        if (server != quor::eServerType::None) net = quor::NetManager::Instance();
    }

    quor::AppMgr& app() { return *quor::AppMgr::Instance(); }
    quor::UIParameter& params() { return quor::UIParameter::Instance(); }
    std::optional<int32_t> Selected() { return params().Get<int32_t>(P::Select_AccountSlot); }

    void ShowAccountList() {
        lobby->ShowUI("AccountListPopup", 0.0f, true);
        Frame();
    }
    bool Active(const std::string& name) const { return lobby->GetActiveUI(name) != nullptr; }
    quor::UIInformationPopup* Info() {
        return lobby->GetActiveUI<quor::UIInformationPopup>("InformationPopup");
    }
    std::string InfoText() { return ui.Text("UI Root/InformationPopup/Text").value_or("<none>"); }

    // A row of a list, by its index.
    static std::string Row(const std::string& screen, int index, const std::string& part = "") {
        return "UI Root/" + screen + "/List/" + std::to_string(index) + (part.empty() ? "" : "/" + part);
    }
    testing::AssertionResult Press(const std::string& path) {
        auto r = ui.Press(path);
        Frame();
        return r;
    }

    quor::GameInfo* info = nullptr;
    quor::LobbyUIManager* lobby = nullptr;
    quor::NetManager* net = nullptr;
    testsupport::UiDriver ui{world()};
};

}  // namespace accounttest
