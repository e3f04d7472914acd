#include "support/ui_driver.h"

#include <string>

#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_target.h"
#include "engine/world.h"

namespace testsupport {

engine::Object* UiDriver::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view root_name = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (engine::Object* root : world_.Roots()) {
        if (root->IsBeingDestroyed() || root->name() != root_name) continue;
        if (rest.empty()) return root;
        if (engine::Object* found = root->FindChild(rest)) return found;
    }
    return nullptr;
}

bool UiDriver::IsActive(std::string_view path) const {
    const engine::Object* o = Find(path);
    return o && o->ActiveInHierarchy();
}

testing::AssertionResult UiDriver::Press(std::string_view path) const {
    engine::Object* o = Find(path);
    if (!o) return testing::AssertionFailure() << "no object at \"" << path << "\"";
    if (!o->ActiveInHierarchy()) return testing::AssertionFailure() << "\"" << path << "\" is not active";
    auto targets = o->GetComponents<engine::ui::PointerTarget>();
    if (targets.empty()) return testing::AssertionFailure() << "\"" << path << "\" has no button";
    bool any_enabled = false;
    for (auto* t : targets) any_enabled = any_enabled || t->IsEnabled();
    if (!any_enabled) return testing::AssertionFailure() << "\"" << path << "\" is disabled";
    engine::Ref<engine::Object> ref = o;
    for (auto* t : targets) t->OnPointerPress(true);
    for (auto* t : o->GetComponents<engine::ui::PointerTarget>()) t->OnPointerPress(false);
    // The release may have destroyed the object; only click what is still there.
    if (engine::Object* still = ref.Get()) {
        for (auto* t : still->GetComponents<engine::ui::PointerTarget>()) t->OnPointerClick();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult UiDriver::Tap(std::string_view path) const {
    engine::Object* o = Find(path);
    if (!o) return testing::AssertionFailure() << "no object at \"" << path << "\"";
    if (!o->ActiveInHierarchy()) return testing::AssertionFailure() << "\"" << path << "\" is not active";
    auto* events = world_.FindComponent<engine::ui::EventSystem>();
    if (!events) return testing::AssertionFailure() << "no event system in the world";
    glm::vec2 screen;
    if (!events->ScreenPointOf(*o, screen))
        return testing::AssertionFailure() << "\"" << path << "\" has no widget or no camera sees it";
    engine::Object* hit = events->Raycast(screen);
    if (hit != o) {
        return testing::AssertionFailure() << "a tap on \"" << path << "\" hits "
                                           << (hit ? "\"" + hit->Path() + "\"" : std::string("nothing"));
    }
    events->Tap(screen);
    return testing::AssertionSuccess();
}

std::optional<std::string> UiDriver::Text(std::string_view path) const {
    const engine::Object* o = Find(path);
    const auto* label = o ? o->GetComponent<engine::ui::Label>() : nullptr;
    if (!label) return std::nullopt;
    return label->PlainText();
}

std::optional<std::string> UiDriver::RawText(std::string_view path) const {
    const engine::Object* o = Find(path);
    const auto* label = o ? o->GetComponent<engine::ui::Label>() : nullptr;
    if (!label) return std::nullopt;
    return label->Text();
}

void UiDriver::DrawGui() const { engine::ui::ImmediateGui::Of(world_).DrawPass(); }

bool UiDriver::GuiShows(std::string_view caption) const {
    return engine::ui::ImmediateGui::Of(world_).Find(caption) != nullptr;
}

testing::AssertionResult UiDriver::PressGui(std::string_view caption) const {
    auto& gui = engine::ui::ImmediateGui::Of(world_);
    const auto* c = gui.Find(caption);
    if (!c) return testing::AssertionFailure() << "the last overlay pass drew no \"" << caption << "\"";
    if (c->kind != engine::ui::ImmediateGui::Kind::Button &&
        c->kind != engine::ui::ImmediateGui::Kind::Toggle)
        return testing::AssertionFailure() << "\"" << caption << "\" is not a button";
    const std::size_t before = gui.PendingPresses();
    gui.Press(caption);
    gui.DrawPass();
    if (gui.PendingPresses() > before) {
        return testing::AssertionFailure()
               << "no control took the press on \"" << caption << "\" in the new pass";
    }
    return testing::AssertionSuccess();
}

}  // namespace testsupport
