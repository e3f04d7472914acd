#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::ui {
class WidgetDriver;
}  // namespace engine::ui

namespace testsupport {

// Drives a world's widget tree the way a player would, by object path ("Root/Popup/BtnOK": the
// first part names a root object, the rest its descendants; inactive objects are found too, so a
// test can tell "hidden" from "missing"). Finding, pressing and reading go through the engine's
// WidgetDriver, which the executable's input steps use too.
//
//   testsupport::UiDriver ui(world);
//   EXPECT_TRUE(ui.Press("UI Root/YesNoPopup/BtnOK"));
//   EXPECT_EQ(ui.Text("UI Root/YesNoPopup/Text"), "Quit?");
class UiDriver {
public:
    explicit UiDriver(engine::World& world) : world_(world) {}

    // The object at the path, or nullptr.
    engine::Object* Find(std::string_view path) const;
    bool Exists(std::string_view path) const { return Find(path) != nullptr; }
    // Active in the hierarchy (false when missing).
    bool IsActive(std::string_view path) const;

    // Presses and releases the button (or toggle, or other pointer target) at the path and clicks
    // it, as a tap on it would, without hit-testing. Fails when the object is missing or inactive,
    // has no pointer target, or the target is disabled.
    testing::AssertionResult Press(std::string_view path) const;
    // A tap at the centre of the object's widget through the event system's hit-testing: fails
    // when something else (or nothing) is hit there. Needs an EventSystem and a UiCamera.
    testing::AssertionResult Tap(std::string_view path) const;

    // The plain text (markup stripped) of the label at the path; nullopt when the object is
    // missing or holds no label.
    std::optional<std::string> Text(std::string_view path) const;
    // The label's text with its markup.
    std::optional<std::string> RawText(std::string_view path) const;

    // --- the immediate-mode overlays ---
    // Runs one drawing pass of the world's immediate-mode GUI.
    void DrawGui() const;
    // Presses the overlay button or toggle with that caption: it must have been drawn in the last
    // pass; the press is taken in a new pass, which this runs. Fails when the caption was not
    // drawn or no control took the press.
    testing::AssertionResult PressGui(std::string_view caption) const;
    // Whether the last pass drew a control with that caption.
    bool GuiShows(std::string_view caption) const;

private:
    engine::ui::WidgetDriver widgets() const;

    engine::World& world_;
};

}  // namespace testsupport
