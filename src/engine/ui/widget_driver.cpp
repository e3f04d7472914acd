/*
 * Looks up objects in a world by slash-separated path, sends them pointer events and reads their
 * labels. The other methods start from Find on each call, so no object pointer is kept between
 * calls. Failures come back as a false, a failed Status or nullopt.
 */
#include "engine/ui/widget_driver.h"

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_target.h"
#include "engine/world.h"

namespace engine::ui {

Object* WidgetDriver::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view root_name = path.substr(0, slash);
    // "UI Root/Popup/BtnOK" splits into "UI Root" and "Popup/BtnOK". Without a slash rest is empty
    // and the root itself is the answer.
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Object* root : world_.Roots()) {
        if (root->IsBeingDestroyed() || root->name() != root_name) continue;
        if (rest.empty()) return root;
        // Roots may share a name, so a root that lacks the child does not end the search.
        if (Object* found = root->FindChild(rest)) return found;
    }
    return nullptr;
}

bool WidgetDriver::IsActive(std::string_view path) const {
    const Object* o = Find(path);
    return o && o->ActiveInHierarchy();
}

Status WidgetDriver::Press(std::string_view path) const {
    const std::string quoted = "\"" + std::string(path) + "\"";
    Object* o = Find(path);
    if (!o) return Status::Fail("no object at " + quoted);
    if (!o->ActiveInHierarchy()) return Status::Fail(quoted + " is not active");
    auto targets = o->GetComponents<PointerTarget>();
    if (targets.empty()) return Status::Fail(quoted + " has no button");
    bool any_enabled = false;
    // One enabled target among several is enough to go on.
    for (auto* t : targets) any_enabled = any_enabled || t->IsEnabled();
    if (!any_enabled) return Status::Fail(quoted + " is disabled");
    // Taken before any handler runs, so that it can tell after the release whether the object
    // still exists.
    Ref<Object> ref = o;
    for (auto* t : targets) t->OnPointerPress(true);
    // Fetched again because targets lists the components as they were before the press handlers
    // ran.
    for (auto* t : o->GetComponents<PointerTarget>()) t->OnPointerPress(false);
    // The release may have destroyed the object; only click what is still there.
    if (Object* still = ref.Get()) {
        for (auto* t : still->GetComponents<PointerTarget>()) t->OnPointerClick();
    }
    // Also reached when the object vanished before the click: the press itself was delivered.
    return Status::Ok();
}

std::optional<std::string> WidgetDriver::Text(std::string_view path) const {
    const Object* o = Find(path);
    const auto* label = o ? o->GetComponent<Label>() : nullptr;
    if (!label) return std::nullopt;
    return label->PlainText();
}

std::optional<std::string> WidgetDriver::RawText(std::string_view path) const {
    const Object* o = Find(path);
    const auto* label = o ? o->GetComponent<Label>() : nullptr;
    if (!label) return std::nullopt;
    return label->Text();
}

}  // namespace engine::ui
