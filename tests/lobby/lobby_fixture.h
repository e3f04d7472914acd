#pragma once

// A world for the lobby screens: the app manager with its configuration (stage game type, server
// connection off), the screen framework and the generic popups, texts by id ("t<id>", with real
// formats for the ids the screens format), the player state on the data set's tables with the
// built-in Sorcerer, the platform SDK on the native stand-in, and the lobby scene's UI.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "core/ui/f_component.h"
#include "core/ui/popup_services.h"
#include "core/ui/screen_framework.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/clip_player.h"
#include "engine/date_time.h"
#include "engine/native_plugin.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/template_registry.h"
#include "engine/ui/widget.h"
#include "engine/world.h"
#include "lobby/lobby_screen_hooks.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_screen_templates.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_lobby_main_panel.h"
#include "modes/mode_screen_templates.h"
#include "modes/mode_screens.h"
#include "modes/roulette_screen_templates.h"
#include "modes/roulette_screens.h"
#include "modes/stage_select_screens.h"
#include "net/dispatch_screen_hooks.h"
#include "platform/brixa_android_bridge.h"
#include "platform/brixa_bridge.h"
#include "platform/brixa_callback_host.h"
#include "platform/brixa_game_status.h"
#include "platform/utils.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"
#include "support/ui_driver.h"

namespace lobbytest {

inline std::optional<std::string> TestText(int32_t id) {
    static const std::map<int32_t, std::string> formats = {
        {1049, "{0}h{1}m"},    {1050, "{0}m"},     {5068, "<{0}m"},
        {5061, "{0}|{1}|{2}"}, {1969, "runs {0}"}, {5098, "{0}"},
        {5099, "{0}"},         {5101, "{0}~{1}"},  {5102, "{0}"},
        {5104, "{0}"},         {5105, "{0}"},      {5108, "{0}%"},
        {5109, "{0}%"},        {5110, "{0}%"},     {3036, "{0}-{1}-{2} {3}:{4}"},
        {1054, "{0}/{1}"},     {1083, "won {0}"}};
    auto it = formats.find(id);
    if (it != formats.end()) return it->second;
    return "t" + std::to_string(id);
}

// A plain screen standing for one that another part of the game builds.
class StubScreen : public quor::FComponent {
public:
    explicit StubScreen(TYPE type = TYPE::Popup) : FComponent(type) {}
    int renewals = 0;
    void Renewal(bool b) override {
        ++renewals;
        FComponent::Renewal(b);
    }
};

class LobbyFixture : public testsupport::AppFixture {
protected:
    static constexpr const char* kManager = "UI Root/LobbyUIManager";
    static constexpr const char* kPanel = "UI Root/LobbyUIManager/LobbyMainPanel";
    static constexpr const char* kCC = "UI Root/LobbyUIManager/CC";

    LobbyFixture() : ui(world()) {
        config.GameType = quor::eGameType::ZyrQira2;
        config.ConnectServer = quor::eServerType::None;
        config.PlatformBridge = quor::eSdkBridge::Android;
        config.BrixaClientIdKR = "11111111-2222-3333-4444-555555555555";
        config.BrixaClientSecretKR = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
        config.BrixaClientIdGlobal = "quorglobal";
        config.BrixaClientSecretGlobal = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";
        quor::ScreenFramework::Install();
        quor::ScreenFramework::RegisterTemplates(world().templates());
        quor::DispatchScreenHooks::Get() = {};
        quor::PopupServices::Get() = {};
        quor::LobbyScreenHooks::Get() = {};
        quor::UIParameter::Instance().ClearParameter();
        quor::UIText::SetSource(&TestText);
        quor::lobbyscreens::SetTextureProbe([](const std::string&, const std::string&) { return true; });
        quor::BrixaBridge::SetInstance(nullptr);
        quor::BrixaAndroidBridge::ResetProcessHandle();
        quor::BrixaGameStatus::GetInstance() = {};
        quor::Utils::RequestedAPI = false;
        plugin = &world().AddSystem<engine::NativePlugin>();
        engine::SetLocalNowSource([this] { return now; });
        engine::SetCurrentSettings(nullptr);
        engine::CurrentSettings().DeleteAll();
        quor::GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
        info = quor::GameInfo::Instance();
        const auto& t = statetest::DataSet();
        info->SetTables(t.game, t.zyr, t.skill, t.effect);
        quor::DispatchScreenHooks::Get().initLobbyCharRT = [this] { ++charRtInits; };
        for (const char* name : {"AccountListPopup", "ConfirmPopup"})
            RegisterStub(name, quor::FComponent::TYPE::Popup);
        // The game-mode screens the lobby opens (and their answers' hooks), as the client has them.
        quor::ModeScreenTemplates::Register(world().templates());
        quor::ModeScreens::InstallDispatchHooks();
        // The roulette screen and its popups are the real ones.
        quor::RouletteScreenTemplates::Register(world().templates());
        quor::RouletteScreens::Install();
        for (const char* scene : {"stage01", "stage02", "stage03", "stage04", "stage05", "tower01", "tower02",
                                  "tower03", "Title"})
            world().scenes().Register(scene, [](engine::World& w) { w.CreateObject("Battle"); });
        // The stage list and the explore panel are built into the lobby scene.
        quor::StageSelectScreens::AddToLobby();
        quor::LobbyScreenTemplates::RegisterScenes(world().scenes());
        // The lobby scene's stage points the dispatcher's stage hook at itself: count its calls.
        world().scenes().AddSceneLoadedHandler([this](const std::string& scene, engine::LoadSceneMode) {
            if (scene != "Lobby") return;
            auto& hook = quor::DispatchScreenHooks::Get().initLobbyCharRT;
            hook = [this, inner = hook] {
                ++charRtInits;
                if (inner) inner();
            };
        });
    }
    ~LobbyFixture() override {
        quor::UIText::SetSource(nullptr);
        quor::lobbyscreens::SetTextureProbe(nullptr);
        quor::DispatchScreenHooks::Get() = {};
        quor::PopupServices::Get() = {};
        quor::LobbyScreenHooks::Get() = {};
        quor::LobbyStageSeam::Get() = {};
        quor::UIParameter::Instance().ClearParameter();
        quor::GameInfo::SetTableAssetSource(nullptr);
        quor::BrixaBridge::SetInstance(nullptr);
        quor::BrixaAndroidBridge::ResetProcessHandle();
        quor::BrixaGameStatus::GetInstance() = {};
        quor::Utils::RequestedAPI = false;
        engine::SetLocalNowSource(nullptr);
        engine::CurrentSettings().DeleteAll();
    }

