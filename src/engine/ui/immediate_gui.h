#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine {
class World;
}

namespace engine::ui {

// The immediate-mode GUI of the debug overlays: components call it from OnDebugDraw, once per
// drawing pass. Nothing is drawn; each pass records its controls, so tests and tools can read
// what a pass showed and press a control by its caption (markup stripped).
//
//   void OnDebugDraw() override {
//     auto& gui = ui::ImmediateGui::Of(world());
//     gui.Label({30, 60, 300, 24}, line);
//     if (gui.Button({30, 100, 80, 24}, "Send")) Send();
//   }
//
// A press queued with Press(caption) is taken by the first button or toggle with that caption
// in the next pass; it stays queued until such a control is drawn. Positions are screen pixels
// as the overlay code gives them (x, y from the top left, width, height).
class ImmediateGui : public Component {
public:
    enum class Kind { Label, Box, Button, Toggle, TextField };
    struct Control {
        Kind kind;
        Rect rect;            // x_min, y_min = x, y; x_max, y_max = x + w, y + h
        std::string caption;  // plain text
        std::string value;    // text field value; "1"/"0" for a toggle
    };
    struct Area {
        float x, y, w, h;
    };

    // The world's GUI, made on first use on an object that survives scene loads.
    static ImmediateGui& Of(World& world);

    // --- for overlay code ---
    void Label(Area r, std::string_view text);
    void Box(Area r, std::string_view text);
    // True in the pass that takes a queued press for this caption.
    bool Button(Area r, std::string_view caption);
    // Returns the new value (flipped in the pass that takes a press).
    bool Toggle(Area r, bool value, std::string_view caption);
    // Returns the new value (a queued TypeInto for `name` replaces it).
    std::string TextField(Area r, std::string_view name, std::string_view value);

    // The drawing scale of the rest of the pass (a pass starts at 1, 1): every rectangle given
    // after it is multiplied by it.
    void SetScale(float x, float y) { scale_ = {x, y}; }
    glm::vec2 Scale() const { return scale_; }

    // --- for tests and tools ---
    // Starts a pass, runs the world's OnDebugDraw, ends the pass.
    void DrawPass();
    void BeginPass();
    void EndPass();
    const std::vector<Control>& LastPass() const { return last_; }
    // The first control of the last pass with that caption, or nullptr.
    const Control* Find(std::string_view caption) const;
    void Press(std::string_view caption) { presses_.emplace_back(caption); }
    void TypeInto(std::string_view name, std::string_view text);
    std::size_t PendingPresses() const { return presses_.size(); }

private:
    void Record(Kind kind, Area r, std::string_view caption, std::string value);
    bool TakePress(const std::string& caption);

    bool in_pass_ = false;
    glm::vec2 scale_{1.0f, 1.0f};
    std::vector<Control> current_;
    std::vector<Control> last_;
    std::deque<std::string> presses_;
    std::vector<std::pair<std::string, std::string>> typed_;
};

}  // namespace engine::ui
