/*
 * Switches a value on and off and keeps groups exclusive. Click goes through Set, which first
 * switches off the other members found below the root object, then stores, shows and reports the
 * value.
 */
#include "engine/ui/toggle.h"

#include "engine/object.h"
#include "engine/ui/widget.h"

namespace engine::ui {
namespace {

std::vector<Toggle*> GroupMembers(const Component& member, int group) {
    std::vector<Toggle*> out;
    Object& top = *member.object().Root();
    for (Toggle* t : top.GetComponentsInChildren<Toggle>(false))
        if (t->Group() == group) out.push_back(t);
    return out;
}

}  // namespace

void Toggle::Set(bool value) {
    if (value == value_) return;
    if (value && group_ != 0) {
        // The others' handlers run while this toggle still reads off. Their Set(false) skips this
        // branch, so the recursion ends there.
        for (Toggle* other : GroupMembers(*this, group_))
            if (other != this) other->Set(false);
    }
    value_ = value;
    Show();
    // Copied so that a handler can add or clear handlers during the loop.
    const std::vector<ChangeHandler> handlers = on_change_;
    for (const auto& h : handlers)
        if (h) h(value_);
}

void Toggle::SetActiveWidget(Widget* w) {
    active_widget_.Set(object(), w);
    Show();
}

bool Toggle::Click() {
    if (!IsEnabled()) return false;
    // Only clicks are held back; Set(false) can still leave the group empty.
    if (value_ && group_ != 0 && !can_be_none_) return true;  // stays on
    Set(!value_);
    return true;
}

Toggle* Toggle::GetActiveToggle(const Component& member, int group) {
    for (Toggle* t : GroupMembers(member, group))
        if (t->Value()) return t;
    return nullptr;
}

void Toggle::Show() {
    if (Widget* w = active_widget_.Get(object())) w->SetAlpha(value_ ? 1.0f : 0.0f);
}

}  // namespace engine::ui
