#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/pointer_target.h"

namespace engine {
class Object;
}

namespace engine::ui {

// A drop-down: a list of item texts and the chosen value. A click opens its item list, a child
// object "Drop-down List" with one child per item (named after the item's position: a label of
// the drop-down's size, stacked below it, and a button whose click chooses the item); the show
// handlers then receive that object. Choosing an item (Select) sets the value, closes the list
// and, when the value changed or notify is asked, runs the change handlers; while they run,
// Current() is the drop-down that raised the change.
class PopupList : public PointerTarget {
public:
    using ChangeHandler = std::function<void()>;
    using ShowHandler = std::function<void(Object& list)>;
    using ClickHandler = std::function<void()>;

    // The size of an item row when the drop-down has no widget of its own.
    static constexpr float kRowWidth = 200.0f;
    static constexpr float kRowHeight = 40.0f;

    const std::vector<std::string>& Items() const { return items_; }
    void AddItem(std::string text) { items_.push_back(std::move(text)); }
    void Clear() { items_.clear(); }

    const std::string& Value() const { return value_; }
    // Sets the value; with notify the change handlers run even when it is the same.
    void SetValue(std::string value, bool notify);

    // Run on every click, before the list opens or closes.
    void AddClickHandler(ClickHandler h) { on_click_.push_back(std::move(h)); }
    void AddChangeHandler(ChangeHandler h) { on_change_.push_back(std::move(h)); }
    void ClearChangeHandlers() { on_change_.clear(); }
    // Show handlers by id, so that a screen can register and unregister its own.
    int AddShowHandler(ShowHandler h);
    void RemoveShowHandler(int id);
    std::size_t ShowHandlerCount() const { return on_show_.size(); }

    // Opens the item list (made on the first opening, refreshed on each) and runs the show handlers.
    void Show();
    void Close();
    bool IsOpen() const;
    // The item list's object; nullptr before the first opening.
    Object* ListObject() const;
    // Chooses the item at that position of the items; false outside them.
    bool Select(int index);

    void OnPointerClick() override;

    // The drop-down whose change handlers are running; nullptr otherwise.
    static PopupList* Current();

private:
    void Notify();

    std::vector<std::string> items_;
    std::string value_;
    std::vector<ChangeHandler> on_change_;
    std::vector<ClickHandler> on_click_;
    std::vector<std::pair<int, ShowHandler>> on_show_;
    int next_show_id_ = 1;
};

}  // namespace engine::ui
