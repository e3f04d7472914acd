#pragma once

// A world for the answer dispatch: the app manager with its configuration, the screen framework
// and its popup templates, texts by id ("text <id>"), the player state on the data set's tables,
// the connection manager, and screen managers with named screens made on demand. The dispatch
// hooks record what the handlers ask of the screens of later subsystems.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "core/ui/screen_framework.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"
#include "support/wire_frames.h"

namespace dispatchtest {

using Bytes = std::vector<std::uint8_t>;
using P = quor::UIParameter::EParamType;

// A screen that counts its refreshes.
class CountingScreen : public quor::FComponent {
public:
    explicit CountingScreen(TYPE type = TYPE::Popup) : FComponent(type) {}
    int renewals = 0;
    void Renewal(bool bChildren) override {
        ++renewals;
        FComponent::Renewal(bChildren);
    }
};

using testsupport::FrameOf;
using testsupport::Msg;

inline std::string TextOf(int32_t id) { return "text " + std::to_string(id); }

class DispatchFixture : public testsupport::AppFixture {
protected:
    DispatchFixture() {
        config.GameType = quor::eGameType::ZyrQira2;
        config.ConnectServer = quor::eServerType::SocketServer;
        quor::ScreenFramework::Install();
        quor::ScreenFramework::RegisterTemplates(world().templates());
        quor::UIParameter::Instance().ClearParameter();
        quor::DispatchScreenHooks::Get() = {};
        quor::UIText::SetSource([](int32_t id) -> std::optional<std::string> { return TextOf(id); });
        quor::AppMgr::Instance();
        // The scenes the answers load (empty here: only the switch is looked at).
        for (const char* scene : {"Lobby", "stage01", "stage02", "stage03", "stage04", "stage05", "tower01",
                                  "tower02", "tower03"})
            world().scenes().Register(scene, [](engine::World&) {});
        quor::GameInfo::SetTableAssetSource([](std::string_view) { return std::optional<std::string>(); });
        info = quor::GameInfo::Instance();
        const auto& t = statetest::DataSet();
        info->SetTables(t.game, t.zyr, t.skill, t.effect);
        net = quor::NetManager::Instance();
    }
    ~DispatchFixture() override {
        quor::UIText::SetSource(nullptr);
        quor::DispatchScreenHooks::Get() = {};
        quor::UIParameter::Instance().ClearParameter();
        quor::GameInfo::SetTableAssetSource(nullptr);
    }

    quor::AppMgr& app() { return *quor::AppMgr::Instance(); }
    quor::UIParameter& params() { return quor::UIParameter::Instance(); }
    void SetScene(quor::SCENETYPE s) { app().SetSceneType(s); }
    void SetGameType(quor::eGameType t) { app().ConfigData()->GameType = t; }

    // A screen manager of type M with the generic popups as templates and plain screens of the
    // given names (active); registered at once.
    template <class M>
    M* MakeManager(const std::vector<std::string>& screens = {}) {
        engine::Object* o = world().CreateObject(std::string("mgr ") + typeid(M).name());
        M* m = o->AddComponent<M>();
        m->TemplateLoadList = {"InformationPopup", "InfoNotButtonPopup",   "YesNoPopup",
                               "LoadingPopup",     "GameInformationPopup", "GameInfoNotButtonPopup"};
        std::vector<CountingScreen*> made;
        for (const auto& name : screens)
            made.push_back(world().CreateObject(name, &m->object())->template AddComponent<CountingScreen>());
        m->RegisterScreens();  // registering closes every screen that is not fixed
        for (CountingScreen* s : made) {
            s->object().SetActive(true);
            s->renewals = 0;  // counts from here on (an opening refreshes too)
        }
        return m;
    }
    static bool Active(quor::FManager* m, const std::string& name) { return m->GetActiveUI(name) != nullptr; }
    static quor::UIInformationPopup* Info(quor::FManager* m, const std::string& name = "InformationPopup") {
        return m->GetActiveUI<quor::UIInformationPopup>(name);
    }

    // The current character of the data set with an inventory.
    quor::CharData& MakeChar() {
        info->CharData =
            std::make_shared<quor::CharData>(statetest::MakeChar(quor::eCLASS_TYPE::CLASS_Warrior));
        return *info->CharData;
    }

    bool Game(const Bytes& f) { return net->TranslateGameProtocol(quor::NetFrame(f)); }
    bool Main(const Bytes& f) { return net->TranslateMainProtocol(quor::NetFrame(f)); }

    static bool Logged(const std::string& part) {
        for (const auto& l : quor::LogSink::Instance().Lines())
            if (l.log.find(part) != std::string::npos) return true;
        return false;
    }

    quor::GameInfo* info = nullptr;
    quor::NetManager* net = nullptr;
};

}  // namespace dispatchtest
