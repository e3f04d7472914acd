#pragma once

#include <functional>
#include <vector>

#include "engine/ui/local_ref.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

class Widget;

// An on/off switch. Toggles with the same non-zero group under the same top object form a group
// in which at most one is on: switching one on switches the others off first. A click flips the
// value, except that a toggle that is on in a group stays on unless the group may be empty.
// The active widget (optional) shows the value by its alpha (1 on, 0 off); in a copy of the
// toggle's object tree a widget below it is the copy's own.
class Toggle : public Cloneable<Toggle, PointerTarget> {
public:
    using ChangeHandler = std::function<void(bool value)>;

    bool Value() const { return value_; }
    // Runs the change handlers when the value changes (and those of the toggles a group switches off).
    void Set(bool value);
    int Group() const { return group_; }
    void SetGroup(int group) { group_ = group; }
    bool OptionCanBeNone() const { return can_be_none_; }
    void SetOptionCanBeNone(bool on) { can_be_none_ = on; }
    void AddChangeHandler(ChangeHandler h) { on_change_.push_back(std::move(h)); }
    void ClearChangeHandlers() { on_change_.clear(); }
    void SetActiveWidget(Widget* w);

    // A click when enabled; returns whether it was taken.
    bool Click();
    void OnPointerClick() override { Click(); }

    // The active toggle of a group under the same top object as `member` (nullptr when none).
    static Toggle* GetActiveToggle(const Component& member, int group);

private:
    void Show();

    bool value_ = false;
    int group_ = 0;
    bool can_be_none_ = false;
    std::vector<ChangeHandler> on_change_;
    LocalRef<Widget> active_widget_;
};

}  // namespace engine::ui
