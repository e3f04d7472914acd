/*
 * Lets a test find, press, tap and read what a world shows, both in its widget tree and in its
 * immediate-mode overlays. The driver keeps no state beyond the world reference: a WidgetDriver is
 * built for each widget call, and the event system and overlay GUI are looked up when needed.
 * Widget calls are forwarded by object path, while overlay calls go by caption against what the
 * last drawing pass left behind. Failed presses and taps come back as assertion results with the
 * reason.
 */
#include "support/ui_driver.h"

#include <string>

#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/widget_driver.h"
#include "engine/world.h"

namespace testsupport {

engine::ui::WidgetDriver UiDriver::widgets() const { return engine::ui::WidgetDriver(world_); }

engine::Object* UiDriver::Find(std::string_view path) const { return widgets().Find(path); }

bool UiDriver::IsActive(std::string_view path) const { return widgets().IsActive(path); }

testing::AssertionResult UiDriver::Press(std::string_view path) const {
    const engine::Status pressed = widgets().Press(path);
    if (!pressed) return testing::AssertionFailure() << pressed.error();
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
    // The hit must be this very object: a popup in front or a child that takes the ray fails the
    // tap, and the message names its path.
    if (hit != o) {
        return testing::AssertionFailure() << "a tap on \"" << path << "\" hits "
                                           << (hit ? "\"" + hit->Path() + "\"" : std::string("nothing"));
    }
    events->Tap(screen);
    return testing::AssertionSuccess();
}

std::optional<std::string> UiDriver::Text(std::string_view path) const { return widgets().Text(path); }

std::optional<std::string> UiDriver::RawText(std::string_view path) const { return widgets().RawText(path); }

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
    // A press waits in a queue until a pass takes it, so the counts around the pass tell whether
    // it was taken. From 0 pending, a press left over makes 1 > 0 and fails; a taken one is back
    // at 0. Comparing with the earlier count keeps presses already waiting from failing this one.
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
