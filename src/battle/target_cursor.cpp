/*
 * Marks a point in the world with two short-lived effects, a cursor and an arrow. OnBegin loads
 * whichever templates are not already assigned, and SetPosition then spawns a fresh pair on each
 * call. Every copy gets its own delayed removal, so earlier markers run out on their own time.
 */
#include "battle/target_cursor.h"

#include <glm/gtc/quaternion.hpp>

#include "battle/target_cursor_fade_out.h"
#include "core/asset.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "engine/asset_data.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

const std::string& TargetCursor::cursorTemplatePath() {
    static const std::string path =
        "effect/cursor/TargetCursorParticleObject" + std::string(engine::kTemplateExtension);
    return path;
}

const std::string& TargetCursor::cursorArrowTemplatePath() {
    static const std::string path =
        "effect/cursor/TargetCursorParticleObjectArrow" + std::string(engine::kTemplateExtension);
    return path;
}

void TargetCursor::OnBegin() {
    // Templates assigned beforehand are kept; only the missing ones are loaded.
    if (cursorTemplateObject && arrowTemplateObject) return;
    ResourceMgr* res = ResourceMgr::Instance();
    if (!res) return;
    if (!cursorTemplateObject) cursorTemplateObject = res->LoadFromAssetBundle(kBundle, cursorTemplatePath());
    if (!arrowTemplateObject)
        arrowTemplateObject = res->LoadFromAssetBundle(kBundle, cursorArrowTemplatePath());
}

engine::Object* TargetCursor::Spawn(const Asset& templateAsset, const glm::vec3& point) {
    SafeInstantiate* make = SafeInstantiate::Instance();
    engine::Object* copy =
        make ? make->Instantiate(templateAsset, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false) : nullptr;
    if (!copy) return nullptr;
    copy->SetActive(true);
    engine::Ref<engine::Object> ref = copy;
    // The delay is the duration field, and the callback captures the one copy it has to remove.
    Invoke(
        "DestroyCursor", [ref, this] { world().Destroy(ref.Get()); }, duration);
    return copy;
}

void TargetCursor::SetPosition(const glm::vec3& point) {
    if (!cursorTemplateObject) return;
    destination = point;
    // Lifts the marker 0.1 above the point and never lets it go below 0.1: a height of 2.0 becomes
    // 2.1, while 0.05 or -3 becomes 0.1.
    destination.y = point.y < 0.1f ? 0.1f : point.y + 0.1f;
    createArrow(destination);
    Spawn(*cursorTemplateObject, destination);
}

void TargetCursor::createArrow(const glm::vec3& point) {
    if (!arrowTemplateObject) return;
    engine::Object* arrow = Spawn(*arrowTemplateObject, point);
    if (!arrow) return;
    // Gives the arrow's fade component a way back to this cursor; an arrow without that component
    // is still shown.
    if (auto* fade = arrow->GetComponent<TargetCursorFadeOut>()) fade->cursor = this;
}

}  // namespace quor
