#pragma once

// The marker and the arrow shown where the player taps the ground. Each SetPosition makes a copy
// of the marker template and of the arrow template at the tapped point (just above the ground);
// both live `duration` seconds of game time, and an arrow goes at once when the cursor moves on
// (TargetCursorFadeOut). Templates not handed over by the assembly are loaded from the "effect"
// bundle when the cursor starts; without a marker template a tap shows nothing, without an arrow
// template only the marker.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;

class TargetCursor : public engine::Cloneable<TargetCursor> {
public:
    static constexpr const char* kBundle = "effect";
    static const std::string& cursorTemplatePath();
    static const std::string& cursorArrowTemplatePath();

    void OnBegin() override;

    // Puts the marker (and the arrow) at the point, its height 0.1 when below 0.1, else raised
    // by 0.1. Nothing without a marker template.
    void SetPosition(const glm::vec3& point);

    const std::shared_ptr<const Asset>& CursorTemplateObject() const { return cursorTemplateObject; }
    void CursorTemplateObject(std::shared_ptr<const Asset> t) { cursorTemplateObject = std::move(t); }
    const std::shared_ptr<const Asset>& ArrowTemplateObject() const { return arrowTemplateObject; }
    void ArrowTemplateObject(std::shared_ptr<const Asset> t) { arrowTemplateObject = std::move(t); }

    glm::vec3 destination{0.0f, 0.5f, 0.0f};
    glm::vec3 position{0.0f, 0.5f, 0.0f};
    float duration = 3.0f;

private:
    void createArrow(const glm::vec3& point);
    // A copy of the template at the point, activated, destroyed after `duration`.
    engine::Object* Spawn(const Asset& templateAsset, const glm::vec3& point);

    std::shared_ptr<const Asset> cursorTemplateObject;
    std::shared_ptr<const Asset> arrowTemplateObject;
};

}  // namespace quor
