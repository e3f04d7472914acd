#pragma once

// Small helpers of the battle HUD's widgets.

#include <string>

namespace engine::ui {
class Label;
class Texture;
}  // namespace engine::ui

namespace quor::hud {

// Writes the text only when it differs (a label lays itself out again at every write; the HUD
// writes its numbers every frame).
void SetText(engine::ui::Label* label, const std::string& text);
// Shows the texture of bundle "ui" at `path` on the widget; an empty name when the bundle has no
// such texture. Nothing without a widget.
void LoadUITexture(engine::ui::Texture* texture, const std::string& path);

}  // namespace quor::hud
