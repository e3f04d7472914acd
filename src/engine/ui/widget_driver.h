#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/expected.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::ui {

// Drives a world's widget tree the way a player would, by object path ("UI Root/Popup/BtnOK": the
// first part names a root object, the rest its descendants; inactive objects are found too, so a
// caller can tell "hidden" from "missing"). The tests and the executable's input steps press
// widgets through it.
class WidgetDriver {
public:
    explicit WidgetDriver(World& world) : world_(world) {}

    // The object at the path, or nullptr.
    Object* Find(std::string_view path) const;
    // Active in the hierarchy (false when missing).
    bool IsActive(std::string_view path) const;

    // Presses and releases the button (or toggle, or other pointer target) at the path and clicks
    // it, as a tap on it would, without hit-testing. Fails when the object is missing or inactive,
    // has no pointer target, or the target is disabled; the error says which.
    Status Press(std::string_view path) const;

    // The plain text (markup stripped) of the label at the path; nullopt when the object is
    // missing or holds no label.
    std::optional<std::string> Text(std::string_view path) const;
    // The label's text with its markup.
    std::optional<std::string> RawText(std::string_view path) const;

private:
    World& world_;
};

}  // namespace engine::ui
