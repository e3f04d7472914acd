#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "core/ui/popup_services.h"
#include "core/ui/popup_templates.h"
#include "core/ui/screen_framework.h"
#include "core/ui/ui_button_escape.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/scene_manager.h"
#include "engine/template_registry.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/ui_driver.h"

namespace quor::testing_ui {

// A screen that counts its refreshes, closes and prepares.
class CountingScreen : public FComponent {
public:
    explicit CountingScreen(TYPE type = TYPE::Panel) : FComponent(type) {}
    int renewals = 0, renewalsWithChildren = 0, ticks = 0, closes = 0, prepares = 0;
    void Renewal(bool bChildren) override {
        ++renewals;
        if (bChildren) ++renewalsWithChildren;
        FComponent::Renewal(bChildren);
    }
    void Tick(bool bChildren) override {
        ++ticks;
        FComponent::Tick(bChildren);
    }
    void OnClose() override {
        ++closes;
        FComponent::OnClose();
    }
    void OnPrepare() override { ++prepares; }
};

// A world with the screen framework wired into the app manager, the popup templates registered,
// a text table by id, a "UI Root" with an event system, and a fresh parameter bag, escape stack
// and popup services.
class ScreenFixture : public testsupport::AppFixture {
protected:
    ScreenFixture() : ui(world()), platform_(platform), scoped_(platform_) {
        ScreenFramework::Install();
        ScreenFramework::RegisterTemplates(world().templates());
        UIParameter::Instance().ClearParameter();
        UIButtonEscape::ClearStack();
        PopupServices::Get() = {};
        UIText::SetSource([this](int32_t id) -> std::optional<std::string> {
            auto it = texts.find(id);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
        AppMgr::Instance();  // the app manager is there from the start (it also turns the log on)
        uiRoot = world().CreateObject("UI Root");
        events = uiRoot->AddComponent<engine::ui::EventSystem>();
    }
    ~ScreenFixture() override {
        UIText::SetSource(nullptr);
        PopupServices::Get() = {};
        UIParameter::Instance().ClearParameter();
        UIButtonEscape::ClearStack();
    }

    // A manager of type M under the UI root with the given templates; registered at the next frame.
    template <class M>
    M* MakeManager(const std::string& name, std::vector<std::string> templates = {}) {
        engine::Object* o = world().CreateObject(name, uiRoot);
        M* m = o->AddComponent<M>();
        m->TemplateLoadList = std::move(templates);
        return m;
    }

public:
    // Clips: (name, length, has an "OnClose" event at its end).
    struct Clip {
        std::string name;
        float length;
        bool closeEvent = false;
    };

protected:
    // A screen object built inactive (so its creation sees its clips and children), then
    // switched on.
    template <class S = CountingScreen>
    S* MakeScreen(engine::Object* parent, const std::string& name, FComponent::TYPE type,
                  std::vector<Clip> clips = {}, engine::Object** made = nullptr) {
        engine::Object* o = world().CreateObject(name, parent);
        o->SetActive(false);
        if (!clips.empty()) {
            auto* ani = o->AddComponent<engine::ClipPlayer>();
            for (auto& c : clips) {
                engine::AnimationClip clip{c.name, c.length, engine::AnimationClip::Wrap::Once, {}};
                if (c.closeEvent) clip.events.push_back({c.length, "OnClose", ""});
                ani->AddClip(clip);
            }
        }
        S* s = o->AddComponent<S>(type);
        if (made) *made = o;
        o->SetActive(true);
        return s;
    }

    std::vector<std::string> LogTexts() const {
        std::vector<std::string> out;
        for (const auto& l : LogSink::Instance().Lines()) out.push_back(l.log);
        return out;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : LogTexts())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::map<int32_t, std::string> texts;
    testsupport::UiDriver ui;
    engine::Object* uiRoot = nullptr;
    engine::ui::EventSystem* events = nullptr;
    engine::Platform platform;

private:
    engine::Platform& platform_;
    engine::ScopedPlatform scoped_;
};

}  // namespace quor::testing_ui
