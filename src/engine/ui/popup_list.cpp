/*
 * Runs a drop-down whose item list is built from child objects on demand. A click reaches
 * OnPointerClick, which toggles between Show and Close; a click on a row goes through Select,
 * which closes the list and passes the item to SetValue. Handler lists are copied before they run,
 * so handlers may change the originals.
 */
#include "engine/ui/popup_list.h"

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace engine::ui {

namespace {
constexpr const char* kListName = "Drop-down List";
PopupList* g_current = nullptr;
}  // namespace

PopupList* PopupList::Current() { return g_current; }

void PopupList::SetValue(std::string value, bool notify) {
    // Compared first, because the move below overwrites the old value.
    const bool changed = value != value_;
    value_ = std::move(value);
    if (changed || notify) Notify();
}

void PopupList::Notify() {
    // Kept so that nested changes work: if a handler changes another drop-down, Current() names
    // that one during its handlers and this one again afterwards.
    PopupList* previous = g_current;
    g_current = this;
    const auto handlers = on_change_;  // a handler may add or clear handlers
    for (const auto& h : handlers)
        if (h) h();
    g_current = previous;
}

int PopupList::AddShowHandler(ShowHandler h) {
    const int id = next_show_id_++;
    on_show_.emplace_back(id, std::move(h));
    return id;
}

void PopupList::RemoveShowHandler(int id) {
    on_show_.erase(
        std::remove_if(on_show_.begin(), on_show_.end(), [id](const auto& e) { return e.first == id; }),
        on_show_.end());
}

// The list is looked up by name each time and no pointer is kept, so the child's name must stay
// kListName.
Object* PopupList::ListObject() const { return object().FindChild(kListName); }

bool PopupList::IsOpen() const {
    const Object* list = ListObject();
    return list && list->ActiveSelf();
}

void PopupList::Show() {
    Object* list = ListObject();
    if (!list) list = world().CreateObject(kListName, &object());
    // One row per item, reused from the last opening; rows past the items are hidden. A row is the
    // drop-down's size (kRowWidth x kRowHeight without a widget of its own), the rows stacked below it, each
    // a button that chooses its item.
    const Widget* box = GetComponent<Widget>();
    const glm::vec2 size = box ? glm::vec2(box->Width(), box->Height()) : glm::vec2(kRowWidth, kRowHeight);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Object* row = list->Child(i);
        if (!row) row = world().CreateObject(std::to_string(i), list);
        Label* label = row->GetComponent<Label>();
        if (!label) label = row->AddComponent<Label>();
        label->SetText(items_[i]);
        label->SetSize(size.x, size.y);
        label->SetDepth((box ? box->Depth() : 0) + 1);
        // The + 1 leaves the drop-down's own place free: with a height of 40 the first row sits at
        // -40 and the second at -80.
        row->SetLocalPosition({0.0f, -size.y * static_cast<float>(i + 1), 0.0f});
        // A reused row already has its button; adding the handler again on each opening would run
        // Select several times per click.
        if (!row->GetComponent<Button>()) {
            Ref<PopupList> self = this;
            // The row keeps its position, not its text, so a click chooses whatever item is at
            // that position then.
            const int index = static_cast<int>(i);
            row->AddComponent<Button>()->AddClickHandler([self, index] {
                if (PopupList* drop = self.Get()) drop->Select(index);
            });
        }
        row->SetActive(true);
    }
    for (std::size_t i = items_.size(); i < list->ChildCount(); ++i) list->Child(i)->SetActive(false);
    list->SetActive(true);
    const auto handlers = on_show_;
    for (const auto& [id, h] : handlers)
        if (h) h(*list);
}

void PopupList::Close() {
    if (Object* list = ListObject()) list->SetActive(false);
}

bool PopupList::Select(int index) {
    // The negative test comes first, since a negative index would turn into a huge value in the
    // cast.
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return false;
    Close();
    // The list is already closed when change handlers run. Choosing the current value again closes
    // the list without running them.
    SetValue(items_[static_cast<std::size_t>(index)], false);
    return true;
}

void PopupList::OnPointerClick() {
    if (!IsEnabled()) return;
    // Click handlers run before IsOpen() is read, so items they add are in the list that Show
    // builds.
    const auto clicks = on_click_;
    for (const auto& h : clicks)
        if (h) h();
    if (IsOpen())
        Close();
    else
        Show();
}

}  // namespace engine::ui