    void RegisterStub(const std::string& name, quor::FComponent::TYPE type) {
        world().templates().Register(name, [name, type](engine::World& w, const nlohmann::json&) {
            engine::Object* o = w.CreateObject(name);
            o->SetActive(false);
            o->AddComponent<engine::ui::Widget>();
            o->AddComponent<StubScreen>(type);
            o->SetActive(true);
            return o;
        });
    }

    // The built-in Sorcerer on account slot 0.
    void Character() { info->SetupOffline(quor::eCLASS_TYPE::CLASS_Sorcerer); }

    // The lobby UI built into the current world, its first frame run (the first scene of a run).
    void Build() {
        quor::BrixaCallbackHost::Create(world());
        quor::LobbyScreenTemplates::BuildScene(world());
        Frame();
        lobby = quor::LobbyUIManager::Instance();
        ASSERT_NE(lobby, nullptr);
        panel = lobby->GetUI<quor::UILobbyMainPanel>("LobbyMainPanel");
        ASSERT_NE(panel, nullptr);
    }

    // Loads a scene through the app manager and runs until it is the active one.
    bool Load(const std::string& scene, quor::SCENETYPE type) {
        quor::AppMgr* app = quor::AppMgr::Instance();
        if (!app->LoadScene(scene, type, 0.0f)) return false;
        for (int i = 0; i < 300 && (app->IsLoading() || world().scenes().ActiveSceneName() != scene); ++i)
            Frame();
        return world().scenes().ActiveSceneName() == scene;
    }

    // Opens the main panel and lets its open clip end.
    void OpenPanel() {
        lobby->ShowUI("LobbyMainPanel", 0.0f);
        RunSeconds(0.4);
    }

    std::string Text(const std::string& path) { return ui.Text(path).value_or("<missing>"); }
    std::string PanelText(const std::string& child) { return Text(std::string(kPanel) + "/" + child); }
    bool Active(const std::string& path) { return ui.IsActive(path); }
    quor::CharData& Char() { return *info->CharData; }
    quor::AppMgr& App() { return *quor::AppMgr::Instance(); }
    quor::UIParameter& Params() { return quor::UIParameter::Instance(); }
    bool LogHas(const std::string& part) const {
        for (const auto& l : quor::LogSink::Instance().Lines())
            if (l.log.find(part) != std::string::npos) return true;
        return false;
    }
    // Runs frames (each of 1/30 s) until the predicate holds, at most `frames`.
    template <class F>
    bool Until(F done, int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    testsupport::UiDriver ui;
    quor::GameInfo* info = nullptr;
    quor::LobbyUIManager* lobby = nullptr;
    quor::UILobbyMainPanel* panel = nullptr;
    engine::NativePlugin* plugin = nullptr;
    engine::DateTime now{2024, 3, 15, 14, 5, 0, 0};
    int charRtInits = 0;
};

}  // namespace lobbytest
