/*
 * Records the controls that overlay code asks for during a pass and feeds queued presses and typed
 * text back through the return values. Controls collect in a working list that replaces the
 * readable one when the pass ends, so readers see the last finished pass while a new one is being
 * recorded. Queued input isn't tied to a pass and stays until a matching control takes it.
 */
#include "engine/ui/immediate_gui.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/markup.h"
#include "engine/world.h"

namespace engine::ui {

ImmediateGui& ImmediateGui::Of(World& world) {
    // The overlays ask every drawing pass: the last one found is kept while it is still the
    // world's (a live root's component; a world never holds more than the one made here).
    thread_local Ref<ImmediateGui> last;
    // The cache is shared by all worlds used on this thread, so a hit must also belong to the
    // world asked for.
    if (ImmediateGui* g = last.Get(); g && &g->world() == &world && !g->IsBeingDestroyed() &&
                                      !g->object().IsBeingDestroyed() && !g->object().Parent())
        return *g;
    // Searched among inactive objects too: the GUI object is never deactivated, but stay safe.
    for (Object* r : world.Roots())
        if (!r->IsBeingDestroyed())
            if (auto* g = r->GetComponent<ImmediateGui>()) {
                last = g;
                return *g;
            }
    Object* o = world.CreateObject("[ImmediateGui]");
    world.DontDestroyOnLoad(o);
    ImmediateGui* made = o->AddComponent<ImmediateGui>();
    last = made;
    return *made;
}

void ImmediateGui::Record(Kind kind, Area r, std::string_view caption, std::string value) {
    // Position and size are both scaled: {30, 100, 80, 24} at scale (2, 2) is stored as corners
    // (60, 200) and (220, 248).
    const float x = r.x * scale_.x, y = r.y * scale_.y;
    current_.push_back(
        {kind, {x, y, x + r.w * scale_.x, y + r.h * scale_.y}, StripMarkup(caption), std::move(value)});
}

// Takes one entry per call, so two presses queued with the same caption serve two matching
// controls or two passes.
bool ImmediateGui::TakePress(const std::string& caption) {
    auto it = std::find(presses_.begin(), presses_.end(), caption);
    if (it == presses_.end()) return false;
    presses_.erase(it);
    return true;
}

void ImmediateGui::Label(Area r, std::string_view text) { Record(Kind::Label, r, text, {}); }

void ImmediateGui::Box(Area r, std::string_view text) { Record(Kind::Box, r, text, {}); }

bool ImmediateGui::Button(Area r, std::string_view caption) {
    Record(Kind::Button, r, caption, {});
    // Matches the caption just recorded, which already has its markup stripped.
    return TakePress(current_.back().caption);
}

bool ImmediateGui::Toggle(Area r, bool value, std::string_view caption) {
    // The press is taken before recording, so the pass shows the flipped value.
    if (TakePress(StripMarkup(caption))) value = !value;
    Record(Kind::Toggle, r, caption, std::string(1, value ? '1' : '0'));
    return value;
}

std::string ImmediateGui::TextField(Area r, std::string_view name, std::string_view value) {
    std::string v(value);
    // The oldest text queued for the name wins and later ones wait for later calls. The name is
    // compared as given, markup included, though it is recorded stripped.
    auto it = std::find_if(typed_.begin(), typed_.end(), [&](const auto& t) { return t.first == name; });
    if (it != typed_.end()) {
        v = it->second;
        typed_.erase(it);
    }
    Record(Kind::TextField, r, name, v);
    return v;
}

void ImmediateGui::TypeInto(std::string_view name, std::string_view text) {
    typed_.emplace_back(std::string(name), std::string(text));
}

void ImmediateGui::BeginPass() {
    in_pass_ = true;
    // Drops anything recorded since the last pass ended.
    current_.clear();
    scale_ = {1.0f, 1.0f};
}

void ImmediateGui::EndPass() {
    in_pass_ = false;
    last_ = std::move(current_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    current_.clear();
}

void ImmediateGui::DrawPass() {
    BeginPass();
    world().DebugDraw();
    EndPass();
}

// The pointer refers into the last pass's list, so don't keep it past the next EndPass().
const ImmediateGui::Control* ImmediateGui::Find(std::string_view caption) const {
    for (const auto& c : last_)
        if (c.caption == caption) return &c;
    return nullptr;
}

}  // namespace engine::ui
